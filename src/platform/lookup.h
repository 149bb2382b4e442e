#pragma once

#include "file_system.h"

#include <QHash>
#include <QString>

namespace pakuro {

enum class LookupScope { FilesOnly, FilesAndFolders };

// What stands in folders, the way Windows finds a name: without regard to
// case (Unicode case folding). A name is a name: "*" and "?" in it are
// characters like any other. Hidden and system entries never count;
// folders count with FilesAndFolders. A folder that cannot be read holds
// nothing.
//
// Each folder is read once and remembered, so that a pass asking about
// thousands of names in one folder pays one listing. What the pass
// creates, or claims for a copy still to be named, it tells through
// noteCreated(); what others create meanwhile is caught when a copy finds
// its target name taken. Folders are keyed by their cleaned path, so
// "/disk/" and "/disk" are one folder.
class LookupCache {
public:
    explicit LookupCache(FileSystem &fs) : fs_(fs) {}

    // The real name of the first listed entry of folder that folds like
    // name and counts in scope, or empty text.
    QString find(const QString &folder, const QString &name, LookupScope scope);
    // Whether an entry that counts in scope has exactly name as its name
    // (case included).
    bool hasExactName(const QString &folder, const QString &name, LookupScope scope);
    // The entry is now in folder, under name exactly as given (shared with
    // the caller's copy of it).
    void noteCreated(const QString &folder, const QString &name, EntryKind kind);
    // Whether the pass noted a name that folds like name, whatever it is
    // (hidden names and folders included).
    bool wasNoted(const QString &folder, const QString &name);
    // How many entries the listing of folder held, hidden and system ones
    // included, noted ones not.
    qsizetype listedCount(const QString &folder);

private:
    struct Folder {
        std::vector<FolderEntry> entries;
        QMultiHash<QString, qsizetype> byFoldedName;
        std::vector<bool> noted; // per entry: told by noteCreated()
        qsizetype listed = 0;
    };
    Folder &folderFor(const QString &folder);

    FileSystem &fs_;
    QHash<QString, Folder> folders_;
};

} // namespace pakuro
