#include "posix_file_system.h"

#include "platform_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xxhash.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {
namespace {

constexpr size_t kCopyBufferSize = 1 << 17;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd &operator=(Fd &&other) noexcept
    {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes and reports the error close() found (write-back on some file systems).
    int closeChecked()
    {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

struct XxhStateDeleter {
    void operator()(XXH3_state_t *state) const { XXH3_freeState(state); }
};

class Hasher {
public:
    Hasher() : state_(XXH3_createState())
    {
        XXH3_64bits_reset(state_.get());
    }
    void add(const char *data, size_t size)
    {
        XXH3_64bits_update(state_.get(), data, size);
        size_ += qint64(size);
    }
    Checksum result() const { return {XXH3_64bits_digest(state_.get()), size_}; }

private:
    std::unique_ptr<XXH3_state_t, XxhStateDeleter> state_;
    qint64 size_ = 0;
};

ssize_t readSome(int fd, char *buffer, size_t size)
{
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Returns 0 or the errno of the failed write.
int writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += done;
        size -= size_t(done);
    }
    return 0;
}

QString folderOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QStringLiteral(".");
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

// Moves temporary to target without ever replacing what is there.
// Returns false when the target name is taken.
bool moveWithoutReplacing(const QByteArray &temporary, const QByteArray &target, const QString &targetPath)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throwErrno(errno, targetPath);

    // The file system has no exclusive rename: a hard link fails on a taken name as well.
    if (::link(temporary.constData(), target.constData()) == 0) {
        ::unlink(temporary.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        throwErrno(errno, targetPath);

    // Nor hard links (FAT): check and move, the best this file system allows.
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0)
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0)
        throwErrno(errno, targetPath);
    return true;
}

// A hidden, not yet used name in folder; the file is created exclusively.
int createNamedTemporary(const QString &folder, QString *temporaryPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.pakuro-%1.part")
                                                .arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                     QLatin1Char('0'));
        const int fd = ::open(nativePath(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *temporaryPath = candidate;
            return fd;
        }
        if (errno == ENOENT)
            throw PlatformError(err::PathNotFound, folder);
        if (errno != EEXIST)
            throwErrno(errno, folder);
    }
    throwErrno(EEXIST, folder);
}

// Where a copy is written before it gets its final name. Where the file
// system allows, a file without a name that no listing ever shows (and
// that vanishes by itself if the program dies); otherwise a hidden one.
class TemporaryFile {
public:
    TemporaryFile(const QString &folder, bool unnamedAllowed)
    {
        if (unnamedAllowed) {
            const int fd = ::open(nativePath(folder).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = Fd(fd);
                return;
            }
            if (errno == ENOENT || errno == ENOTDIR)
                throw PlatformError(err::PathNotFound, folder);
            if (errno == ENOSPC || errno == EDQUOT || errno == EACCES || errno == EROFS)
                throwErrno(errno, folder);
            // Not supported here: fall back to a named file.
        }
        fd_ = Fd(createNamedTemporary(folder, &path_));
    }
    ~TemporaryFile()
    {
        if (!path_.isEmpty())
            ::unlink(nativePath(path_).constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return fd_.get(); }

    [[noreturn]] void discardAndThrow(int error, const QString &path)
    {
        fd_.reset();
        throwErrno(error, path);
    }

    // Gives the copy its final name. Returns false when NoReplace finds the
    // name taken (nothing is written then).
    bool moveTo(const QByteArray &target, const QString &targetPath, ReplaceMode mode)
    {
        if (path_.isEmpty())
            return linkUnnamed(target, targetPath);
        if (const int error = fd_.closeChecked())
            throwErrno(error, targetPath);
        const QByteArray temporary = nativePath(path_);
        if (mode == ReplaceMode::Replace) {
            if (::rename(temporary.constData(), target.constData()) != 0)
                throwErrno(errno, targetPath);
        } else if (!moveWithoutReplacing(temporary, target, targetPath)) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    bool linkUnnamed(const QByteArray &target, const QString &targetPath)
    {
        // linkat() never replaces: a taken name fails with EEXIST.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                return false;
            throwErrno(errno, targetPath);
        }
        if (const int error = fd_.closeChecked()) {
            ::unlink(target.constData());
            throwErrno(error, targetPath);
        }
        return true;
    }

    Fd fd_;
    QString path_;
};

struct CopyFailure {
    int error = 0;
    bool atTarget = false;
};

CopyFailure copyThroughBuffer(int in, int out, Hasher *hasher)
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
    }
}

