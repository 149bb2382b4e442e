#include "posix_file_system.h"

#include "native_name.h"
#include "posix_io.h"
#include "posix_read_back.h"
#include "posix_staged_copy.h"
#include "program_error.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace pakuro {
using namespace posix;

namespace {

constexpr size_t kCopyBufferSize = 1 << 17;
// Below this, advice on how a file will be read costs more than it saves.
constexpr qint64 kAdviceWorthwhile = qint64(1) << 20;

// File systems whose syncfs() is known to write everything to the device.
bool syncfsReachesDevice(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x01021994: // tmpfs: nothing survives a power cut anyway
    case 0x858458f6: // ramfs
        return true;
    }
    return isKernelDiskFileSystem(static_cast<unsigned long>(type));
}

// Once per process: a write past the file size limit becomes a clear
// error instead of a signal that kills the program without a word, and
// a batch of copies awaiting their names may hold many descriptors.
void prepareProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit files;
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
    });
}

// Whether the link source leads out of its folder (to /etc/shadow, say):
// such a link is never followed, its target is not one of the card's photos.
bool linkLeadsOutside(const QString &source)
{
    const QByteArray native = nativePath(source);
    const std::unique_ptr<char, decltype(&std::free)> target(::realpath(native.constData(), nullptr), &std::free);
    const std::unique_ptr<char, decltype(&std::free)> folder(
        ::realpath(nativePath(folderOf(source)).constData(), nullptr), &std::free);
    if (!target || !folder)
        return true;
    const QByteArray inside = QByteArray(folder.get()) + '/';
    return !QByteArray(target.get()).startsWith(inside);
}

struct CopyFailure {
    int error = 0;
    bool atTarget = false;
};

CopyFailure copyThroughBuffer(int in, int out, Hasher *hasher, qint64 *bytes)
{
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const ssize_t got = readSome(in, buffer.get(), kCopyBufferSize);
        if (got < 0)
            return {errno, false};
        if (got == 0)
            return {};
        if (const int error = writeAll(out, buffer.get(), size_t(got)))
            return {error, true};
        if (hasher)
            hasher->add(buffer.get(), size_t(got));
        *bytes += got;
    }
}

class FolderLockFd : public FolderLock {
public:
    explicit FolderLockFd(Fd fd) : fd_(std::move(fd)) {}

private:
    Fd fd_; // closing it releases the lock
};

} // namespace

PosixFileSystem::PosixFileSystem()
{
    prepareProcess();
}

std::vector<FolderEntry> PosixFileSystem::readFolder(const QString &folder)
{
    // An empty folder text names no folder (it is not the current one).
    if (folder.isEmpty())
        throw ProgramError(err::PathNotFound, folder);
    Fd dirFd = openFolder(folder);
    DIR *dir = ::fdopendir(dirFd.get());
    if (!dir)
        throwErrno(errno, folder, Access::Read);
    const int fd = dirFd.release(); // closedir() closes it
    std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);

    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent *item = ::readdir(dir)) {
        const char *name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        FolderEntry entry{decodeName(QByteArray(name)), EntryKind::System};
        unsigned char type = item->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(fd, name, &info, 0) == 0)
                type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
            else
                type = DT_UNKNOWN;
        }
        if (type == DT_REG)
            entry.kind = EntryKind::File;
        else if (type == DT_DIR)
            entry.kind = EntryKind::Folder;
        entries.push_back(std::move(entry));
        errno = 0;
    }
    if (errno != 0)
        throwErrno(errno, folder, Access::Read);
    return entries;
}

void PosixFileSystem::makeFolder(const QString &path)
{
    if (::mkdir(nativePath(path).constData(), 0777) != 0)
        throwErrno(errno == ENOENT ? ENOTDIR : errno, path, Access::Write);
}

