#pragma once

#include <QtGlobal>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

// Runs work on a thread of its own and returns its result. Work that is
// still running after the time-out stops the whole test program with a
// message: a reader that hangs fails its test instead of holding up the
// build. The time-out guards against hangs only; it is no measure of speed.
template<typename Work> auto finishedWithin(std::chrono::seconds timeout, Work work)
{
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(timeout) != std::future_status::ready)
        qFatal("still running after %lld s: it hangs", static_cast<long long>(timeout.count()));
    return result.get();
}
