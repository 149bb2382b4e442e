#include "faulty_file_system.h"

#include "platform_error.h"

namespace pakuro {

void FaultyFileSystem::failCall(Op op, int k, int errorNumber)
{
    fault_ = Fault{op, k, errorNumber};
}

void FaultyFileSystem::count(Op op, const QString &path)
{
    const int n = ++counts_[int(op)];
    if (fault_ && fault_->op == op && fault_->k == n)
        throw PlatformError(fault_->number, path);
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

CopyResult FaultyFileSystem::copyFile(const QString &source, const QString &target, ReplaceMode mode,
                                      Checksumming checksumming)
{
    count(Op::CopyFile, target);
    if (beforeCopy)
        beforeCopy(target);
    return real_.copyFile(source, target, mode, checksumming);
}

void FaultyFileSystem::flush(const QString &folder)
{
    count(Op::Flush, folder);
    real_.flush(folder);
}

void FaultyFileSystem::verify(const QString &path, const Checksum &expected)
{
    count(Op::Verify, path);
    real_.verify(path, expected);
}

void FaultyFileSystem::deleteFile(const QString &path)
{
    count(Op::DeleteFile, path);
    real_.deleteFile(path);
}

} // namespace pakuro
