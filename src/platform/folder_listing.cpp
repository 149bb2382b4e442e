/*
 * Filters a folder's entries down to visible regular files and sorts their names by case-folded
 * form; listFiles reads the folder, then hands the entries to visibleFilesOf.
 */
#include "folder_listing.h"

#include "name_match.h"

#include <algorithm>

namespace pakuro {

QStringList listFiles(FileSystem &fs, const QString &folder)
{
    return visibleFilesOf(fs.readFolder(folder));
}

QStringList visibleFilesOf(std::vector<FolderEntry> entries)
{
    struct Keyed {
        QString folded;
        QString name;
    };
    std::vector<Keyed> files;
    for (FolderEntry &entry : entries) {
        if (entry.kind == EntryKind::File && !entry.hidden())
            files.push_back({foldedName(entry.name), std::move(entry.name)});
    }
    std::sort(files.begin(), files.end(), [](const Keyed &a, const Keyed &b) {
        // Names that fold alike, like "A.jpg" and "a.jpg", fall back to a plain comparison, so
        // their order does not depend on the listing's order.
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    QStringList names;
    names.reserve(qsizetype(files.size()));
    for (Keyed &file : files)
        names.append(std::move(file.name));
    return names;
}

} // namespace pakuro
