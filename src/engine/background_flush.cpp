#include "background_flush.h"

#include "program_error.h"

#include <system_error>

namespace pakuro {

BackgroundFlush::~BackgroundFlush()
{
    if (!running())
        return;
    try {
        wait();
    } catch (const ProgramError &) {
        // Whoever stopped waiting has already failed for a reason of its own.
    }
}

void BackgroundFlush::start(bool namesGiven)
{
    auto flush = [this, namesGiven] {
        fs_.flush(folder_);
        if (namesGiven)
            fs_.flushFolder(folder_);
    };
    try {
        done_ = std::async(std::launch::async, flush);
    } catch (const std::system_error &) {
        // No thread to be had: the flush runs when it is waited for.
        done_ = std::async(std::launch::deferred, flush);
    }
}

void BackgroundFlush::wait()
{
    std::future<void> done = std::move(done_);
    done.get();
}

} // namespace pakuro
