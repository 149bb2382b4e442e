#pragma once

// Small helpers shared by the POSIX file services; not part of the
// program's interface.

#include "file_system.h"

#include <QByteArray>
#include <QString>

#include <xxhash.h>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace pakuro::posix {

QByteArray nativePath(const QString &path);

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();
    int release() { return std::exchange(fd_, -1); }
    // Closes and returns the error close() found (write-back on some file
    // systems), or 0.
    int closeChecked();

private:
    int fd_;
};

struct XxhStateDeleter {
    void operator()(XXH3_state_t *state) const { XXH3_freeState(state); }
};

class Hasher {
public:
    Hasher();
    void add(const char *data, size_t size);
    Checksum result() const;

private:
    std::unique_ptr<XXH3_state_t, XxhStateDeleter> state_;
    qint64 size_ = 0;
};

ssize_t readSome(int fd, char *buffer, size_t size);
// Reads fd from where it stands to its end and returns the checksum of
// what it read; fails with path as a read.
Checksum checksumToEnd(int fd, const QString &path);
// Returns 0 or the errno of the failed write.
int writeAll(int fd, const char *data, size_t size);

// ext4, XFS, Btrfs, F2FS, and tmpfs and ramfs (nothing of theirs survives
// a power cut to be lost): file systems that journal every change of
// their own (or write nothing in place), whose inode numbers stay with a
// file and whose change times move with every write.
bool isJournalingFileSystem(unsigned long type);

// The file systems the kernel itself keeps on a disk: ext4, XFS, Btrfs,
// F2FS, FAT, exFAT and NTFS (ntfs3).
bool isKernelDiskFileSystem(unsigned long type);

// statfs()'s type for every file system through FUSE.
inline constexpr unsigned long kFuseMagic = 0x65735546;

// How a file system lets a file be moved onto a name without replacing
// what is there, as far as it is known yet.
enum class ExclusiveMove : unsigned char {
    Unknown,
    Rename,        // an exclusive rename
    Link,          // no exclusive rename; a hard link, then an unlink
    CheckThenMove, // neither (exFAT, FAT): the name is looked at, then taken
};

// Moves from to to without ever replacing what is there. Returns false
// when the name to is taken; fails with toPath on any other error. way
// remembers what the file system offered, so that moves on it do not
// try again what it refused.
bool moveWithoutReplacing(const QByteArray &from, const QByteArray &to, const QString &toPath);
bool moveWithoutReplacing(const QByteArray &from, const QByteArray &to, const QString &toPath, ExclusiveMove &way);

// The type and source of the mount of a device, as /proc/self/mountinfo
// lists them ("fuseblk", "/dev/sdb1"; "fuse.fusefat", "fusefat").
std::optional<std::pair<QByteArray, QByteArray>> mountOfDevice(dev_t device);

// Which file a stat() result describes.
FileIdentity identityOf(const struct stat &info);

// What of an open file's status a check compares.
enum class StatusFields : unsigned char {
    Identity,   // type, size, modification time, inode number
    WithChange, // the same and the inode's change time
};
// fstat() for the fields asked for; the others are left zero. Returns 0 or
// the errno. Through FUSE a full fstat() asks the file system's program
// again as soon as any field went stale: the access time after every
// read, the change time after a rename. Asking for no more than a check
// compares leaves it to what the kernel knows.
int statusOf(int fd, StatusFields fields, struct stat &info);

// The folder part of path ("." for a bare name, "/" for the root).
QString folderOf(const QString &path);

// Opens a folder for flushing, locking or reading.
Fd openFolder(const QString &folder);

} // namespace pakuro::posix
