#pragma once

// Reading a copy back from the disk to check it; not part of the
// program's interface.

#include "file_system.h"

#include <QString>

#include <optional>

namespace pakuro::posix {

// Reads path straight from the device, past the page cache (O_DIRECT), in
// one read for a file of up to a few MiB. expectedSize sizes the read.
// Returns nothing where the file system does not read that way (older
// kernels' tmpfs, some FUSE file systems, an alignment a device refuses).
// Fails like a read.
std::optional<Checksum> readUncached(const QString &path, qint64 expectedSize);

// Drops the file's cached pages, then reads it: what comes back is read
// from the device, as long as the pages were clean (flushed) when dropped.
Checksum readAfterDroppingCache(const QString &path, qint64 expectedSize);

// On a FUSE file system, drops what the memory holds of the block device
// under it, so that the next read of path reaches the device. Fails with
// 57 (Detail::CannotReadBack) where that cannot be done: a FUSE file
// system without a block device of its own (its program may answer from
// anywhere, and nothing says its flushes reach a disk) or a device this
// program may not open. Does nothing elsewhere.
void dropFuseDeviceCache(const QString &path);

} // namespace pakuro::posix
