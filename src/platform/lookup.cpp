/*
 * Keeps one listing per folder and answers case-insensitive name questions from it. folderFor
 * reads a folder on first use, indexes entry positions by folded name, and caches the result under
 * its cleaned path. The queries all go through folderFor, and noteCreated appends to the same
 * cached entries, so later queries see created names without a new read.
 */
#include "lookup.h"

#include "name_match.h"
#include "program_error.h"

#include <QDir>

namespace pakuro {
namespace {

bool counts(const FolderEntry &entry, LookupScope scope)
{
    if (entry.hidden() || entry.kind == EntryKind::System)
        return false;
    return entry.kind == EntryKind::File || scope == LookupScope::FilesAndFolders;
}

std::vector<FolderEntry> readOrNothing(FileSystem &fs, const QString &folder)
{
    try {
        return fs.readFolder(folder);
    } catch (const ProgramError &) {
        return {};
    }
}

QString folderKey(const QString &folder)
{
    // An empty path means the current folder, and cleanPath makes "a/b/" and "a/b" one key.
    return folder.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(folder);
}

} // namespace

LookupCache::Folder &LookupCache::folderFor(const QString &folder)
{
    const QString key = folderKey(folder);
    auto found = folders_.find(key);
    if (found != folders_.end())
        return *found;
    Folder read;
    read.entries = readOrNothing(fs_, folder);
    // Set before any noteCreated appends, so listed counts only what the read returned.
    read.listed = qsizetype(read.entries.size());
    for (qsizetype i = 0; i < qsizetype(read.entries.size()); ++i)
        read.byFoldedName.insert(foldedName(read.entries[size_t(i)].name), i);
    return *folders_.insert(key, std::move(read));
}

QString LookupCache::find(const QString &folderPath, const QString &name, LookupScope scope)
{
    if (name.isEmpty())
        return {};
    Folder &folder = folderFor(folderPath);
    // Several entries may fold to the same name on a case-sensitive disk;
    // the hash keeps them in no order, so take the first one listed.
    const auto [first, last] = folder.byFoldedName.equal_range(foldedName(name));
    // Positions follow listing order, so the smallest wins: with "IMG.jpg" at 3 and "img.JPG" at
    // 7, both matching, 3 is returned.
    qsizetype best = -1;
    for (auto it = first; it != last; ++it) {
        if (counts(folder.entries[size_t(it.value())], scope) && (best < 0 || it.value() < best))
            best = it.value();
    }
    return best < 0 ? QString() : folder.entries[size_t(best)].name;
}

bool LookupCache::hasExactName(const QString &folderPath, const QString &name, LookupScope scope)
{
    Folder &folder = folderFor(folderPath);
    const auto [first, last] = folder.byFoldedName.equal_range(foldedName(name));
    for (auto it = first; it != last; ++it) {
        const FolderEntry &entry = folder.entries[size_t(it.value())];
        if (counts(entry, scope) && entry.name == name)
            return true;
    }
    return false;
}

void LookupCache::noteCreated(const QString &folderPath, const QString &name, EntryKind kind)
{
    Folder &folder = folderFor(folderPath);
    folder.entries.push_back({name, kind});
    // noted stays empty until the first note, so listed positions may lie past its end; wasNoted
    // checks that bound.
    folder.noted.resize(folder.entries.size());
    folder.noted.back() = true;
    folder.byFoldedName.insert(foldedName(name), qsizetype(folder.entries.size()) - 1);
}

bool LookupCache::wasNoted(const QString &folderPath, const QString &name)
{
    Folder &folder = folderFor(folderPath);
    const auto [first, last] = folder.byFoldedName.equal_range(foldedName(name));
    for (auto it = first; it != last; ++it) {
        if (size_t(it.value()) < folder.noted.size() && folder.noted[size_t(it.value())])
            return true;
    }
    return false;
}

qsizetype LookupCache::listedCount(const QString &folder)
{
    return folderFor(folder).listed;
}

} // namespace pakuro
