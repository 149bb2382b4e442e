#include "faulty_file_system.h"

#include "program_error.h"

namespace pakuro {

void FaultyFileSystem::failCall(Op op, int k, int errorNumber)
{
    fault_ = Fault{op, k, errorNumber};
}

void FaultyFileSystem::count(Op op, const QString &path)
{
    const int n = ++counts_[int(op)];
    if (before)
        before(op, path);
    if (fault_ && fault_->op == op && fault_->k == n)
        throw ProgramError(fault_->number, path);
}

std::vector<FolderEntry> FaultyFileSystem::readFolder(const QString &folder)
{
    count(Op::ReadFolder, folder);
    return real_.readFolder(folder);
}

void FaultyFileSystem::makeFolder(const QString &path)
{
    count(Op::MakeFolder, path);
    real_.makeFolder(path);
}

std::optional<FileIdentity> FaultyFileSystem::identify(const QString &path)
{
    return real_.identify(path);
}

void FaultyFileSystem::done(Op op, const QString &path)
{
    if (after)
        after(op, path);
}

std::unique_ptr<StagedCopy> FaultyFileSystem::stageCopy(const QString &source, const QString &targetFolder,
                                                        Checksumming checksumming)
{
    count(Op::Stage, source);
    std::unique_ptr<StagedCopy> copy = real_.stageCopy(source, targetFolder, checksumming);
    done(Op::Stage, source);
    return copy;
}

void FaultyFileSystem::flush(const QString &folder)
{
    count(Op::Flush, folder);
    real_.flush(folder);
    done(Op::Flush, folder);
}

NameOutcome FaultyFileSystem::name(StagedCopy &copy, const QString &target, ReplaceMode mode)
{
    count(Op::Name, target);
    const NameOutcome outcome = real_.name(copy, target, mode);
    done(Op::Name, target);
    return outcome;
}

void FaultyFileSystem::flushFolder(const QString &folder)
{
    count(Op::FlushFolder, folder);
    real_.flushFolder(folder);
    done(Op::FlushFolder, folder);
}

void FaultyFileSystem::verify(const QString &path, const Checksum &expected)
{
    count(Op::Verify, path);
    real_.verify(path, expected);
}

bool FaultyFileSystem::deleteIfUnchanged(const QString &path, const FileIdentity &identity)
{
    count(Op::Delete, path);
    return real_.deleteIfUnchanged(path, identity);
}

void FaultyFileSystem::deleteFile(const QString &path)
{
    count(Op::Delete, path);
    real_.deleteFile(path);
}

std::unique_ptr<FolderLock> FaultyFileSystem::lockFolder(const QString &folder)
{
    return real_.lockFolder(folder);
}

void FaultyFileSystem::removeLeftovers(const QString &folder)
{
    real_.removeLeftovers(folder);
}

} // namespace pakuro
