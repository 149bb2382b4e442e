#include "verified_deletion.h"

namespace pakuro {
namespace {

// Large enough that flushing costs little per file, small enough that the
// last batch, which nothing overlaps, is short, and that a pulled card or
// a crash leaves little of unfinished deletes.
constexpr qint64 kBatchBytes = qint64(64) << 20;
constexpr size_t kBatchFiles = 1000;

} // namespace

VerifiedDeletion::VerifiedDeletion(FileSystem &fs, QString destinationFolder, bool deleteSources)
    : fs_(fs), destinationFolder_(std::move(destinationFolder)), deleteSources_(deleteSources)
{
}

VerifiedDeletion::~VerifiedDeletion()
{
    if (!checker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    checker_.join();
}

void VerifiedDeletion::copied(const QString &source, const QString &target, const Checksum &checksum)
{
    written_ = true;
    if (!deleteSources_)
        return;
    throwFirstFailure();
    pending_.push_back({source, target, checksum});
    pendingBytes_ += checksum.size;
    if (pendingBytes_ >= kBatchBytes || pending_.size() >= kBatchFiles)
        handOver();
}

void VerifiedDeletion::finish()
{
    if (!written_)
        return;
    if (!deleteSources_) {
        // Even without deletions the copies are on the disk before the
        // transfer reports itself done.
        fs_.flush(destinationFolder_);
        return;
    }
    handOver();
    waitUntilChecked();
    throwFirstFailure();
}

void VerifiedDeletion::finishAfterFailure() noexcept
{
    if (!deleteSources_)
        return;
    handOver();
    waitUntilChecked();
}

void VerifiedDeletion::handOver()
{
    if (pending_.empty())
        return;
    std::unique_lock lock(mutex_);
    // One batch at a time waits for checking: copying never runs more than
    // a batch ahead of what is known to be on the disk.
    changed_.wait(lock, [this] { return !handedOver_; });
    handedOver_ = std::move(pending_);
    pending_.clear();
    pendingBytes_ = 0;
    if (!checker_.joinable())
        checker_ = std::thread([this] { checkBatches(); });
    lock.unlock();
    changed_.notify_all();
}

void VerifiedDeletion::waitUntilChecked()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !handedOver_ && !checking_; });
}

void VerifiedDeletion::throwFirstFailure()
{
    std::lock_guard lock(mutex_);
    if (failure_)
        throw *failure_;
}

void VerifiedDeletion::checkBatches()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return handedOver_ || stopping_; });
        if (!handedOver_)
            return;
        const Batch batch = std::move(*handedOver_);
        handedOver_.reset();
        checking_ = true;
        const bool keepSources = flushFailed_;
        lock.unlock();
        changed_.notify_all();
        if (!keepSources)
            checkBatch(batch);
        lock.lock();
        checking_ = false;
        changed_.notify_all();
    }
}

void VerifiedDeletion::checkBatch(const Batch &batch)
{
    auto noteFailure = [this](const PlatformError &failure) {
        std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = failure;
    };
    try {
        fs_.flush(destinationFolder_);
    } catch (const PlatformError &failure) {
        // A flush that failed once may report success the next time without
        // the data being on the disk: keep this batch's sources and all later ones.
        noteFailure(failure);
        std::lock_guard lock(mutex_);
        flushFailed_ = true;
        return;
    }
    for (const Pending &item : batch) {
        try {
            fs_.verify(item.target, item.checksum);
            fs_.deleteFile(item.source);
        } catch (const PlatformError &failure) {
            noteFailure(failure);
        }
    }
}

} // namespace pakuro
