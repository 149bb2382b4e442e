#pragma once

#include "progress_sink.h"

#include <cstdio>

namespace pakuro {

// A one-line progress bar on a terminal; silent when the stream is not one.
class TerminalProgress : public ProgressSink {
public:
    explicit TerminalProgress(std::FILE *stream);
    void showBar() override;
    void setValue(float percent) override;
    void hideBar() override;

private:
    void draw(float percent);

    std::FILE *stream_;
    bool enabled_;
    int lastDrawn_ = -1;
};

} // namespace pakuro
