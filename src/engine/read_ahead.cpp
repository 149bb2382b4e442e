#include "read_ahead.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <system_error>
#include <utility>

namespace pakuro {

ReadAhead::ReadAhead(FileSystem &fs, const QString &sourceFolder, size_t count, std::function<QString(size_t)> sourceOf)
    : fs_(fs), count_(count), sourceOf_(std::move(sourceOf))
{
    if (count_ == 0 || !fs_.readsAheadIn(sourceFolder))
        return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to be had: the copy reads as it would without.
    }
}

ReadAhead::~ReadAhead()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::reached(size_t index)
{
    if (!thread_.joinable())
        return;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        reached_ = index;
        wake = index >= wakeAt_;
    }
    if (wake)
        changed_.notify_all();
}

void ReadAhead::run()
{
    // What was asked for of the sources the copy has not reached yet.
    std::deque<std::pair<size_t, qint64>> ahead;
    qint64 bytesAhead = 0;
    const auto farEnough = [&](size_t next) {
        for (; !ahead.empty() && ahead.front().first < reached_; ahead.pop_front())
            bytesAhead -= ahead.front().second;
        return next >= reached_ + kLeadFiles || bytesAhead >= kLeadBytes;
    };
    for (size_t next = 0; next < count_; ++next) {
        {
            std::unique_lock lock(mutex_);
            // Once far enough ahead, it waits for the copy to use up an
            // eighth of its lead, not for every single source: one wake-up
            // for many sources.
            while (!stopping_ && farEnough(next)) {
                wakeAt_ = reached_ + std::max<size_t>(1, ahead.size() / 8);
                changed_.wait(lock, [&] { return stopping_ || reached_ >= wakeAt_; });
                wakeAt_ = std::numeric_limits<size_t>::max();
            }
            if (stopping_)
                return;
            // A source the copy has passed already is read by now.
            next = std::max(next, reached_);
            if (next >= count_)
                return;
        }
        try {
            if (const QString source = sourceOf_(next); !source.isEmpty()) {
                const qint64 bytes = fs_.readAhead(source);
                ahead.emplace_back(next, bytes);
                bytesAhead += bytes;
            }
        } catch (...) {
            return; // out of memory, say: only a hint ends, never the transfer
        }
    }
}

} // namespace pakuro
