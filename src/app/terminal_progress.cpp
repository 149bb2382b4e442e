#include "terminal_progress.h"

#include "progress_line.h"
#include "terminal.h"

namespace pakuro {
namespace {

// Often enough to look alive, seldom enough to cost nothing on a slow terminal.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kDefaultColumns = 80;

} // namespace

TerminalProgress::TerminalProgress(std::FILE *stream, bool enabled, std::function<int()> columns, Clock clock)
    : stream_(stream), enabled_(enabled), columns_(std::move(columns)), clock_(std::move(clock))
{
}

TerminalProgress::TerminalProgress(std::FILE *stream)
    : TerminalProgress(stream, isTerminal(stream), [stream] {
          const int columns = terminalColumns(stream);
          return columns > 0 ? columns : kDefaultColumns;
      })
{
}

void TerminalProgress::bytesToCopy(qint64 total, const QHash<QString, qint64> &sizes)
{
    totalBytes_ = total;
    sizes_ = sizes;
}

void TerminalProgress::showBar()
{
    start_ = clock_();
    visible_ = true;
    draw(true);
}

void TerminalProgress::setValue(float)
{
    // The bar counts bytes (entryDone), not entries.
}

// Each entry moves the bar once: when its bytes are copied, or when it is
// passed over without a copy (what becomes of a copy later moves nothing).
void TerminalProgress::entryCopied(const QString &entryName, qint64 bytes)
{
    doneBytes_ += sizes_.value(entryName);
    copiedBytes_ += bytes;
    draw(false);
}

void TerminalProgress::entryDone(const EntryResult &result, const DestinationFolder &)
{
    if (madeCopy(result))
        return;
    doneBytes_ += sizes_.value(result.name);
    draw(false);
}

void TerminalProgress::checkingCopies()
{
    checking_ = true;
    checkingStart_ = clock_();
    draw(true);
}

void TerminalProgress::hideBar()
{
    if (!enabled_ || !visible_)
        return;
    if (!checking_)
        draw(true); // the last entries may have come too quickly to be drawn
    std::fputs("\n", stream_);
    visible_ = false;
}

double TerminalProgress::secondsSinceStart() const
{
    return std::chrono::duration<double>(clock_() - start_).count();
}

void TerminalProgress::draw(bool always)
{
    if (!enabled_ || !visible_)
        return;
    const auto now = clock_();
    if (!always && now - lastDrawn_ < kRedrawInterval)
        return;
    lastDrawn_ = now;

    const int columns = columns_();
    QString line;
    if (checking_) {
        line = checkingLine(int(std::chrono::duration<double>(now - checkingStart_).count()), columns);
    } else {
        CopyFigures figures{doneBytes_, totalBytes_};
        const double seconds = secondsSinceStart();
        // Before a second has passed the speed says more about the cache than the disk.
        if (seconds >= 1 && copiedBytes_ > 0) {
            figures.bytesPerSecond = double(copiedBytes_) / seconds;
            figures.secondsLeft = int(double(totalBytes_ - doneBytes_) / figures.bytesPerSecond);
        }
        line = copyLine(figures, columns);
    }
    // Back to the start of the line, the new text, and away with whatever a
    // longer earlier line left behind.
    std::fprintf(stream_, "\r%s\033[K", line.toUtf8().constData());
    std::fflush(stream_);
}

} // namespace pakuro
