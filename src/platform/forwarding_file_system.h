/*
 * Wraps a FileSystem held by reference and passes each call unchanged to it, returning its result
 * as is. A subclass overrides just the calls whose answers it changes and reaches the wrapped
 * system through inner() for the real work. The wrapper does not own the wrapped system, so that
 * system must outlive it. Owning results such as staged copies, folder locks and journals come
 * straight from the wrapped system and go to the caller.
 */
#pragma once

#include "file_system.h"

namespace pakuro {

// Passes every call on to another file system. A file system that changes
// a few answers (a dry run, a test's fault injection) derives from it and
// overrides just those.
class ForwardingFileSystem : public FileSystem {
public:
    // Stores only the reference; nothing is asked of the wrapped system until one of the calls
    // below is made.
    explicit ForwardingFileSystem(FileSystem &inner) : inner_(inner) {}

    std::vector<FolderEntry> readFolder(const QString &folder) override { return inner_.readFolder(folder); }
    void makeFolder(const QString &path) override { inner_.makeFolder(path); }
    std::optional<FileIdentity> identify(const QString &path) override { return inner_.identify(path); }
    std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &targetFolder,
                                          Checksumming checksumming) override
    {
        return inner_.stageCopy(source, targetFolder, checksumming);
    }
    size_t copiesStagedAtOnce() const override { return inner_.copiesStagedAtOnce(); }
    size_t checksAtOnce() const override { return inner_.checksAtOnce(); }
    bool readsAheadIn(const QString &folder) override { return inner_.readsAheadIn(folder); }
    qint64 readAhead(const QString &path) override { return inner_.readAhead(path); }
    NameRule nameRule(const QString &folder) override { return inner_.nameRule(folder); }
    std::optional<qint64> freeBytes(const QString &folder) override { return inner_.freeBytes(folder); }
    void flush(const QString &folder) override { inner_.flush(folder); }
    // Because stageCopy forwards too, the copy handed here was made by the wrapped system, so that
    // system gets back an object it created.
    NameOutcome name(StagedCopy &copy, const QString &target, ReplaceMode mode) override
    {
        return inner_.name(copy, target, mode);
    }
    void flushFolder(const QString &folder) override { inner_.flushFolder(folder); }
    bool namesAreJournaled(const QString &folder) override { return inner_.namesAreJournaled(folder); }
    void verify(const QString &path, const Checksum &expected) override { inner_.verify(path, expected); }
    bool deleteIfUnchanged(const QString &path, const FileIdentity &identity, const Checksum &bytesRead) override
    {
        return inner_.deleteIfUnchanged(path, identity, bytesRead);
    }
    std::unique_ptr<FolderLock> lockFolder(const QString &folder) override { return inner_.lockFolder(folder); }
    void removeLeftovers(const QString &folder) override { inner_.removeLeftovers(folder); }
    bool putBackHeldSources(const QString &folder, const std::vector<FolderEntry> &entries) override
    {
        return inner_.putBackHeldSources(folder, entries);
    }
    std::unique_ptr<JournalFile> startJournal(const QString &folder) override { return inner_.startJournal(folder); }
    std::vector<std::unique_ptr<LeftJournal>> leftJournals(const QString &folder) override
    {
        return inner_.leftJournals(folder);
    }

protected:
    // Lets a derived override call the wrapped system directly, for instance to do the real work
    // before changing the answer it returns.
    FileSystem &inner() const { return inner_; }

private:
    FileSystem &inner_;
};

} // namespace pakuro
