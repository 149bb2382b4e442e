#pragma once

#include "forwarding_file_system.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace pakuro {

// A file system that answers every question from the disk beneath it and
// writes nothing. Folders it is asked to make and copies it is asked to
// write exist only in its memory, so a transfer run over it meets the same
// names, numbers and clashes, and takes the same decisions, as a real run
// would at this moment. Flushing, checking and deleting do nothing.
//
// Failures are those of the disk: a missing source fails the copy with 53,
// a missing folder fails with 76, a name already taken fails makeFolder
// with 58. What the disk might refuse only while writing (a full disk, a
// read-only medium) is not foreseen.
//
// Every call that would write to the disk is answered here, never passed
// on; a call added to FileSystem that writes must be overridden here too.
//
// Used from the thread running the transfer; the calls the checking threads
// make (verify, deleteIfUnchanged) touch no state.
class DryRunFileSystem : public ForwardingFileSystem {
public:
    explicit DryRunFileSystem(FileSystem &disk);

    std::vector<FolderEntry> readFolder(const QString &folder) override;
    void makeFolder(const QString &path) override;
    std::optional<FileIdentity> identify(const QString &path) override;
    std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &targetFolder,
                                          Checksumming checksumming) override;
    // Nothing is copied, so nothing is worth reading ahead.
    bool readsAheadIn(const QString &) override { return false; }
    // A folder the run would make is on the disk of the folder it would be made in.
    NameRule nameRule(const QString &folder) override;
    void flush(const QString &) override {}
    NameOutcome name(StagedCopy &copy, const QString &target, ReplaceMode mode) override;
    void flushFolder(const QString &) override {}
    // Nothing is deleted, in whatever order; the folder may not even exist.
    bool namesAreJournaled(const QString &) override { return true; }
    void verify(const QString &, const Checksum &) override {}
    bool deleteIfUnchanged(const QString &, const FileIdentity &, const Checksum &) override { return true; }
    std::unique_ptr<FolderLock> lockFolder(const QString &) override;
    void removeLeftovers(const QString &) override {}
    bool putBackHeldSources(const QString &, const std::vector<FolderEntry> &) override { return false; }
    std::unique_ptr<JournalFile> startJournal(const QString &) override { return nullptr; }
    // What an interrupted transfer left is finished only by a real run: a
    // dry run, which checks no copy, cannot tell which of them would be.
    std::vector<std::unique_ptr<LeftJournal>> leftJournals(const QString &) override { return {}; }

    // The folders a real run would have made, in order.
    const QStringList &foldersMade() const { return foldersMade_; }
    // Whether a copy to target would have replaced a file already there.
    bool replaced(const QString &target) const { return replaced_.contains(target); }

private:
    // What the run added to one folder; whole folders made by the run are
    // not on the disk at all.
    struct Additions {
        std::vector<FolderEntry> entries;
        bool madeByRun = false;
    };

    std::optional<EntryKind> kindAt(const QString &folder, const QString &name);
    // Whether source is a regular file; fails with 53 when it is missing.
    bool isSourceFile(const QString &source);

    QHash<QString, Additions> additions_;
    QHash<QString, std::vector<FolderEntry>> sourceFolders_;
    QStringList foldersMade_;
    QSet<QString> replaced_;
};

} // namespace pakuro
