// Times pointing File1 at a folder of 10,000 files (list, refresh, select
// every entry, then let the window lay out and paint the list) against the
// same listing done in-process by QDir::entryList: files only, no hidden
// ones, sorted without regard to case. Prints the ratio; the goal is at
// most 3. Then points it at a card holding the same files in 20 camera
// folders against the one folder: the goal is at most 1.5.

#include "bench_common.h"
#include "file_list_box.h"
#include "form1.h"
#include "posix_file_system.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 9;
constexpr int kCameraFolders = 20;

// Camera-like names with a few mixed-case and Japanese ones among them.
QString nameOf(int i)
{
    if (i % 10 == 0)
        return QStringLiteral("写真_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    if (i % 10 == 1)
        return QStringLiteral("img_%1.Jpg").arg(i, 5, 10, QLatin1Char('0'));
    return QStringLiteral("DSC%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
}

bool fill(const QString &folder)
{
    for (int i = 0; i < kFiles; ++i) {
        QFile file(folder + QLatin1Char('/') + nameOf(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return QDir(folder).mkdir(QStringLiteral("sub")) &&
           QFile(folder + QStringLiteral("/.hidden")).open(QIODevice::WriteOnly);
}

// The same files on a card, spread over its camera folders.
bool fillCard(const QString &card)
{
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = card + QStringLiteral("/DCIM/%1CANON").arg(100 + i % kCameraFolders);
        QFile file(folder + QLatin1Char('/') + nameOf(i));
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Pointing File1 at the card against pointing it at the one folder.
bool compareCardWithOneFolder(pakuro::Form1 &form, const QString &folder, const QString &card)
{
    const Medians times = alternate(
        kRounds,
        [&] {
            form.pointSourceList(folder);
            QCoreApplication::processEvents();
        },
        [&] {
            form.pointSourceList(card);
            QCoreApplication::processEvents();
        });
    if (int(form.sourceEntries().size()) != kFiles) {
        std::fprintf(stderr, "the card lists %d files\n", int(form.sourceEntries().size()));
        return false;
    }
    const double ratio = times.measured / times.reference;
    std::printf("File1 pointed at a card of %d files in %d camera folders: %.1f ms, one folder: %.1f ms\n", kFiles,
                kCameraFolders, times.measured, times.reference);
    std::printf("ratio %.2f (goal: at most 1.5) %s\n", ratio, ratio <= 1.5 ? "met" : "NOT MET");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !fill(dir.path())) {
        std::fprintf(stderr, "cannot lay out %d files\n", kFiles);
        return 1;
    }

    pakuro::PosixFileSystem files;
    pakuro::Form1 form({files, {dir.path(), dir.path()}});
    form.startupLoad();
    form.show();
    QCoreApplication::processEvents();
    qsizetype listed = 0;
    const Medians times = alternate(
        kRounds, [&] { listed = QDir(dir.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase).size(); },
        [&] {
            form.pointSourceList(dir.path());
            QCoreApplication::processEvents();
        });

    if (listed != kFiles || int(form.sourceEntries().size()) != kFiles ||
        form.sourceEntries().back().selected != true) {
        std::fprintf(stderr, "listings disagree: %lld and %d\n", qlonglong(listed), int(form.sourceEntries().size()));
        return 1;
    }
    const double ratio = times.measured / times.reference;
    std::printf("File1 pointed at %d files, refreshed, every entry selected: %.1f ms (median of %d)\n", kFiles,
                times.measured, kRounds);
    std::printf("QDir::entryList of the same folder, in-process:         %.1f ms\n", times.reference);
    std::printf("ratio %.2f (goal: at most 3) %s\n", ratio, ratio <= 3 ? "met" : "NOT MET");

    QTemporaryDir card;
    if (!card.isValid() || !fillCard(card.path())) {
        std::fprintf(stderr, "cannot lay out a card of %d files\n", kFiles);
        return 1;
    }
    return compareCardWithOneFolder(form, dir.path(), card.path()) ? 0 : 1;
}
