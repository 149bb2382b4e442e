/*
 * Reads glibc's heap totals and samples them from a second thread while work runs; other C
 * libraries get no value.
 */
#include "heap_usage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

std::optional<qint64> heapBytesInUse()
{
#if defined(__GLIBC__)
    // Summed over every arena: small blocks plus the large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    // Adds the bytes in blocks allocated from the arenas to the bytes in separately mapped blocks.
    return qint64(info.uordblks + info.hblkhd);
#else
    return std::nullopt;
#endif
}

std::optional<qint64> heapGrowthDuring(const std::function<void()> &work)
{
    const std::optional<qint64> before = heapBytesInUse();
    // Work still runs when there is no reading, so callers get its effects either way.
    if (!before) {
        work();
        return std::nullopt;
    }
    std::atomic<bool> done = false;
    qint64 peak = *before;
    std::thread watcher([&] {
        while (!done) {
            peak = std::max(peak, heapBytesInUse().value_or(0));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    // The join orders the watcher's last write to peak before the read below.
    watcher.join();
    // One final reading catches any growth after the last 1 ms sample.
    return std::max(peak, heapBytesInUse().value_or(0)) - *before;
}
