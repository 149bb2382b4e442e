#pragma once

#include "file_system.h"
#include "program_error.h"
#include "transfer_report.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pakuro {

// Deletes sources only once their copies are known to be intact on the
// disk. It is handed batches of copies that are already named and flushed;
// each copy is read back from the disk and checked against the checksum
// taken while its source was read, and the source is deleted only if it
// is still the file that was read; on a disk that cannot be read back,
// every source is kept and the copying goes on. Batches are checked on a
// thread of their own while the next ones are being copied, the copies of
// a batch by as many threads as the file system's checksAtOnce();
// handOver() waits when the checking is a few batches behind
// (kBatchesAhead in the source).
//
// A copy that does not check out, or a source that cannot be deleted,
// keeps its source and ends the transfer: from then on nothing more is
// deleted (but the deletions already under way, each of a checked copy's
// source), and every copy handed over is reported KeptUnchecked. A source
// that changed after it was read is kept and the transfer goes on.
//
// On a disk whose names are not journaled (Order::AfterEveryCheck), a copy
// that checked out keeps its source until every copy of the transfer has:
// a disk that drops the writes past its real size loses some copies' bytes
// and others' folder entries alike, and only the bytes can be read back.
// One copy found wrong keeps every source.
class VerifiedDeletion {
public:
    enum class Order { AsChecked, AfterEveryCheck };
    struct Copy {
        size_t entry; // index in the source list
        QString source;
        QString target;
        Checksum checksum;
        FileIdentity sourceIdentity;
    };
    struct Result {
        size_t entry;
        EntryOutcome outcome; // Deleted, KeptChanged, KeptUnchecked or Failed
        Reason reason;
    };

    explicit VerifiedDeletion(FileSystem &fs, Order order = Order::AsChecked);
    // Waits for the batch being checked; what was never handed over keeps its source.
    ~VerifiedDeletion();

    // Queues a batch for checking; waits while the checking is a few
    // batches behind.
    void handOver(std::vector<Copy> batch);

    // Waits until every batch handed over is checked; with
    // Order::AfterEveryCheck, then deletes the sources of the copies that
    // checked out, unless one did not. Call once, after the last handOver().
    void waitUntilChecked();

    // The results since the last call, in the order they came.
    std::vector<Result> takeResults();

    // The failure that ends the transfer, if a check or deletion failed,
    // and the entry it is about.
    std::optional<ProgramError> failure();
    std::optional<size_t> failedEntry();

private:
    // The checking thread's state; it and the queue below make the whole
    // hand-off:
    //   Idle     -> Checking  the checker took the oldest waiting batch
    //   Checking -> Idle      it has checked that batch (results added)
    //   any      -> Stopping  the destructor: batches still waiting are
    //                         dropped, and keep their sources
    // handOver() appends to waiting_ and waits while batchesAhead() is at
    // the limit; waitUntilChecked() waits for no batch waiting and Idle.
    enum class State { Idle, Checking, Stopping };

    // Batches handed over and not yet checked, the one being checked
    // included. Called under mutex_.
    size_t batchesAhead() const { return waiting_.size() + (state_ == State::Checking ? 1 : 0); }
    void checkBatches();
    void checkBatch(const std::vector<Copy> &batch);
    // Nothing when the copy checked out and its source waits for the others.
    std::optional<Result> check(const Copy &copy);
    Result deleteSource(const Copy &copy);
    Result keptAfterFailure(const Copy &copy); // under mutex_
    // The failure that ends the transfer (the first one only counts).
    Result fail(const Copy &copy, const ProgramError &error, EntryOutcome outcome);

    FileSystem &fs_;
    const Order order_;

    // Shared with the checking thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Idle;
    std::vector<std::vector<Copy>> waiting_; // batches handed over, not yet taken by the checker
    std::vector<Result> results_;
    std::optional<ProgramError> failure_; // the first failure; after it nothing more is deleted
    std::optional<size_t> failedEntry_;
    Reason transferEnded_;             // the reason of every copy handed over after the failure
    std::vector<Copy> checkedWaiting_; // Order::AfterEveryCheck: checked, sources not yet deleted
    std::thread checker_;              // started by the first handOver()
};

} // namespace pakuro
