#pragma once

#include "file_system.h"

#include <QHash>
#include <QString>

#include <optional>

namespace pakuro {

enum class LookupScope { FilesOnly, FilesAndFolders };

// Finds what stands at path: the real name of the first entry whose name
// matches the last component of path (without regard to case, "*" and "?"
// as wildcards), or empty text. Hidden and system entries never count;
// folders count with FilesAndFolders. A folder that cannot be read holds nothing.
QString lookup(FileSystem &fs, const QString &path, LookupScope scope);

// The same lookups over folders read once and remembered, for a pass that
// asks about thousands of names in the same folder. What the pass creates,
// or claims for a copy still to be named, it tells through noteCreated();
// what others create meanwhile is caught when a copy finds its target name
// taken.
class LookupCache {
public:
    explicit LookupCache(FileSystem &fs) : fs_(fs) {}

    QString lookup(const QString &path, LookupScope scope);
    // Whether an entry that counts in scope has exactly the last component
    // of path as its name (case included; no wildcards).
    bool hasExactName(const QString &path, LookupScope scope);
    void noteCreated(const QString &path, EntryKind kind);
    // The same for name in folder (as splitPath() gives them); the name is
    // kept as it is, shared with the caller's copy.
    void noteCreated(const QString &folder, const QString &name, EntryKind kind);
    // Whether the pass noted a name that folds like path's, whatever it is
    // (hidden names and folders included).
    bool wasNoted(const QString &path);

private:
    struct Folder {
        std::vector<FolderEntry> entries;
        QMultiHash<QString, qsizetype> byFoldedName;
        std::vector<bool> noted; // per entry: told by noteCreated()
    };
    Folder &folderFor(const QString &folder);

    FileSystem &fs_;
    QHash<QString, Folder> folders_;
};

} // namespace pakuro