std::optional<FileIdentity> PosixFileSystem::identify(const QString &path)
{
    struct stat info;
    if (::stat(nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::unique_ptr<StagedCopy> PosixFileSystem::stageCopy(const QString &source, const QString &targetFolder,
                                                       Checksumming checksumming)
{
    const QByteArray nativeSource = nativePath(source);
    // Not even opened unless it is a regular file: opening a device can
    // have effects of its own, and a FIFO would wait for a writer.
    struct stat before;
    if (::lstat(nativeSource.constData(), &before) != 0)
        throwErrno(errno, source, Access::Read);
    if (S_ISLNK(before.st_mode)) {
        if (linkLeadsOutside(source))
            return nullptr;
        if (::stat(nativeSource.constData(), &before) != 0)
            throwErrno(errno, source, Access::Read);
    }
    if (!S_ISREG(before.st_mode))
        return nullptr;
    Fd in(::open(nativeSource.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!in.valid())
        throwErrno(errno, source, Access::Read);
    struct stat opened;
    if (::fstat(in.get(), &opened) != 0)
        throwErrno(errno, source, Access::Read);
    if (!S_ISREG(opened.st_mode))
        return nullptr;
    if (opened.st_size >= kAdviceWorthwhile)
        ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // A copy is never readable by more people than its source, as cp makes
    // it; we keep reading and writing it ourselves, to check and name it.
    auto copy = std::make_unique<PosixStagedCopy>(targetFolder, (opened.st_mode & 0777) | 0600);
    struct stat target;
    if (::fstat(copy->fd(), &target) != 0)
        throwErrno(errno, targetFolder, Access::Write);
    if (const std::optional<qint64> largest = largestFile(copy->fd(), quint64(target.st_dev));
        largest && opened.st_size > *largest)
        throw ProgramError(err::PathFileAccess, source, Detail::FileTooLarge).withValues(*largest);
    CopyFailure failure;
    if (checksumming == Checksumming::Take) {
        Hasher hasher;
        failure = copyThroughBuffer(in.get(), copy->fd(), &hasher, &copy->bytes);
        copy->checksum = hasher.result();
    } else {
        if (kernelCopyWorks(quint64(opened.st_dev), quint64(target.st_dev))) {
            for (;;) {
                const ssize_t done = ::copy_file_range(in.get(), nullptr, copy->fd(), nullptr, size_t(1) << 30, 0);
                if (done > 0) {
                    copy->bytes += done;
                    continue;
                }
                if (done == 0)
                    break;
                if (errno == EINTR)
                    continue;
                if (copy->bytes == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                    noteKernelCopyRefused(quint64(opened.st_dev), quint64(target.st_dev));
                    failure = copyThroughBuffer(in.get(), copy->fd(), nullptr, &copy->bytes);
                    break;
                }
                failure = {errno, errno == ENOSPC || errno == EDQUOT || errno == EFBIG};
                break;
            }
        } else {
            failure = copyThroughBuffer(in.get(), copy->fd(), nullptr, &copy->bytes);
        }
    }
    if (failure.error) {
        if (failure.atTarget)
            throwErrno(failure.error, targetFolder, Access::Write);
        throwErrno(failure.error, source, Access::Read);
    }

    // Keep the picture's time stamps, as a copy on the camera owner's
    // other systems does.
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    ::futimens(copy->fd(), times);
    if (flushesPerFile(copy->fd(), quint64(target.st_dev)) && ::fdatasync(copy->fd()) != 0)
        throwErrno(errno, targetFolder, Access::Write);
    copy->finishWriting();

    copy->source = identityOf(opened);
    if (checksumming == Checksumming::Skip)
        return copy; // never deleted: which file it is is all that counts
    // The source as it is now that it has been read; the bytes read stand
    // for its size, so a source that grew meanwhile does not match.
    struct stat after;
    if (const int error = statusOf(in.get(), StatusFields::WithChange, after))
        throwErrno(error, source, Access::Read);
    copy->source = identityOf(after);
    if (after.st_size != copy->bytes || after.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != opened.st_mtim.tv_nsec)
        copy->source.size = -1; // changed while it was read: never deleted
    return copy;
}

size_t PosixFileSystem::copiesStagedAtOnce() const
{
    // Half the descriptors the process may open (the limit raised as far
    // as it goes) once the rest of the program has its share, so that a
    // low limit makes batches smaller, not failed.
    constexpr size_t kKeptForTheRest = 24;
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return FileSystem::copiesStagedAtOnce();
    const size_t limit = size_t(files.rlim_cur);
    const size_t spare = limit > kKeptForTheRest ? (limit - kKeptForTheRest) / 2 : 0;
    return std::clamp<size_t>(spare, 1, FileSystem::copiesStagedAtOnce());
}

void PosixFileSystem::flush(const QString &folder)
{
    Fd dir = openFolder(folder);
    // Copies on a file system flushed per file were flushed as they were written.
    if (flushesPerFile(dir.get()))
        return;
    if (::syncfs(dir.get()) != 0)
        throwErrno(errno, folder, Access::Write);
}

NameOutcome PosixFileSystem::name(StagedCopy &copy, const QString &target, ReplaceMode mode)
{
    if (mode == ReplaceMode::Replace) {
        struct stat existing;
        if (::stat(nativePath(target).constData(), &existing) == 0) {
            if (S_ISDIR(existing.st_mode))
                return NameOutcome::TargetIsFolder;
            if (identityOf(existing).sameFileAs(copy.source))
                return NameOutcome::SameFile;
        }
    }
    const NameOutcome outcome = static_cast<posix::PosixStagedCopy &>(copy).nameAs(target, mode);
    if (outcome == NameOutcome::Named) {
        std::lock_guard lock(mutex_);
        lastNamedIn_.insert(QDir::cleanPath(folderOf(target)), target);
    }
    return outcome;
}

void PosixFileSystem::flushFolder(const QString &folder)
{
    Fd dir = openFolder(folder);
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        throwErrno(errno, folder, Access::Write);
    if (!flushesPerFile(dir.get()))
        return;
    // Some FUSE file systems pass on no folder flush, but write every
    // pending name along with a file's flush.
    QString lastNamed;
    {
        std::lock_guard lock(mutex_);
        lastNamed = lastNamedIn_.take(QDir::cleanPath(folder));
    }
    if (lastNamed.isEmpty())
        return;
    Fd file(::open(nativePath(lastNamed).constData(), O_RDONLY | O_CLOEXEC));
    if (file.valid() && ::fsync(file.get()) != 0)
        throwErrno(errno, lastNamed, Access::Write);
}

bool PosixFileSystem::namesAreJournaled(const QString &folder)
{
    // Not known is not journaled: the sources wait for every check.
    struct statfs fileSystem;
    return ::statfs(nativePath(folder).constData(), &fileSystem) == 0 &&
           isJournalingFileSystem(static_cast<unsigned long>(fileSystem.f_type));
}

void PosixFileSystem::verify(const QString &path, const Checksum &expected)
{
    // The copy is read straight from the device where the file system
    // allows it: one read per file, no advice, and nothing of what we
    // wrote into memory can stand in for what reached the disk.
    dropFuseDeviceCache(path);
    std::optional<Checksum> found = readUncached(path, expected.size);
    if (!found)
        found = readAfterDroppingCache(path, expected.size);
    if (!(*found == expected))
        throw ProgramError(err::DeviceIO, path, Detail::CopyDiffers);
}

std::unique_ptr<FolderLock> PosixFileSystem::lockFolder(const QString &folder)
{
    Fd dir = openFolder(folder);
    if (::flock(dir.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw ProgramError(err::PathFileAccess, folder, Detail::FolderBusy);
        // A file system without locks: nothing better can be done.
        if (errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP)
            throwErrno(errno, folder);
    }
    return std::make_unique<FolderLockFd>(std::move(dir));
}

void PosixFileSystem::removeLeftovers(const QString &folder)
{
    for (const FolderEntry &entry : readFolder(folder)) {
        if (entry.kind == EntryKind::File && isLeftoverName(entry.name))
            ::unlink(nativePath(folder + QLatin1Char('/') + entry.name).constData());
    }
}

bool PosixFileSystem::flushesPerFile(const QString &folder)
{
    return flushesPerFile(openFolder(folder).get());
}

bool PosixFileSystem::flushesPerFile(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return true;
    return flushesPerFile(fd, quint64(info.st_dev));
}

bool PosixFileSystem::flushesPerFile(int fd, quint64 device)
{
    {
        std::lock_guard lock(mutex_);
        const auto known = perFileByDevice_.constFind(device);
        if (known != perFileByDevice_.constEnd())
            return *known;
    }
    struct statfs fileSystem;
    const bool perFile = ::fstatfs(fd, &fileSystem) != 0 || !syncfsReachesDevice(fileSystem.f_type);
    std::lock_guard lock(mutex_);
    perFileByDevice_.insert(device, perFile);
    return perFile;
}

bool PosixFileSystem::kernelCopyWorks(quint64 sourceDevice, quint64 targetDevice)
{
    std::lock_guard lock(mutex_);
    return !kernelCopyRefused_.contains({sourceDevice, targetDevice});
}

void PosixFileSystem::noteKernelCopyRefused(quint64 sourceDevice, quint64 targetDevice)
{
    std::lock_guard lock(mutex_);
    kernelCopyRefused_.insert({sourceDevice, targetDevice});
}

} // namespace pakuro
