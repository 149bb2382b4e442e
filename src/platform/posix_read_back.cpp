#include "posix_read_back.h"

#include "posix_io.h"
#include "program_error.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace pakuro::posix {
namespace {

// Direct reads need a buffer, a length and an offset aligned to the
// device's block; a page covers every block size in common use.
constexpr size_t kAlignment = 4096;
// Larger files are read in pieces of this size.
constexpr size_t kLargestRead = size_t(4) << 20;
// Below this, dropping the pages again after reading costs more than it saves.
constexpr qint64 kDropAfterwards = qint64(1) << 20;

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

// One aligned buffer per checking thread, grown to the largest read it met.
char *alignedBuffer(size_t size)
{
    thread_local std::unique_ptr<char, FreeDeleter> buffer;
    thread_local size_t capacity = 0;
    if (size > capacity) {
        buffer.reset(static_cast<char *>(std::aligned_alloc(kAlignment, size)));
        capacity = buffer ? size : 0;
        if (!buffer)
            throw std::bad_alloc();
    }
    return buffer.get();
}

size_t readLength(qint64 expectedSize)
{
    const size_t wanted = size_t(std::max<qint64>(expectedSize, 1));
    const size_t rounded = (wanted + kAlignment - 1) / kAlignment * kAlignment;
    return std::min(rounded, kLargestRead);
}

} // namespace

void dropFuseDeviceCache(const QString &path)
{
    const QByteArray native = nativePath(path);
    struct statfs fileSystem;
    struct stat file;
    if (::statfs(native.constData(), &fileSystem) != 0 || static_cast<unsigned long>(fileSystem.f_type) != kFuseMagic)
        return;
    if (::stat(native.constData(), &file) != 0)
        throwErrno(errno, path, Access::Read);
    // exFAT and NTFS through FUSE ("fuseblk") read their block device
    // through its page cache, where what was written stays whether or not
    // it reached the device.
    const auto mount = mountOfDevice(file.st_dev);
    if (!mount || mount->first != "fuseblk" || !mount->second.startsWith("/dev/"))
        throw ProgramError(err::DeviceIO, path, Detail::CannotReadBack);
    Fd device(::open(mount->second.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!device.valid() || ::posix_fadvise(device.get(), 0, 0, POSIX_FADV_DONTNEED) != 0)
        throw ProgramError(err::DeviceIO, path, Detail::CannotReadBack);
}

std::optional<Checksum> readUncached(const QString &path, qint64 expectedSize)
{
    Fd in(::open(nativePath(path).constData(), O_RDONLY | O_DIRECT | O_CLOEXEC));
    if (!in.valid()) {
        if (errno == EINVAL)
            return std::nullopt;
        throwErrno(errno, path, Access::Read);
    }
    const size_t length = readLength(expectedSize);
    char *buffer = alignedBuffer(length);
    Hasher hasher;
    for (;;) {
        const ssize_t got = readSome(in.get(), buffer, length);
        if (got < 0) {
            // A piece that left the offset unaligned, or a device with
            // larger blocks: read it the other way.
            if (errno == EINVAL)
                return std::nullopt;
            throwErrno(errno, path, Access::Read);
        }
        if (got == 0)
            return hasher.result();
        hasher.add(buffer, size_t(got));
    }
}

Checksum readAfterDroppingCache(const QString &path, qint64 expectedSize)
{
    Fd in(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        throwErrno(errno, path, Access::Read);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_DONTNEED);
    const Checksum found = checksumToEnd(in.get(), path);
    // What was read back is not kept: a large card would push out the
    // pages of everything else.
    if (expectedSize >= kDropAfterwards)
        ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_DONTNEED);
    return found;
}

} // namespace pakuro::posix
