/*
 * Checks handed-over copies on one checker thread, which takes waiting batches oldest first and
 * spreads each batch's copies over helper threads. The queue, the state, the results, the first
 * failure and the checked copies waiting for deletion are shared under mutex_. Each change is
 * announced on changed_, on which handOver(), waitUntilChecked() and the checker wait. A check
 * gives a Result at once, or, with Order::AfterEveryCheck, parks the copy in checkedWaiting_ for
 * waitUntilChecked() to delete on the calling thread.
 */
#include "verified_deletion.h"

#include <atomic>
#include <system_error>

namespace pakuro {
namespace {

// Copying may run this many batches ahead of the checking: copies handed
// over are already durable and named, so a longer queue costs only its
// list of paths, and copying need not wait for a slow read-back.
constexpr size_t kBatchesAhead = 4;

} // namespace

VerifiedDeletion::VerifiedDeletion(FileSystem &fs, Order order) : fs_(fs), order_(order) {}

VerifiedDeletion::~VerifiedDeletion()
{
    // Without a checker no batch was ever handed over, so there is nothing to stop.
    if (!checker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Stopping;
        waiting_.clear();
    }
    changed_.notify_all();
    checker_.join();
}

void VerifiedDeletion::handOver(std::vector<Copy> batch)
{
    if (batch.empty())
        return;
    std::unique_lock lock(mutex_);
    // Blocks while kBatchesAhead batches are queued or being checked. The checker's notify after
    // taking or finishing a batch wakes it.
    changed_.wait(lock, [this] { return batchesAhead() < kBatchesAhead; });
    waiting_.push_back(std::move(batch));
    if (!checker_.joinable())
        checker_ = std::thread([this] { checkBatches(); });
    lock.unlock();
    changed_.notify_all();
}

void VerifiedDeletion::waitUntilChecked()
{
    std::unique_lock lock(mutex_);
    // A count of zero means an empty queue and an Idle checker, so checkedWaiting_ no longer
    // grows.
    changed_.wait(lock, [this] { return batchesAhead() == 0; });
    // The checker is idle: the sources waiting are this thread's to delete.
    const std::vector<Copy> waiting = std::exchange(checkedWaiting_, {});
    for (const Copy &copy : waiting) {
        if (failure_) {
            results_.push_back(keptAfterFailure(copy));
            continue;
        }
        // Unlocked because deleteSource() may call fail(), which takes mutex_ itself. If one
        // deletion fails, every later copy is kept.
        lock.unlock();
        Result result = deleteSource(copy);
        lock.lock();
        results_.push_back(std::move(result));
    }
}

std::vector<VerifiedDeletion::Result> VerifiedDeletion::takeResults()
{
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

std::optional<ProgramError> VerifiedDeletion::failure()
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::optional<size_t> VerifiedDeletion::failedEntry()
{
    std::lock_guard lock(mutex_);
    return failedEntry_;
}

void VerifiedDeletion::checkBatches()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || state_ == State::Stopping; });
        if (state_ == State::Stopping)
            return;
        std::vector<Copy> batch = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        // Set before unlocking so that batchesAhead() still counts the batch taken off the queue.
        state_ = State::Checking;
        lock.unlock();
        changed_.notify_all();
        checkBatch(batch);
        lock.lock();
        // The destructor may have set Stopping meanwhile. Resetting it to Idle would make the loop
        // wait forever and hang join().
        if (state_ == State::Checking)
            state_ = State::Idle;
        changed_.notify_all();
    }
}

void VerifiedDeletion::checkBatch(const std::vector<Copy> &batch)
{
    std::atomic<size_t> next{0};
    auto checkSome = [&] {
        // Each thread claims indices from the shared counter, so each copy is checked once. With
        // five copies, the claims hand out 0 to 4, and any higher value ends that thread's loop.
        for (size_t i; (i = next++) < batch.size();) {
            std::optional<Result> result = check(batch[i]);
            std::lock_guard lock(mutex_);
            if (result)
                results_.push_back(std::move(*result));
            else
                checkedWaiting_.push_back(batch[i]);
        }
    };
    std::vector<std::thread> helpers;
    // This thread checks too, so the helpers number at most checksAtOnce() − 1 and batch size − 1.
    for (size_t k = 1; k < fs_.checksAtOnce() && k < batch.size(); ++k) {
        try {
            helpers.emplace_back(checkSome);
        } catch (const std::system_error &) {
            break; // no more threads to be had: fewer check at once
        }
    }
    checkSome();
    for (std::thread &helper : helpers)
        helper.join();
}

VerifiedDeletion::Result VerifiedDeletion::keptAfterFailure(const Copy &copy)
{
    // Lazy creation relies on the caller holding mutex_.
    if (!transferEnded_)
        transferEnded_ = std::make_shared<const ProgramError>(0, QString(), Detail::TransferEnded);
    return {copy.entry, EntryOutcome::KeptUnchecked, transferEnded_};
}

std::optional<VerifiedDeletion::Result> VerifiedDeletion::check(const Copy &copy)
{
    {
        // After a failure nothing more is deleted: the transfer is ending.
        std::lock_guard lock(mutex_);
        if (failure_)
            return keptAfterFailure(copy);
    }
    try {
        fs_.verify(copy.target, copy.checksum);
    } catch (const ProgramError &error) {
        // A disk that cannot be checked keeps every source; copying goes on.
        if (error.detail() == Detail::CannotReadBack)
            return Result{copy.entry, EntryOutcome::KeptUnchecked, std::make_shared<const ProgramError>(error)};
        // Any other verify failure ends the transfer.
        return fail(copy, error, EntryOutcome::KeptUnchecked);
    }
    // Checked, not deleted: checkBatch parks it in checkedWaiting_.
    if (order_ == Order::AfterEveryCheck)
        return std::nullopt;
    return deleteSource(copy);
}

VerifiedDeletion::Result VerifiedDeletion::deleteSource(const Copy &copy)
{
    try {
        // False means the source is no longer the file that was read; no failure is recorded.
        if (!fs_.deleteIfUnchanged(copy.source, copy.sourceIdentity, copy.checksum))
            return {copy.entry, EntryOutcome::KeptChanged,
                    std::make_shared<const ProgramError>(0, copy.source, Detail::ChangedAfterRead)};
    } catch (const ProgramError &error) {
        return fail(copy, error, EntryOutcome::Failed);
    }
    return {copy.entry, EntryOutcome::Deleted, {}};
}

VerifiedDeletion::Result VerifiedDeletion::fail(const Copy &copy, const ProgramError &error, EntryOutcome outcome)
{
    std::lock_guard lock(mutex_);
    // Later failures still carry their own reason in their Result.
    if (!failure_) {
        failure_ = error;
        failedEntry_ = copy.entry;
    }
    return {copy.entry, outcome, std::make_shared<const ProgramError>(error)};
}

} // namespace pakuro
