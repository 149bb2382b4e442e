#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace pakuro {

enum class EntryKind { File, Folder, System };

struct FolderEntry {
    QString name;
    EntryKind kind = EntryKind::File;
    bool hidden() const { return name.startsWith(QLatin1Char('.')); }
};

// What a copy took from the source: its size and a checksum of exactly the
// bytes that were written, so the copy can be verified later from the disk.
struct Checksum {
    quint64 hash = 0;
    qint64 size = 0;
    friend bool operator==(const Checksum &, const Checksum &) = default;
};

// Which file a path named at one moment: a source is deleted only while it
// is still the file that was read.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the inode's change time, where the file system keeps one
    bool sameFileAs(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

enum class ReplaceMode {
    Replace,   // an existing target is replaced, but only by a complete, flushed copy
    NoReplace, // an existing target is never touched, even one that appears meanwhile
};

enum class Checksumming {
    Skip, // nobody will verify this copy: let the kernel copy it as fast as it can
    Take, // read the bytes through the program, for verify()
};

// A copy written in full into a temporary file of its target's folder,
// not yet under any name a listing shows. Destroying it before name()
// succeeded discards the copy.
class StagedCopy {
public:
    virtual ~StagedCopy() = default;
    Checksum checksum; // set with Checksumming::Take
    // The source as it was when its last byte was read, with
    // Checksumming::Take (its size -1 when it changed meanwhile); without,
    // only which file it is.
    FileIdentity source;
    qint64 bytes = 0;
};

// How long a name a file system takes: the bytes of its encoding, or the
// UTF-16 units the FAT family and NTFS count.
struct NameRule {
    qsizetype longest = 255;
    bool countsUtf16Units = false;

    bool takes(const QString &name) const;
};

enum class NameOutcome {
    Named,          // the copy now stands under the target name
    TargetTaken,    // NoReplace: the name is taken (by anything); nothing changed
    TargetIsFolder, // Replace: a folder has the name; nothing changed
    SameFile,       // Replace: the target is the copy's own source; left alone
};

// Held while a transfer writes into a folder; released when destroyed.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

// A transfer that deletes its sources notes each copy in a journal, a
// hidden file of the destination folder, before it names the copy. A
// transfer that ends removes its journal; one killed before deleting the
// sources of its named copies leaves it behind, and the next transfer into
// that folder finishes that work instead of copying the photos again.
class JournalFile {
public:
    // Removes the journal.
    virtual ~JournalFile() = default;
    // Adds records; false when they could not be written.
    virtual bool append(const QByteArray &records) = 0;
};

// The journal of a transfer that is no longer running, read whole and held
// so that no other transfer reads it meanwhile. Released, it stays.
class LeftJournal {
public:
    virtual ~LeftJournal() = default;
    virtual const QByteArray &records() const = 0;
    // Removes it once everything it records is settled.
    virtual void remove() = 0;
};

// The file services the engine, the presets and the lists rely on. Every
// failure throws ProgramError with the program's error number, the path
// and, where the number alone would mislead, the reason.
//
// A copy that may have to be trusted with a photo's only copy is made in
// three steps, so that no final name ever holds a partial or unflushed file:
// stageCopy() writes it to a temporary file, flush() makes every staged copy
// of a folder durable, name() gives each its final name, and flushFolder()
// makes the names durable.
//
// Threads: a transfer calls one FileSystem from several threads at once.
// The copying thread makes every call but these: a flushing thread calls
// flush() and flushFolder() of the destination while the next copies are
// staged (never while a name is given), and, while a transfer deletes its
// sources, checking threads (checksAtOnce() of them, each on copies of its
// own) call verify() and deleteIfUnchanged() on copies that are already
// flushed and named and on their sources, which the copying thread no
// longer touches (once every copy is checked, the copying thread may
// delete sources itself). An implementation must allow exactly that: any
// call of the copying thread alongside those, and those alongside each
// other. It need not
// allow two copying threads, nor two calls on one StagedCopy; a StagedCopy
// is used only by the thread that staged it.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Every entry of a folder but "." and "..", hidden ones included, in no
    // particular order. A link counts as what it points to; a link to
    // nothing, a socket, a FIFO or a device is EntryKind::System.
    // Fails with 76 (folder missing, or empty text) or 68 (medium gone).
    virtual std::vector<FolderEntry> readFolder(const QString &folder) = 0;

    // Creates one folder; its parent must exist. Fails with 58 when the name is taken.
    virtual void makeFolder(const QString &path) = 0;

    // What stands at path (a link followed), or nothing when no file does.
    virtual std::optional<FileIdentity> identify(const QString &path) = 0;

    // Writes source into a temporary file of targetFolder, readable by no
    // more people than the source. The source is opened without blocking;
    // returns nothing, having read nothing, when it is not a regular file
    // (a FIFO, a device, a folder) or a link that leads out of its folder. Fails with the
    // reason when the source cannot be read or the copy cannot be written;
    // a failure leaves nothing behind. A source larger than the target's
    // file system takes fails at once (Detail::FileTooLarge), unread.
    virtual std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &targetFolder,
                                                  Checksumming checksumming) = 0;

    // How many copies may wait staged at once (each may hold an open
    // descriptor until it is named).
    virtual size_t copiesStagedAtOnce() const { return 4096; }

    // How many copies may be checked, and their sources deleted, at once:
    // one thread each.
    virtual size_t checksAtOnce() const { return 1; }

    // Whether reading the sources in folder ahead of their copies saves
    // waiting: where each read waits for a disk.
    virtual bool readsAheadIn(const QString &folder)
    {
        Q_UNUSED(folder);
        return false;
    }
    // Starts reading the start of path into memory and returns how many
    // bytes it asked for; a hint, which fails silently (0). Opens nothing
    // but a regular file.
    virtual qint64 readAhead(const QString &path)
    {
        Q_UNUSED(path);
        return 0;
    }

    // How long a name the file system holding folder takes, counted as it
    // counts them. The default counts bytes against the 255 most file
    // systems allow.
    virtual NameRule nameRule(const QString &folder);

    // Whether the file system holding folder takes name as the name of an entry.
    bool nameFits(const QString &folder, const QString &name) { return nameRule(folder).takes(name); }

    // The bytes an ordinary user may still write to the file system
    // holding folder, or nothing when that is not known.
    virtual std::optional<qint64> freeBytes(const QString &folder)
    {
        Q_UNUSED(folder);
        return std::nullopt;
    }

    // Makes every copy staged so far in folder durable, by the flush its
    // file system honours.
    virtual void flush(const QString &folder) = 0;

    // Whether a name given in folder, once flushed, lasts as surely as the
    // bytes verify() reads back: where the file system keeps a journal of
    // its names (or writes nothing in place). Elsewhere (FAT, exFAT, NTFS,
    // FUSE) a disk that drops writes it took, as one that fakes its size
    // does, can lose the folder entry of a copy whose bytes checked out.
    virtual bool namesAreJournaled(const QString &folder)
    {
        Q_UNUSED(folder);
        return true;
    }

    // Gives a staged, flushed copy its final name.
    virtual NameOutcome name(StagedCopy &copy, const QString &target, ReplaceMode mode) = 0;

    // Makes the names given in folder durable.
    virtual void flushFolder(const QString &folder) = 0;

    // Re-reads path from the disk, not from the cache, and compares it with
    // expected. Fails with 57 on a mismatch.
    virtual void verify(const QString &path, const Checksum &expected) = 0;

    // Deletes path if it is still the file that was read: identity as it
    // was when its last byte was read, bytesRead the checksum of what was
    // read. The decision is taken on the very file that is unlinked, so a
    // file put under the name meanwhile, or bytes written into the source
    // (whatever its time stamps say), keep it. Returns false, deleting
    // nothing, when it has changed or gone; fails with 68 when the medium
    // holding it is gone.
    virtual bool deleteIfUnchanged(const QString &path, const FileIdentity &identity, const Checksum &bytesRead) = 0;

    // One transfer at a time writes into a folder: fails with 75 when
    // another one holds it.
    virtual std::unique_ptr<FolderLock> lockFolder(const QString &folder) = 0;

    // Removes the temporary files that transfers killed half-way left in
    // folder. Call only while holding its lock.
    virtual void removeLeftovers(const QString &folder) = 0;

    // Puts back under their names the sources that transfers killed while
    // checking them left held aside in folder (see deleteIfUnchanged), or
    // beside their names where these are taken; entries is what
    // readFolder(folder) found. What cannot be moved stays. Returns whether
    // any was moved: the folder then reads differently.
    virtual bool putBackHeldSources(const QString &folder, const std::vector<FolderEntry> &entries) = 0;

    // Starts a journal in folder, or returns nothing where the file system
    // cannot keep one that other transfers can tell from a running one's
    // (no file locks): a transfer killed there leaves its sources and its
    // copies both, as without a journal.
    virtual std::unique_ptr<JournalFile> startJournal(const QString &folder);

    // The journals left in folder by transfers no longer running. A journal
    // that cannot be read is passed over.
    virtual std::vector<std::unique_ptr<LeftJournal>> leftJournals(const QString &folder);
};

} // namespace pakuro
