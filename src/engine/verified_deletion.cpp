#include "verified_deletion.h"

#include "platform_error.h"

#include <optional>

namespace pakuro {
namespace {

// Large enough that flushing costs little per file, small enough that a
// pulled card or a crash costs no more than this much of unfinished deletes.
constexpr qint64 kBatchBytes = qint64(256) << 20;
constexpr size_t kBatchFiles = 2000;

} // namespace

VerifiedDeletion::VerifiedDeletion(FileSystem &fs, QString destinationFolder, bool deleteSources)
    : fs_(fs), destinationFolder_(std::move(destinationFolder)), deleteSources_(deleteSources)
{
}

void VerifiedDeletion::copied(const QString &source, const QString &target, const Checksum &checksum)
{
    written_ = true;
    if (!deleteSources_)
        return;
    pending_.push_back({source, target, checksum});
    pendingBytes_ += checksum.size;
    if (pendingBytes_ >= kBatchBytes || pending_.size() >= kBatchFiles)
        finish();
}

void VerifiedDeletion::finish()
{
    // Even without deletions the copies are written out before the
    // transfer reports itself done.
    if (!written_)
        return;
    try {
        fs_.flush(destinationFolder_);
    } catch (const PlatformError &) {
        // A flush that failed once may report success the next time without
        // the data being on the disk: keep every pending source.
        pending_.clear();
        throw;
    }
    verifyAndDelete(true);
}

void VerifiedDeletion::finishAfterFailure() noexcept
{
    if (pending_.empty())
        return;
    try {
        fs_.flush(destinationFolder_);
    } catch (const PlatformError &) {
        return; // nothing is known to be on the disk: keep every source
    }
    verifyAndDelete(false);
}

void VerifiedDeletion::verifyAndDelete(bool reportFailure)
{
    std::vector<Pending> batch;
    batch.swap(pending_);
    pendingBytes_ = 0;
    std::optional<PlatformError> firstFailure;
    for (const Pending &item : batch) {
        try {
            fs_.verify(item.target, item.checksum);
            fs_.deleteFile(item.source);
        } catch (const PlatformError &failure) {
            if (!firstFailure)
                firstFailure = failure;
        }
    }
    if (firstFailure && reportFailure)
        throw *firstFailure;
}

} // namespace pakuro
