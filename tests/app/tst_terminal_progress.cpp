// The progress line on a terminal: bytes, speed, time left and the
// checking phase, always narrower than the terminal.

#include "progress_line.h"
#include "terminal_progress.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// Sweeps every width from 1 to 160 columns and asks for a line strictly narrower than the
// terminal; qMax(columns, 2) relaxes only the one-column case, where a line of width 1 is still
// allowed, and even that line must not be empty.
TEST(ProgressLine, NeverWiderThanTheTerminal)
{
    // 1536 MiB (1.5 GiB) copied of 4 GiB at 25.5 MiB/s with 3725 seconds left, which is 1 hour, 2
    // minutes and 5 seconds, shown as 1:02:05.
    const CopyFigures figures{qint64(1536) << 20, qint64(4) << 30, 25.5 * (1 << 20), 3725};
    for (int columns = 1; columns <= 160; ++columns) {
        SCOPED_TRACE(columns);
        const QString line = copyLine(figures, columns);
        EXPECT_LT(displayWidth(line), qMax(columns, 2));
        EXPECT_FALSE(line.isEmpty());
        EXPECT_LT(displayWidth(checkingLine(75, columns)), qMax(columns, 2));
    }
    // 37.5 % shown as 38 %, rounded as the window rounds it.
    EXPECT_EQ(copyLine(figures, 100).toStdString(),
              "[###############.........................]  38%  1.5 GiB / 4.0 GiB  1:02:05 left  25.5 MiB/s");
    // Narrow: the speed goes first, then the time left; the per cent stays.
    EXPECT_EQ(copyLine(figures, 60).toStdString(), "[#######............]  38%  1.5 GiB / 4.0 GiB  1:02:05 left");
    // At 100 columns the bar has 40 cells and 37.5 % fills 15 of them; narrower lines shrink the
    // bar (19 cells at 60, 23 at 50 once the time left is dropped).
    EXPECT_EQ(copyLine(figures, 50).toStdString(), "[########...............]  38%  1.5 GiB / 4.0 GiB");
    // At 8 columns the bar goes too and the per cent is padded to four characters.
    EXPECT_EQ(copyLine(figures, 8).toStdString(), " 38%");
}

// displayWidth gives two columns to each wide character: two Japanese characters make 4, plus a
// space and "1:15" make 9.
TEST(ProgressLine, CountsJapaneseAsTwoColumns)
{
    EXPECT_EQ(displayWidth("残り 1:15"), 9);
    EXPECT_EQ(displayWidth("abc"), 3);
}

// Below 1024 bytes the size is whole bytes; from there on it is one decimal in binary units, so
// 1536 is 1.5 KiB and 3 << 40 is 3.0 TiB. The clock shows hours only from an hour up: 75 seconds
// is 1:15, 3700 is 1:01:40.
TEST(ProgressLine, SizesAndTimes)
{
    const std::pair<qint64, const char *> sizes[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1536, "1.5 KiB"}, {qint64(5) << 20, "5.0 MiB"}, {qint64(3) << 40, "3.0 TiB"}};
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(byteSize(bytes), text) << bytes;
    EXPECT_EQ(clockTime(0), "0:00");
    EXPECT_EQ(clockTime(75), "1:15");
    EXPECT_EQ(clockTime(3700), "1:01:40");
}

// What the bar drew into a file, each redraw on a line of its own.
QStringList drawnLines(std::FILE *file)
{
    // The bar wrote at the file's end; reading starts over from the beginning.
    std::rewind(file);
    QByteArray all;
    char buffer[4096];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, file))
        all.append(buffer, qsizetype(got));
    // Drops the erase-to-end-of-line sequence and splits on carriage returns as well as newlines,
    // so each redraw becomes one line; SkipEmptyParts drops the gaps between adjacent separators.
    QStringList lines =
        QString::fromUtf8(all).replace("\033[K", "").split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts);
    return lines;
}

TEST(TerminalProgress, CountsBytesThenShowsTheCheckingPhase)
{
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // A clock the test advances by hand makes the speed exact: 3 MiB in the first 2 seconds gives
    // 1.5 MiB/s.
    auto now = std::chrono::steady_clock::time_point();
    TerminalProgress progress(
        file, true, [] { return 60; }, [&now] { return now; });
    // 4 MiB in all, 3 MiB of A.JPG and 1 MiB of B.JPG.
    progress.bytesToCopy(4 << 20, {{"A.JPG", 3 << 20}, {"B.JPG", 1 << 20}});

    progress.showBar();
    now += std::chrono::seconds(2);
    progress.entryCopied("A.JPG", 3 << 20);
    progress.entryDone({"A.JPG", EntryOutcome::Copied, "a.jpg", 3 << 20, {}}, DestinationFolder("/disk/"));
    now += std::chrono::seconds(1);
    // B.JPG is skipped, yet the third line reads 100 %: bytes passed over count as done.
    progress.entryDone({"B.JPG", EntryOutcome::Skipped, {}, 0, {}}, DestinationFolder("/disk/"));
    progress.checkingCopies();
    now += std::chrono::seconds(3);
    progress.hideBar();

    const QStringList lines = drawnLines(file);
    std::fclose(file);
    // Four redraws: the empty bar, 75 % after A.JPG (1 MiB left at 1.5 MiB/s shows as 0:00), 100
    // %, then the checking line.
    ASSERT_EQ(lines.size(), 4) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].contains("0%  0 B / 4.0 MiB")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" 75%  3.0 MiB / 4.0 MiB  0:00 left  1.5 MiB/s")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("100%")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Checking copies")) << lines[3].toStdString();
    for (const QString &line : lines)
        EXPECT_LT(line.size(), 60);
}

// Built with the file alone, the bar writes nothing at all: ftell stays 0 after every call.
TEST(TerminalProgress, SilentWhenNotATerminal)
{
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TerminalProgress progress(file);
    progress.bytesToCopy(10, {{"A.JPG", 10}});
    progress.showBar();
    progress.entryCopied("A.JPG", 10);
    progress.entryDone({"A.JPG", EntryOutcome::Copied, "a.jpg", 10, {}}, DestinationFolder("/disk/"));
    progress.checkingCopies();
    progress.hideBar();
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

} // namespace
