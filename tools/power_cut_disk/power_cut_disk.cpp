// power-cut-disk: a disk for power-cut tests that remembers every write but
// keeps only what was flushed.
//
//   power-cut-disk BACKING MOUNTPOINT
//
// Mounts a FUSE file system with two files:
//   disk     the disk image. Writes are held in memory; an fsync of this
//            file (what the loop driver sends for a block-layer flush)
//            commits them to BACKING. Put a loop device on it.
//   control  write one command to it, read the counters from it.
//
// Commands:
//   reset             counts writes and flushes from zero again
//   victim PID        the process killed (SIGKILL) at the moment of the cut
//   cut               cuts the power now
//   cut-at-write N    the N-th write is not made: the power goes first
//   cut-at-flush N    the N-th flush does not complete: the power goes during it
//   cut-after-flush N the N-th flush completes, then the power goes
//   forget-from N     from now on, writes at byte N and beyond are taken and
//                     never kept, as by a stick that fakes its capacity
//                     (forget-from 0: a disk that keeps nothing)
//
// A cut drops every write that no flush committed, kills the victim and
// fails every later read, write or flush with EIO: BACKING then holds
// what a disk would hold after the power came back.
//
// Runs in the foreground and single-threaded, so requests are handled in
// the order they arrive and a cut falls exactly between two of them.

#define FUSE_USE_VERSION 31

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr off_t kBlockSize = 4096;
constexpr char kDiskPath[] = "/disk";
constexpr char kControlPath[] = "/control";

enum class Trigger { None, AtWrite, AtFlush, AfterFlush };

struct Disk {
    int backing = -1;
    off_t size = 0;
    // Written but not yet flushed, by block number.
    std::map<off_t, std::vector<char>> unflushed;
    long writes = 0;
    long flushes = 0;
    bool cut = false;
    pid_t victim = 0;
    Trigger trigger = Trigger::None;
    long triggerAt = 0;
    off_t forgetFrom = -1; // writes from this byte on are dropped; -1: none
};

Disk disk;

void cutPower()
{
    if (disk.cut)
        return;
    disk.cut = true;
    disk.unflushed.clear();
    if (disk.victim > 0)
        ::kill(disk.victim, SIGKILL);
}

// One block as the disk holds it now: unflushed writes over the backing image.
void readBlock(off_t block, char *out)
{
    if (auto found = disk.unflushed.find(block); found != disk.unflushed.end()) {
        std::memcpy(out, found->second.data(), kBlockSize);
        return;
    }
    std::memset(out, 0, kBlockSize);
    off_t done = 0;
    while (done < kBlockSize) {
        const ssize_t got = ::pread(disk.backing, out + done, size_t(kBlockSize - done), block * kBlockSize + done);
        if (got <= 0)
            break;
        done += got;
    }
}

int commit()
{
    for (const auto &[block, bytes] : disk.unflushed) {
        off_t done = 0;
        while (done < kBlockSize) {
            const ssize_t put =
                ::pwrite(disk.backing, bytes.data() + done, size_t(kBlockSize - done), block * kBlockSize + done);
            if (put < 0)
                return -errno;
            done += put;
        }
    }
    disk.unflushed.clear();
    return 0;
}

std::string status()
{
    char text[128];
    std::snprintf(text, sizeof text, "writes %ld\nflushes %ld\ncut %d\n", disk.writes, disk.flushes, disk.cut ? 1 : 0);
    return text;
}

int runCommand(const std::string &line)
{
    char word[32] = {};
    long number = 0;
    const int fields = std::sscanf(line.c_str(), "%31s %ld", word, &number);
    const std::string command = fields >= 1 ? word : "";
    if (command == "reset" && fields == 1) {
        disk.writes = 0;
        disk.flushes = 0;
    } else if (command == "victim" && fields == 2) {
        disk.victim = pid_t(number);
    } else if (command == "forget-from" && fields == 2 && number >= 0) {
        disk.forgetFrom = off_t(number);
    } else if (command == "cut" && fields == 1) {
        cutPower();
    } else if (fields == 2 && number > 0 &&
               (command == "cut-at-write" || command == "cut-at-flush" || command == "cut-after-flush")) {
        disk.trigger = command == "cut-at-write"   ? Trigger::AtWrite
                       : command == "cut-at-flush" ? Trigger::AtFlush
                                                   : Trigger::AfterFlush;
        disk.triggerAt = number;
    } else {
        return -EINVAL;
    }
    return 0;
}

int opGetattr(const char *path, struct stat *info, fuse_file_info *)
{
    std::memset(info, 0, sizeof *info);
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | 0755;
        info->st_nlink = 2;
    } else if (std::strcmp(path, kDiskPath) == 0) {
        info->st_mode = S_IFREG | 0600;
        info->st_nlink = 1;
        info->st_size = disk.size;
    } else if (std::strcmp(path, kControlPath) == 0) {
        info->st_mode = S_IFREG | 0600;
        info->st_nlink = 1;
    } else {
        return -ENOENT;
    }
    return 0;
}

