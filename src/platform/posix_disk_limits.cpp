// What a disk can take: how long a name may be, and how much room is left.

#include "native_name.h"
#include "posix_file_system.h"
#include "posix_io.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>

namespace pakuro {
using namespace posix;

namespace {

// File systems that keep names as UTF-16 and count their length in its
// units, whatever the name's UTF-8 bytes: the FAT family and NTFS, in the
// kernel or through FUSE (which reports "fuseblk" for both exFAT and NTFS).
bool countsUtf16Units(unsigned long type)
{
    switch (type) {
    case 0x4d44:     // vfat, msdos
    case 0x2011BAB0: // exfat
    case 0x7366746e: // ntfs3
    case 0x5346544e: // ntfs (old driver)
    case kFuseMagic: // fuseblk
        return true;
    }
    return false;
}

constexpr qint64 kFatLargestFile = (qint64(1) << 32) - 1;

} // namespace

std::optional<qint64> PosixFileSystem::largestFile(int fd, quint64 device)
{
    {
        std::lock_guard lock(mutex_);
        const auto known = largestFileByDevice_.constFind(device);
        if (known != largestFileByDevice_.constEnd())
            return *known < 0 ? std::nullopt : std::optional<qint64>(*known);
    }
    // FAT keeps a file's size in 32 bits, in the kernel or through FUSE.
    qint64 largest = -1;
    struct statfs fileSystem;
    if (::fstatfs(fd, &fileSystem) == 0) {
        const auto type = static_cast<unsigned long>(fileSystem.f_type);
        if (type == 0x4d44)
            largest = kFatLargestFile;
        else if (type == kFuseMagic) {
            const auto mount = mountOfDevice(dev_t(device));
            if (mount && mount->first == "fuse.fusefat")
                largest = kFatLargestFile;
        }
    }
    std::lock_guard lock(mutex_);
    largestFileByDevice_.insert(device, largest);
    return largest < 0 ? std::nullopt : std::optional<qint64>(largest);
}

NameRule PosixFileSystem::nameRule(const QString &folder)
{
    struct statfs info;
    Fd dir = openFolder(folder);
    if (::fstatfs(dir.get(), &info) != 0 || info.f_namelen <= 0)
        return FileSystem::nameRule(folder);
    return {qsizetype(info.f_namelen), countsUtf16Units(static_cast<unsigned long>(info.f_type))};
}

std::optional<qint64> PosixFileSystem::freeBytes(const QString &folder)
{
    struct statvfs info;
    Fd dir = openFolder(folder);
    // A file system that tells no size at all (fusefat) tells nothing of its room either.
    if (::fstatvfs(dir.get(), &info) != 0 || info.f_blocks == 0)
        return std::nullopt;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace pakuro
