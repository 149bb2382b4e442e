// Times previewing a detailed 6000 × 4000 JPEG (decoded at the preview
// frame's size) against decoding the same file at full size with the same
// reader, and compares the peak memory each decode adds, measured in a
// fresh process of this program per decode. Prints both ratios; the goals
// are at most a half for the time and a fifth for the memory.

#include "bench_common.h"
#include "detailed_picture.h"
#include "picture_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr QSize kPicture(6000, 4000);
constexpr QSize kFrame(177, 141); // Image1, in pixels
constexpr int kRounds = 5;
constexpr int kMemoryRounds = 3;

QImage decodeFullSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// In the child: decode once and print how far the peak rose above what
// the process held before, in kilobytes.
int reportPeak(const QString &how, const QString &path)
{
    const qint64 before = statusKilobytes("VmRSS:");
    const QImage picture = how == QLatin1String("full") ? decodeFullSize(path) : pakuro::loadPicture(path, kFrame);
    const qint64 peak = statusKilobytes("VmHWM:");
    if (picture.isNull() || before < 0 || peak < 0)
        return 1;
    std::printf("%lld\n", qlonglong(peak - before));
    return 0;
}

double peakMegabytes(const QString &how, const QString &path)
{
    std::vector<double> peaks;
    for (int i = 0; i < kMemoryRounds; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), how, path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return -1;
        peaks.push_back(child.readAllStandardOutput().trimmed().toDouble() / 1024.0);
    }
    return median(peaks);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--peak"))
        return reportPeak(arguments[2], arguments[3]);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DSC00001.JPG"));
    if (!dir.isValid() || !detailedPicture(kPicture).save(path, "JPG", 92)) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 1;
    }

    QImage full, preview;
    const Medians times = alternate(
        kRounds, [&] { full = decodeFullSize(path); }, [&] { preview = pakuro::loadPicture(path, kFrame); });
    if (full.size() != kPicture || preview.size() != kFrame) {
        std::fprintf(stderr, "a decode failed\n");
        return 1;
    }
    const double fullPeak = peakMegabytes(QStringLiteral("full"), path);
    const double previewPeak = peakMegabytes(QStringLiteral("preview"), path);
    if (fullPeak <= 0 || previewPeak < 0) {
        std::fprintf(stderr, "cannot measure the peak memory\n");
        return 1;
    }

    const double timeRatio = times.measured / times.reference;
    const double memoryRatio = previewPeak / fullPeak;
    std::printf("%d x %d JPEG of %.1f MB, preview at %d x %d\n", kPicture.width(), kPicture.height(),
                double(QFile(path).size()) / 1e6, kFrame.width(), kFrame.height());
    std::printf(
        "time:   preview %.1f ms, full-size decode %.1f ms (medians of %d): ratio %.3f (goal: at most 0.5) %s\n",
        times.measured, times.reference, kRounds, timeRatio, timeRatio <= 0.5 ? "met" : "NOT MET");
    std::printf(
        "memory: preview adds %.1f MB at its peak, full-size decode %.1f MB: ratio %.3f (goal: at most 0.2) %s\n",
        previewPeak, fullPeak, memoryRatio, memoryRatio <= 0.2 ? "met" : "NOT MET");
    return 0;
}
