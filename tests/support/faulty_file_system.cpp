/*
 * Each override sends its call through watched, which counts the call for its operation, runs the
 * before hook and then either throws the planned fault or forwards the call to inner() and runs
 * the after hook. The counters are only ever incremented, and failCall compares k against this
 * running total. For example, failCall(Op::Name, 3, e) makes the third name() call throw
 * ProgramError(e, target) without touching the disk.
 */
#include "faulty_file_system.h"

#include "program_error.h"

#include <type_traits>

namespace pakuro {

void FaultyFileSystem::failCall(Op op, int k, int errorNumber)
{
    // This replaces any earlier fault. The fault fires at most once, because the count only grows.
    // A k that the count has already passed never fires.
    fault_ = Fault{op, k, errorNumber};
}

// Counts the call, runs the hooks around it and fails it where asked.
template<typename Call> decltype(auto) FaultyFileSystem::watched(Op op, const QString &path, Call call)
{
    // The count is incremented before the fault check, so the failed call is counted too. The
    // atomic increment gives each concurrent call its own number.
    const int n = ++counts_[int(op)];
    if (before)
        before(op, path);
    // The before hook has already run by this point, but the after hook and inner() are both
    // skipped.
    if (fault_ && fault_->op == op && fault_->k == n)
        throw ProgramError(fault_->number, path);
    // A void result cannot be stored in a variable, so this branch calls and returns nothing. In
    // either branch, an exception from call() skips the after hook.
    if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
        call();
        if (after)
            after(op, path);
    } else {
        auto result = call();
        if (after)
            after(op, path);
        return result;
    }
}

std::vector<FolderEntry> FaultyFileSystem::readFolder(const QString &folder)
{
    return watched(Op::ReadFolder, folder, [&] { return inner().readFolder(folder); });
}

void FaultyFileSystem::makeFolder(const QString &path)
{
    watched(Op::MakeFolder, path, [&] { inner().makeFolder(path); });
}

std::unique_ptr<StagedCopy> FaultyFileSystem::stageCopy(const QString &source, const QString &targetFolder,
                                                        Checksumming checksumming)
{
    return watched(Op::Stage, source, [&] { return inner().stageCopy(source, targetFolder, checksumming); });
}

void FaultyFileSystem::flush(const QString &folder)
{
    watched(Op::Flush, folder, [&] { inner().flush(folder); });
}

NameOutcome FaultyFileSystem::name(StagedCopy &copy, const QString &target, ReplaceMode mode)
{
    return watched(Op::Name, target, [&] { return inner().name(copy, target, mode); });
}

void FaultyFileSystem::flushFolder(const QString &folder)
{
    watched(Op::FlushFolder, folder, [&] { inner().flushFolder(folder); });
}

void FaultyFileSystem::verify(const QString &path, const Checksum &expected)
{
    watched(Op::Verify, path, [&] { inner().verify(path, expected); });
}

bool FaultyFileSystem::deleteIfUnchanged(const QString &path, const FileIdentity &identity, const Checksum &bytesRead)
{
    return watched(Op::Delete, path, [&] { return inner().deleteIfUnchanged(path, identity, bytesRead); });
}

} // namespace pakuro
