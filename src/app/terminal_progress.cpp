#include "terminal_progress.h"

#include "terminal.h"

#include <string>

namespace pakuro {

TerminalProgress::TerminalProgress(std::FILE *stream) : stream_(stream), enabled_(isTerminal(stream)) {}

void TerminalProgress::showBar()
{
    lastDrawn_ = -1;
    draw(0);
}

void TerminalProgress::setValue(float percent)
{
    draw(percent);
}

void TerminalProgress::hideBar()
{
    if (enabled_)
        std::fputs("\n", stream_);
}

void TerminalProgress::draw(float percent)
{
    constexpr int kWidth = 40;
    const int whole = int(percent);
    if (!enabled_ || whole == lastDrawn_)
        return;
    lastDrawn_ = whole;
    const int filled = whole * kWidth / 100;
    const std::string bar = std::string(size_t(filled), '#') + std::string(size_t(kWidth - filled), ' ');
    std::fprintf(stream_, "\r[%s] %3d%%", bar.c_str(), whole);
    std::fflush(stream_);
}

} // namespace pakuro
