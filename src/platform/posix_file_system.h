#pragma once

#include "file_system.h"

namespace pakuro {

// The file services on a POSIX system.
class PosixFileSystem : public FileSystem {
public:
    std::vector<FolderEntry> readFolder(const QString &folder) override;
    void makeFolder(const QString &path) override;
    CopyResult copyFile(const QString &source, const QString &target, ReplaceMode mode,
                        Checksumming checksumming) override;
    void flush(const QString &folder) override;
    void verify(const QString &path, const Checksum &expected) override;
    void deleteFile(const QString &path) override;
};

} // namespace pakuro
