#pragma once

#include <QString>
#include <QtGlobal>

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

enum class ReplaceMode {
    Replace,   // an existing target is replaced, but only by a complete copy
    NoReplace, // an existing target is never touched, even one that appears meanwhile
};

enum class Checksumming {
    Skip, // nobody will verify this copy: let the kernel copy it as fast as it can
    Take, // read the bytes through the program, for verify()
};

enum class CopyOutcome {
    Copied,       // the target now holds a complete copy under its final name
    TargetExists, // NoReplace: something already had the target name; nothing written
    SameFile,     // source and target are one file; left alone
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Copied;
    Checksum checksum;
};

// The file services the engine, the presets and the lists rely on. Every
// failure throws PlatformError with the program's error number and the path.
// An abstract interface so that tests can wrap it with injected faults.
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

    // Copies source to target through a hidden temporary file in the
    // target's folder, moved to the target name only once complete; a
    // failure removes the temporary file and leaves any old target intact.
    // The copy is not yet flushed: see flush(). The result's checksum is
    // set only with Checksumming::Take.
    virtual CopyResult copyFile(const QString &source, const QString &target, ReplaceMode mode,
                                Checksumming checksumming) = 0;

    // Writes everything written so far on the file system holding folder to the disk.
    virtual void flush(const QString &folder) = 0;

    // Re-reads path from the disk, not from the cache, and compares it with
    // expected. Fails with 57 on a mismatch.
    virtual void verify(const QString &path, const Checksum &expected) = 0;

    virtual void deleteFile(const QString &path) = 0;
};

} // namespace pakuro
