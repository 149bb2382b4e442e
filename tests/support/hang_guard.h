#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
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

// Ends the test program when the scope it guards has not been left in time,
// for work that must stay on the calling thread (a window's): a decoder
// that loops forever on a broken file fails the test instead of holding up
// the whole run. Again a guard against hangs, no measure of speed.
class Watchdog {
public:
    explicit Watchdog(const char *what, std::chrono::seconds limit)
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; }))
                  qFatal("%s did not finish within %lld s", what, qlonglong(limit.count()));
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};
