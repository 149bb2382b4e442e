// Times previewing a camera RAW file (a DNG holding a 6000 × 4000 mosaic
// and a detailed 6000 × 4000 JPEG preview) against decoding that embedded
// JPEG at full size, and against developing the RAW data with the same
// library the preview reads it with. Prints both ratios; the goals are at
// most a half and at most a twentieth.

#include "bench_common.h"
#include "detailed_picture.h"
#include "dng_writer.h"
#include "picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <libraw/libraw.h>

#include <cstdio>
#include <memory>

namespace {

constexpr QSize kPicture(6000, 4000);
constexpr QSize kFrame(177, 141); // Image1, in pixels
constexpr int kRounds = 5;
constexpr int kDevelopRounds = 3; // each takes seconds

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QSize decodeFullSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().size();
}

// Opens, unpacks and develops the mosaic into an RGB picture, with
// LibRaw's defaults, as a RAW converter would.
QSize develop(const QString &path)
{
    const auto raw = std::make_unique<LibRaw>();
    libraw_processed_image_t *image = nullptr;
    if (raw->open_file(QFile::encodeName(path).constData()) == LIBRAW_SUCCESS && raw->unpack() == LIBRAW_SUCCESS &&
        raw->dcraw_process() == LIBRAW_SUCCESS)
        image = raw->dcraw_make_mem_image();
    const QSize size = image ? QSize(image->width, image->height) : QSize();
    LibRaw::dcraw_clear_mem(image);
    return size;
}

void printRatio(const char *what, const Medians &times, int rounds, double goal)
{
    const double ratio = times.measured / times.reference;
    std::printf("preview %.1f ms, %s %.1f ms (medians of %d): ratio %.3f (goal: at most %g) %s\n", times.measured, what,
                times.reference, rounds, ratio, goal, ratio <= goal ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const QString jpegPath = dir.filePath(QStringLiteral("preview.jpg"));
    const QString rawPath = dir.filePath(QStringLiteral("DSC00001.DNG"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!dir.isValid() || !detailedPicture(kPicture).save(&buffer, "JPG", 92) || !writeFile(jpegPath, jpeg) ||
        !writeFile(rawPath, makeDng({kPicture, jpeg, kPicture, {}, 6}))) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }

    QSize full, developed;
    QImage preview;
    const Medians againstJpeg = alternate(
        kRounds, [&] { full = decodeFullSize(jpegPath); }, [&] { preview = pakuro::loadPicture(rawPath, kFrame); });
    const Medians againstDevelop = alternate(
        kDevelopRounds, [&] { developed = develop(rawPath); }, [&] { preview = pakuro::loadPicture(rawPath, kFrame); });
    if (full != kPicture || developed.isEmpty() || preview.size() != kFrame) {
        std::fprintf(stderr, "a decode failed\n");
        return 1;
    }

    std::printf("DNG of %.1f MB (%d x %d mosaic, %d x %d JPEG preview of %.1f MB), preview at %d x %d\n",
                double(QFile(rawPath).size()) / 1e6, kPicture.width(), kPicture.height(), kPicture.width(),
                kPicture.height(), double(jpeg.size()) / 1e6, kFrame.width(), kFrame.height());
    printRatio("full-size decode of the embedded JPEG", againstJpeg, kRounds, 0.5);
    printRatio("developing the RAW with LibRaw", againstDevelop, kDevelopRounds, 0.05);
    return 0;
}
