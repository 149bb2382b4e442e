// Starting the reads of the next sources before the copy asks for them.

#include "posix_file_system.h"
#include "posix_io.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace pakuro {
using namespace posix;

namespace {

// Enough of a photo to hold all of it, and of a film for its first reads;
// the kernel's own read-ahead follows the copy from there.
constexpr off_t kReadAheadBytes = off_t(1) << 20;

} // namespace

// Where the kernel keeps the file system on a disk, each small read waits
// for the device. Elsewhere (FUSE, a network) every open is a round trip
// of its own, which the copy's own requests would queue behind.
bool PosixFileSystem::readsAheadIn(const QString &folder)
{
    struct statfs fileSystem;
    return ::statfs(nativePath(folder).constData(), &fileSystem) == 0 &&
           isKernelDiskFileSystem(static_cast<unsigned long>(fileSystem.f_type));
}

qint64 PosixFileSystem::readAhead(const QString &path)
{
    const QByteArray native = nativePath(path);
    // Never opened unless a regular file, as for the copy itself: opening
    // a device can have effects of its own.
    struct stat named;
    if (::lstat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return 0;
    Fd file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    const off_t length = std::min(off_t(named.st_size), kReadAheadBytes);
    if (!file.valid() || ::posix_fadvise(file.get(), 0, length, POSIX_FADV_WILLNEED) != 0)
        return 0;
    return length;
}

} // namespace pakuro
