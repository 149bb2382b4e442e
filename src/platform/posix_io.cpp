/*
 * Small helpers for the POSIX file services: a descriptor owner, an XXH3 hasher that also counts
 * bytes, read and write loops that retry interrupted calls, folder opening that tells a missing
 * path from a non-folder, tables of file-system type numbers, and a move that never replaces an
 * existing name. That move tries an exclusive rename, then a hard link, then a check followed by a
 * rename, and records in the caller's way the first that worked so later moves skip refused calls.
 * The rest reads a mount from /proc/self/mountinfo and turns stat or statx results into file
 * identities.
 */
#include "posix_io.h"

#include "native_name.h"
#include "program_error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pakuro::posix {

QByteArray nativePath(const QString &path)
{
    return encodeName(path);
}

void Fd::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int Fd::closeChecked()
{
    // fd_ becomes -1 whatever close() returned, so a failed close is reported once and never
    // retried by reset() or the destructor.
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

Hasher::Hasher() : state_(XXH3_createState())
{
    XXH3_64bits_reset(state_.get());
}

void Hasher::add(const char *data, size_t size)
{
    XXH3_64bits_update(state_.get(), data, size);
    // The byte count travels with the digest in the Checksum, so two inputs of different length
    // never compare equal; result() reads the state without ending it.
    size_ += qint64(size);
}

Checksum Hasher::result() const
{
    return {XXH3_64bits_digest(state_.get()), size_};
}

ssize_t readSome(int fd, char *buffer, size_t size)
{
    ssize_t got;
    do {
        // Only interrupted reads are retried; the result is 0 at end of file, or -1 with errno set
        // for any other failure.
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

Checksum checksumToEnd(int fd, const QString &path)
{
    constexpr size_t kBufferSize = size_t(1) << 17;
    Hasher hasher;
    std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    for (;;) {
        const ssize_t got = readSome(fd, buffer.get(), kBufferSize);
        if (got < 0)
            throwErrno(errno, path, Access::Read);
        if (got == 0)
            return hasher.result();
        hasher.add(buffer.get(), size_t(got));
    }
}

int writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Short writes are continued: for 100 bytes of which write() takes 60, the next pass
        // writes the remaining 40 from data + 60.
        data += done;
        size -= size_t(done);
    }
    return 0;
}

QString folderOf(const QString &path)
{
    // "a/b/c" gives "a/b", "name" gives "." and "/x" gives "/"; a trailing slash is cut, so "a/"
    // gives "a".
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QStringLiteral(".");
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

Fd openFolder(const QString &folder)
{
    const QByteArray native = nativePath(folder);
    Fd dir(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        // errno is saved before stat(), which may overwrite it.
        const int error = errno;
        struct stat info;
        // ENOTDIR comes both from the path itself and from a middle part that is not a folder;
        // only an existing path that is not a folder is reported as NotAFolder.
        if (error == ENOTDIR && ::stat(native.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            throw ProgramError(err::PathNotFound, folder, Detail::NotAFolder);
        if (error == ENOENT || error == ENOTDIR)
            throw ProgramError(err::PathNotFound, folder);
        throwErrno(error, folder);
    }
    return dir;
}

bool isJournalingFileSystem(unsigned long type)
{
    switch (type) {
    case 0xEF53:     // ext4 and ext3 (ext2, all but gone, has the same number)
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
    case 0x01021994: // tmpfs
    case 0x858458f6: // ramfs
        return true;
    }
    return false;
}

bool isKernelDiskFileSystem(unsigned long type)
{
    switch (type) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
    case 0x4d44:     // vfat, msdos
    case 0x2011BAB0: // exfat (the kernel's)
    case 0x7366746e: // ntfs3
        return true;
    }
    return false;
}

bool moveWithoutReplacing(const QByteArray &from, const QByteArray &to, const QString &toPath)
{
    ExclusiveMove way = ExclusiveMove::Unknown;
    return moveWithoutReplacing(from, to, toPath, way);
}

bool moveWithoutReplacing(const QByteArray &from, const QByteArray &to, const QString &toPath, ExclusiveMove &way)
{
    // way only moves forward, Unknown or Rename to Link to CheckThenMove; a taken name returns
    // false without changing it.
    if (way == ExclusiveMove::Unknown || way == ExclusiveMove::Rename) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            way = ExclusiveMove::Rename;
            return true;
        }
        if (errno == EEXIST)
            return false;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throwErrno(errno, toPath, Access::Write);
        // These errors mean the file system lacks RENAME_NOREPLACE rather than that this move
        // failed.
        way = ExclusiveMove::Link;
    }

    if (way == ExclusiveMove::Link) {
        // The file system has no exclusive rename: a hard link fails on a taken name as well.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return true;
        }
        if (errno == EEXIST)
            return false;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            throwErrno(errno, toPath, Access::Write);
        way = ExclusiveMove::CheckThenMove;
    }

    // Nor hard links (exFAT and FAT, through the kernel or FUSE): check,
    // then move. The transfer holds the folder's lock, so no other transfer
    // can take the name in between; another program that creates the name
    // in the instant between the check and the move loses its file. No
    // call of such a file system closes that window.
    struct stat existing;
    // lstat() so that even a dangling symbolic link at the name counts as taken.
    if (::lstat(to.constData(), &existing) == 0)
        return false;
    if (::rename(from.constData(), to.constData()) != 0)
        throwErrno(errno, toPath, Access::Write);
    return true;
}

std::optional<std::pair<QByteArray, QByteArray>> mountOfDevice(dev_t device)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The third field of a mountinfo line is the device as major:minor, such as "8:17"; the
    // file-system type and the mount source follow the lone "-" field.
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        // The check on separator + 2 keeps both fields after "-" within the line.
        if (fields.size() < 3 || fields[2] != wanted || separator < 0 || separator + 2 >= fields.size())
            continue;
        return std::make_pair(fields[separator + 1], fields[separator + 2]);
    }
    return std::nullopt;
}

FileIdentity identityOf(const struct stat &info)
{
    const auto nanoseconds = [](const struct timespec &time) {
        // For 2 s and 5 ns this gives 2000000005.
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

int statusOf(int fd, StatusFields fields, struct stat &info)
{
    unsigned int mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME;
    if (fields == StatusFields::WithChange)
        mask |= STATX_CTIME;
    struct statx status;
    // An empty path with AT_EMPTY_PATH makes statx() describe fd itself.
    if (::statx(fd, "", AT_EMPTY_PATH, mask, &status) != 0) {
        if (errno != ENOSYS)
            return errno;
        // fstat() fills every field, more than asked.
        return ::fstat(fd, &info) == 0 ? 0 : errno; // a kernel before statx()
    }
    // Zeroing leaves every field not copied below at zero, the change time included when Identity
    // is asked for.
    info = {};
    info.st_dev = makedev(status.stx_dev_major, status.stx_dev_minor);
    info.st_ino = status.stx_ino;
    info.st_mode = status.stx_mode;
    info.st_size = off_t(status.stx_size);
    info.st_mtim = {status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec};
    if (fields == StatusFields::WithChange)
        info.st_ctim = {status.stx_ctime.tv_sec, status.stx_ctime.tv_nsec};
    return 0;
}

} // namespace pakuro::posix