int opReaddir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const char *name : {".", "..", kDiskPath + 1, kControlPath + 1})
        fill(buffer, name, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int opOpen(const char *path, fuse_file_info *file)
{
    if (std::strcmp(path, kDiskPath) != 0 && std::strcmp(path, kControlPath) != 0)
        return -ENOENT;
    // No page cache of the kernel between the loop device and this disk:
    // every read and write reaches this program.
    file->direct_io = 1;
    return 0;
}

int opTruncate(const char *path, off_t size, fuse_file_info *)
{
    if (std::strcmp(path, kControlPath) == 0)
        return 0;
    return std::strcmp(path, kDiskPath) == 0 && size == disk.size ? 0 : -EPERM;
}

int opRead(const char *path, char *out, size_t size, off_t offset, fuse_file_info *)
{
    if (std::strcmp(path, kControlPath) == 0) {
        const std::string text = status();
        if (offset >= off_t(text.size()))
            return 0;
        const size_t count = std::min(size, text.size() - size_t(offset));
        std::memcpy(out, text.data() + offset, count);
        return int(count);
    }
    if (disk.cut)
        return -EIO;
    if (offset >= disk.size)
        return 0;
    size = size_t(std::min<off_t>(off_t(size), disk.size - offset));
    std::vector<char> block(kBlockSize);
    size_t done = 0;
    while (done < size) {
        const off_t position = offset + off_t(done);
        const off_t within = position % kBlockSize;
        const size_t count = std::min(size - done, size_t(kBlockSize - within));
        readBlock(position / kBlockSize, block.data());
        std::memcpy(out + done, block.data() + within, count);
        done += count;
    }
    return int(size);
}

int opWrite(const char *path, const char *data, size_t size, off_t offset, fuse_file_info *)
{
    if (std::strcmp(path, kControlPath) == 0) {
        const int result = runCommand(std::string(data, size));
        return result < 0 ? result : int(size);
    }
    if (disk.cut)
        return -EIO;
    ++disk.writes;
    if (disk.trigger == Trigger::AtWrite && disk.writes == disk.triggerAt) {
        cutPower();
        return -EIO;
    }
    if (offset + off_t(size) > disk.size)
        return -ENOSPC;
    size_t done = 0;
    while (done < size) {
        const off_t position = offset + off_t(done);
        const off_t block = position / kBlockSize;
        const off_t within = position % kBlockSize;
        const size_t count = std::min(size - done, size_t(kBlockSize - within));
        if (disk.forgetFrom >= 0 && position >= disk.forgetFrom) {
            done += count;
            continue;
        }
        auto found = disk.unflushed.find(block);
        if (found == disk.unflushed.end()) {
            std::vector<char> bytes(kBlockSize);
            readBlock(block, bytes.data());
            found = disk.unflushed.emplace(block, std::move(bytes)).first;
        }
        std::memcpy(found->second.data() + within, data + done, count);
        done += count;
    }
    return int(size);
}

int opFsync(const char *path, int, fuse_file_info *)
{
    if (std::strcmp(path, kDiskPath) != 0)
        return 0;
    if (disk.cut)
        return -EIO;
    ++disk.flushes;
    const bool triggered = disk.flushes == disk.triggerAt;
    if (triggered && disk.trigger == Trigger::AtFlush) {
        cutPower();
        return -EIO;
    }
    if (const int failure = commit())
        return failure;
    if (triggered && disk.trigger == Trigger::AfterFlush) {
        cutPower();
        return -EIO;
    }
    return 0;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: power-cut-disk BACKING MOUNTPOINT\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        usage();
    disk.backing = ::open(argv[1], O_RDWR | O_CLOEXEC);
    struct stat info;
    if (disk.backing < 0 || ::fstat(disk.backing, &info) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    disk.size = info.st_size / kBlockSize * kBlockSize;

    fuse_operations operations = {};
    operations.getattr = opGetattr;
    operations.readdir = opReaddir;
    operations.open = opOpen;
    operations.truncate = opTruncate;
    operations.read = opRead;
    operations.write = opWrite;
    operations.fsync = opFsync;

    // Foreground, one thread, the kernel's own permission checks.
    char program[] = "power-cut-disk";
    char foreground[] = "-f";
    char singleThread[] = "-s";
    char option[] = "-o";
    char options[] = "fsname=power-cut-disk,default_permissions";
    char *fuseArgs[] = {program, foreground, singleThread, option, options, argv[2], nullptr};
    return fuse_main(6, fuseArgs, &operations, nullptr);
}
