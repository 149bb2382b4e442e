#pragma once

#include "file_system.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace pakuro {
namespace posix {
enum class ExclusiveMove : unsigned char; // posix_io.h
}

// The file services on a POSIX system.
//
// Durability: a file system whose whole-disk flush (syncfs) is known to
// reach the device gets one flush per batch of copies. Any other (FUSE,
// network file systems, whatever cannot be vouched for) gets each copy's
// data flushed on its own before the copy is named, and the folder after.
//
// Threads: safe for the calls FileSystem allows at once. Between calls it
// keeps only what it learnt about the disks (which are flushed per file,
// where the kernel refuses to copy, the last name given per folder), all
// guarded by mutex_, under which no system call is made.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem();

    std::vector<FolderEntry> readFolder(const QString &folder) override;
    void makeFolder(const QString &path) override;
    std::optional<FileIdentity> identify(const QString &path) override;
    std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &targetFolder,
                                          Checksumming checksumming) override;
    size_t copiesStagedAtOnce() const override;
    // Reading back small copies and deleting their sources waits on the
    // disks (a card through FUSE above all) more than on the processor.
    size_t checksAtOnce() const override { return 4; }
    bool readsAheadIn(const QString &folder) override;               // posix_read_ahead.cpp
    qint64 readAhead(const QString &path) override;                  // posix_read_ahead.cpp
    NameRule nameRule(const QString &folder) override;               // posix_disk_limits.cpp
    std::optional<qint64> freeBytes(const QString &folder) override; // posix_disk_limits.cpp
    void flush(const QString &folder) override;
    NameOutcome name(StagedCopy &copy, const QString &target, ReplaceMode mode) override;
    void flushFolder(const QString &folder) override;
    bool namesAreJournaled(const QString &folder) override;
    void verify(const QString &path, const Checksum &expected) override;
    bool deleteIfUnchanged(const QString &path, const FileIdentity &identity,
                           const Checksum &bytesRead) override; // posix_source_deletion.cpp
    std::unique_ptr<FolderLock> lockFolder(const QString &folder) override;
    void removeLeftovers(const QString &folder) override;
    bool putBackHeldSources(const QString &folder, const std::vector<FolderEntry> &entries) override;
    std::unique_ptr<JournalFile> startJournal(const QString &folder) override;              // posix_journal.cpp
    std::vector<std::unique_ptr<LeftJournal>> leftJournals(const QString &folder) override; // posix_journal.cpp

    // Whether the file system holding folder is flushed per file.
    bool flushesPerFile(const QString &folder);

private:
    bool flushesPerFile(int fd);
    bool flushesPerFile(int fd, quint64 device); // device: the one fd is on
    // The largest file the file system of fd (on device) takes, where it
    // takes fewer bytes than a card may hold (FAT).
    std::optional<qint64> largestFile(int fd, quint64 device); // posix_disk_limits.cpp
    // What deleting sources on a device needs to know of its file system.
    struct SourceDisk {
        bool keepsIdentity = false;  // inode numbers and change times to go by
        posix::ExclusiveMove move{}; // not known yet
    };
    SourceDisk sourceDisk(const QString &path, quint64 device); // posix_source_deletion.cpp
    void noteSourceDisk(quint64 device, const SourceDisk &disk);
    bool kernelCopyWorks(quint64 sourceDevice, quint64 targetDevice);
    void noteKernelCopyRefused(quint64 sourceDevice, quint64 targetDevice);

    std::mutex mutex_;
    QHash<quint64, bool> perFileByDevice_;            // guarded by mutex_
    QSet<QPair<quint64, quint64>> kernelCopyRefused_; // guarded by mutex_
    QHash<quint64, qint64> largestFileByDevice_;      // -1: no limit; guarded by mutex_
    QHash<quint64, SourceDisk> sourceDisks_;          // guarded by mutex_
    QHash<QString, QString> lastNamedIn_;             // per folder, for flushing names per file; guarded by mutex_
};

} // namespace pakuro
