#include "dry_run_file_system.h"

#include "name_match.h"
#include "platform_error.h"

#include <QFileInfo>

namespace pakuro {
namespace {

// One spelling per folder: "/a/b/" and "/a/b" are the same folder.
QString folderKey(const QString &folder)
{
    return folder.size() > 1 && endsWithSeparator(folder) ? folder.chopped(1) : folder;
}

const FolderEntry *exactEntry(const std::vector<FolderEntry> &entries, const QString &name)
{
    for (const FolderEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Two paths that lead to one file: overwriting a file with itself is left alone.
bool sameFileOnDisk(const QString &a, const QString &b)
{
    const QString real = QFileInfo(a).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(b).canonicalFilePath();
}

} // namespace

DryRunFileSystem::DryRunFileSystem(FileSystem &disk) : disk_(disk) {}

std::vector<FolderEntry> DryRunFileSystem::readFolder(const QString &folder)
{
    const auto added = additions_.constFind(folderKey(folder));
    if (added != additions_.cend() && added->madeByRun)
        return added->entries;
    std::vector<FolderEntry> entries = disk_.readFolder(folder);
    if (added != additions_.cend()) {
        for (const FolderEntry &entry : added->entries) {
            if (!exactEntry(entries, entry.name))
                entries.push_back(entry);
        }
    }
    return entries;
}

std::optional<EntryKind> DryRunFileSystem::kindAt(const QString &folder, const QString &name)
{
    const std::vector<FolderEntry> entries = readFolder(folder);
    const FolderEntry *entry = exactEntry(entries, name);
    return entry ? std::optional(entry->kind) : std::nullopt;
}

void DryRunFileSystem::makeFolder(const QString &path)
{
    const auto [parent, name] = splitPath(path);
    if (kindAt(parent, name))
        throw PlatformError(err::FileExists, path);
    additions_[folderKey(parent)].entries.push_back({name, EntryKind::Folder});
    additions_[folderKey(path)].madeByRun = true;
    foldersMade_.append(path);
}

void DryRunFileSystem::requireSourceFile(const QString &source)
{
    const auto [folder, name] = splitPath(source);
    auto listed = sourceFolders_.find(folderKey(folder));
    if (listed == sourceFolders_.end())
        listed = sourceFolders_.insert(folderKey(folder), disk_.readFolder(folder));
    const FolderEntry *entry = exactEntry(*listed, name);
    if (!entry || entry->kind != EntryKind::File)
        throw PlatformError(err::FileNotFound, source);
}

CopyResult DryRunFileSystem::copyFile(const QString &source, const QString &target, ReplaceMode mode,
                                      Checksumming)
{
    requireSourceFile(source);
    const auto [folder, name] = splitPath(target);
    const std::optional<EntryKind> existing = kindAt(folder, name);
    if (existing && mode == ReplaceMode::NoReplace)
        return {CopyOutcome::TargetExists, {}};
    if (existing && *existing != EntryKind::File)
        throw PlatformError(err::PathFileAccess, target); // a folder is not replaced by a file
    if (existing && sameFileOnDisk(source, target))
        return {CopyOutcome::SameFile, {}};
    if (existing)
        replaced_.insert(target);
    else
        additions_[folderKey(folder)].entries.push_back({name, EntryKind::File});
    return {CopyOutcome::Copied, {}};
}

} // namespace pakuro
