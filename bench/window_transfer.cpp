// Times a transfer of 1,000 files of 256 KiB started from the progress
// window (Start pressed on the main window, until the closing message) against the same transfer through
// pakuro-transfer, alternating the two, each into a fresh destination. Prints the ratio of the medians; the goal is at
// most 1.05: progress reporting and the clip must not slow the copy. A one-file transfer timed the same way shows the
// fixed cost each way has whatever the size (the window waits 10 ms before it starts).
//   bench_window_transfer PATH/TO/pakuro-transfer [rounds]

#include "animation.h"
#include "bench_common.h"
#include "dialog.h"
#include "form1.h"
#include "posix_file_system.h"
#include "tst_dialog_host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace pakuro;

namespace {

constexpr int kFiles = 1000;
constexpr qsizetype kFileBytes = 256 * 1024;

bool fillSource(const QString &folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    QByteArray content(kFileBytes, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        for (qsizetype at = 0; at < content.size(); at += 4096)
            content[at] = char(i + at / 4096);
        QFile file(folder + QStringLiteral("/DSC%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

// Both ways of running a transfer, from one source folder into a
// destination emptied (and written out to the disk) before every run.
class Comparison {
public:
    Comparison(QString commandLine, QString destination)
        : commandLine_(std::move(commandLine)), destination_(std::move(destination)),
          window_({files_, {QDir::tempPath(), QDir::tempPath()}})
    {
        window_.show();
    }

    // Medians of rounds runs each, after one warm-up run of both.
    Medians run(const QString &source, int expectedFiles, int rounds)
    {
        source_ = source;
        expectedFiles_ = expectedFiles;
        // The user's part before Start is not timed: the folders typed in,
        // the source listed and selected.
        QDir().mkpath(destination_);
        window_.setFolderTexts(source_, destination_);
        window_.pointSourceList(source_);
        std::vector<double> commandLineTimes, windowTimes;
        for (int round = -1; round < rounds; ++round) {
            // Either goes first in turn, so that neither always finds the
            // disk just after the other's copies.
            const bool windowFirst = round % 2 != 0;
            if (windowFirst)
                timed([this] { throughWindow(); }, windowTimes, round >= 0);
            timed([this] { throughCommandLine(); }, commandLineTimes, round >= 0);
            if (!windowFirst)
                timed([this] { throughWindow(); }, windowTimes, round >= 0);
        }
        return {median(commandLineTimes), median(windowTimes)};
    }

    // Every run copied every file and ended with the closing message, the
    // clip playing while the window was up.
    bool allWell() const { return allWell_; }

private:
    void throughCommandLine() { allWell_ = allWell_ && QProcess::execute(commandLine_, {source_, destination_}) == 0; }

    void throughWindow()
    {
        prompts_.shown.clear();
        window_.findChild<QPushButton *>(QStringLiteral("Command1"))->click(); // 開始(S)
        allWell_ = allWell_ && Dialog::loaded() &&
                   Dialog::loaded()->findChild<Animation *>(QStringLiteral("Animation1"))->isPlaying();
        while (prompts_.shown.empty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        allWell_ = allWell_ && prompts_.shown.front().kind == QStringLiteral("inform");
    }

    void timed(const std::function<void()> &transfer, std::vector<double> &times, bool keep)
    {
        QDir(destination_).removeRecursively();
        QDir().mkpath(destination_);
        QProcess::execute(QStringLiteral("sync"), {});
        const double ms = millisecondsFor(transfer);
        allWell_ = allWell_ && QDir(destination_).entryList(QDir::Files).size() == expectedFiles_;
        if (keep)
            times.push_back(ms);
    }

    QString commandLine_;
    QString destination_;
    QString source_;
    int expectedFiles_ = 0;
    PosixFileSystem files_;
    Form1 window_;
    ScriptedPrompts prompts_;
    bool allWell_ = true;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_window_transfer PATH/TO/pakuro-transfer [rounds]\n", stderr);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pakuro-bench-XXXXXX"));
    const QString many = dir.path() + QStringLiteral("/card");
    const QString one = dir.path() + QStringLiteral("/one");
    if (!dir.isValid() || !fillSource(many, kFiles) || !fillSource(one, 1)) {
        std::fprintf(stderr, "cannot lay out %d files\n", kFiles);
        return 1;
    }

    Comparison comparison(QString::fromLocal8Bit(argv[1]), dir.path() + QStringLiteral("/disk"));
    const Medians big = comparison.run(many, kFiles, rounds);
    const Medians single = comparison.run(one, 1, rounds);
    if (!comparison.allWell()) {
        std::fputs("a run failed, left files behind or showed no clip\n", stderr);
        return 1;
    }

    const double ratio = big.measured / big.reference;
    std::printf("%d files of 256 KiB from the window (clip playing, bar moving): %.0f ms (median of %d)\n", kFiles,
                big.measured, rounds);
    std::printf("the same through pakuro-transfer:                            %.0f ms\n", big.reference);
    std::printf("one file, for the fixed cost of each: window %.1f ms, pakuro-transfer %.1f ms\n", single.measured,
                single.reference);
    std::printf("ratio %.3f (goal: at most 1.05) %s\n", ratio, ratio <= 1.05 ? "met" : "NOT MET");
    return 0;
}
