#pragma once

#include "forwarding_file_system.h"

#include <atomic>
#include <functional>
#include <optional>

namespace pakuro {

// Wraps the real file services and fails the k-th call of one operation
// (counting from 1) with a given error number, before the call reaches the
// disk. Also records the calls, for asserting what was (not) done, and
// runs a hook before each call (to let another program act in between).
class FaultyFileSystem : public ForwardingFileSystem {
public:
    enum class Op { ReadFolder, MakeFolder, Stage, Flush, Name, FlushFolder, Verify, Delete, Count };

    explicit FaultyFileSystem(FileSystem &real) : ForwardingFileSystem(real) {}

    void failCall(Op op, int k, int errorNumber);
    // (Calls may come from the thread that checks copies, too.)
    int calls(Op op) const { return counts_[int(op)]; }

    // Run before every call reaches the disk, with the path it concerns
    // (the target for Name, the source for Stage and Delete).
    std::function<void(Op op, const QString &path)> before;
    // Run after a call that before() saw has succeeded.
    std::function<void(Op op, const QString &path)> after;

    std::vector<FolderEntry> readFolder(const QString &folder) override;
    void makeFolder(const QString &path) override;
    std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &targetFolder,
                                          Checksumming checksumming) override;
    // The real one's, unless a test sets stagedAtOnce for smaller batches.
    size_t copiesStagedAtOnce() const override
    {
        return stagedAtOnce ? stagedAtOnce : ForwardingFileSystem::copiesStagedAtOnce();
    }
    size_t stagedAtOnce = 0;
    // One at a time, so that "the k-th check" is the k-th copy; a test
    // may set more.
    size_t checksAtOnce() const override { return checks; }
    size_t checks = 1;
    void flush(const QString &folder) override;
    NameOutcome name(StagedCopy &copy, const QString &target, ReplaceMode mode) override;
    void flushFolder(const QString &folder) override;
    // The real one's, unless a test sets namesJournaled.
    bool namesAreJournaled(const QString &folder) override
    {
        return namesJournaled.value_or(ForwardingFileSystem::namesAreJournaled(folder));
    }
    std::optional<bool> namesJournaled;
    void verify(const QString &path, const Checksum &expected) override;
    bool deleteIfUnchanged(const QString &path, const FileIdentity &identity, const Checksum &bytesRead) override;

private:
    template<typename Call> decltype(auto) watched(Op op, const QString &path, Call call);

    std::atomic<int> counts_[int(Op::Count)] = {};
    struct Fault {
        Op op;
        int k;
        int number;
    };
    std::optional<Fault> fault_;
};

} // namespace pakuro
