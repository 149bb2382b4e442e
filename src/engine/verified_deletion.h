#pragma once

#include "file_system.h"
#include "platform_error.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pakuro {

// Deletes sources only once their copies are safely on the disk. Copies
// are collected into batches; for each batch one flush writes it out,
// every copy is read back from the disk and checked against the checksum
// taken while its source was read, and only then are the sources deleted.
// A batch is checked on a thread of its own while the next one is being
// copied, so the reading back costs little time. A copy that does not
// check out keeps its source and ends the transfer; a failed flush keeps
// the sources of its batch and of every later one.
class VerifiedDeletion {
public:
    VerifiedDeletion(FileSystem &fs, QString destinationFolder, bool deleteSources);
    // Waits for the batch being checked; what was never handed over keeps its source.
    ~VerifiedDeletion();

    // Notes a finished copy. Throws the first failure of an earlier batch.
    void copied(const QString &source, const QString &target, const Checksum &checksum);

    // Flushes the copies and, when deleting, checks and deletes everything
    // pending. Throws the first failure of any batch.
    void finish();

    // After a failure: whatever can still be finished is finished; errors
    // are dropped in favour of the one that ended the transfer.
    void finishAfterFailure() noexcept;

private:
    struct Pending {
        QString source;
        QString target;
        Checksum checksum;
    };
    using Batch = std::vector<Pending>;

    void handOver();
    void waitUntilChecked();
    void throwFirstFailure();
    void checkBatches();
    void checkBatch(const Batch &batch);

    FileSystem &fs_;
    const QString destinationFolder_;
    const bool deleteSources_;
    bool written_ = false;
    Batch pending_;
    qint64 pendingBytes_ = 0;

    // Shared with the checking thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Batch> handedOver_;
    bool checking_ = false;
    bool stopping_ = false;
    bool flushFailed_ = false;
    std::optional<PlatformError> failure_;
    std::thread checker_;
};

} // namespace pakuro
