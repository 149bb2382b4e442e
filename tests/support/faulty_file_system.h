#pragma once

#include "file_system.h"

#include <atomic>
#include <functional>
#include <optional>

namespace pakuro {

// Wraps the real file services and fails the k-th call of one operation
// (counting from 1) with a given error number, before the call reaches the
// disk. Also records the calls, for asserting what was (not) done.
class FaultyFileSystem : public FileSystem {
public:
    enum class Op { ReadFolder, MakeFolder, CopyFile, Flush, Verify, DeleteFile };

    explicit FaultyFileSystem(FileSystem &real) : real_(real) {}

    void failCall(Op op, int k, int errorNumber);
    int calls(Op op) const { return counts_[int(op)]; }
    // (Calls may come from the thread that checks copies, too.)

    std::vector<FolderEntry> readFolder(const QString &folder) override;
    void makeFolder(const QString &path) override;
    CopyResult copyFile(const QString &source, const QString &target, ReplaceMode mode,
                        Checksumming checksumming) override;
    void flush(const QString &folder) override;
    void verify(const QString &path, const Checksum &expected) override;
    void deleteFile(const QString &path) override;

    // Hook run before every copy reaches the disk (e.g. to let another
    // program create the target name in between).
    std::function<void(const QString &target)> beforeCopy;

private:
    void count(Op op, const QString &path);

    FileSystem &real_;
    std::atomic<int> counts_[6] = {};
    struct Fault {
        Op op;
        int k;
        int number;
    };
    std::optional<Fault> fault_;
};

} // namespace pakuro