// Copies the bytes of in to out; with a checksum they pass through the
// program, otherwise the kernel copies them where it can.
CopyFailure copyContent(int in, int out, Checksumming checksumming, Checksum *checksum)
{
    if (checksumming == Checksumming::Take) {
        Hasher hasher;
        const CopyFailure failure = copyThroughBuffer(in, out, &hasher);
        *checksum = hasher.result();
        return failure;
    }
    bool copiedAny = false;
    for (;;) {
        const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (done > 0) {
            copiedAny = true;
            continue;
        }
        if (done == 0)
            return {};
        if (errno == EINTR)
            continue;
        if (!copiedAny && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            return copyThroughBuffer(in, out, nullptr);
        const int error = errno;
        return {error, error == ENOSPC || error == EDQUOT || error == EFBIG};
    }
}

bool sameFile(const struct stat &a, const QByteArray &otherPath)
{
    struct stat other;
    return ::stat(otherPath.constData(), &other) == 0 && other.st_dev == a.st_dev && other.st_ino == a.st_ino;
}

} // namespace

std::vector<FolderEntry> PosixFileSystem::readFolder(const QString &folder)
{
    // An empty folder text names no folder (it is not the current one).
    if (folder.isEmpty())
        throw PlatformError(err::PathNotFound, folder);
    const QByteArray native = nativePath(folder);
    int dirFd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw PlatformError(err::PathNotFound, folder);
        throwErrno(errno, folder);
    }
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        const int error = errno;
        ::close(dirFd);
        throwErrno(error, folder);
    }
    std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);

    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent *item = ::readdir(dir)) {
        const char *name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        FolderEntry entry{QFile::decodeName(name), EntryKind::System};
        unsigned char type = item->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(dirFd, name, &info, 0) == 0)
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
        throwErrno(errno, folder);
    return entries;
}

void PosixFileSystem::makeFolder(const QString &path)
{
    if (::mkdir(nativePath(path).constData(), 0777) != 0)
        throwErrno(errno == ENOENT ? ENOTDIR : errno, path);
}

CopyResult PosixFileSystem::copyFile(const QString &source, const QString &target, ReplaceMode mode,
                                     Checksumming checksumming)
{
    const QByteArray nativeSource = nativePath(source);
    const QByteArray nativeTarget = nativePath(target);

    Fd in(::open(nativeSource.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        throwErrno(errno, source);
    struct stat sourceInfo;
    if (::fstat(in.get(), &sourceInfo) != 0)
        throwErrno(errno, source);
    if (!S_ISREG(sourceInfo.st_mode))
        throw PlatformError(err::FileNotFound, source);
    // Only a replacing copy can reach an existing file, the source among them.
    if (mode == ReplaceMode::Replace && sameFile(sourceInfo, nativeTarget))
        return {CopyOutcome::SameFile, {}};
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    TemporaryFile out(folderOf(target), mode == ReplaceMode::NoReplace);
    Checksum checksum;
    if (const CopyFailure failure = copyContent(in.get(), out.fd(), checksumming, &checksum); failure.error)
        out.discardAndThrow(failure.error, failure.atTarget ? target : source);
    // Keep the picture's time stamps, as a copy on the camera owner's
    // other systems does.
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ::futimens(out.fd(), times);

    if (!out.moveTo(nativeTarget, target, mode))
        return {CopyOutcome::TargetExists, {}};
    return {CopyOutcome::Copied, checksum};
}

void PosixFileSystem::flush(const QString &folder)
{
    Fd dir(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        throwErrno(errno, folder);
    if (::syncfs(dir.get()) != 0)
        throwErrno(errno, folder);
}

void PosixFileSystem::verify(const QString &path, const Checksum &expected)
{
    Fd in(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        throwErrno(errno, path);
    // The pages are clean after flush(); dropping them makes the read below
    // come from the disk rather than from what we wrote into memory.
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    Hasher hasher;
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const ssize_t got = readSome(in.get(), buffer.get(), kCopyBufferSize);
        if (got < 0)
            throwErrno(errno, path);
        if (got == 0)
            break;
        hasher.add(buffer.get(), size_t(got));
    }
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (!(hasher.result() == expected))
        throw PlatformError(err::DeviceIO, path,
                            QStringLiteral("コピーしたファイルの内容が元のファイルと一致しません。元のファイルは削除していません。"));
}

void PosixFileSystem::deleteFile(const QString &path)
{
    if (::unlink(nativePath(path).constData()) != 0)
        throwErrno(errno, path);
}

} // namespace pakuro
