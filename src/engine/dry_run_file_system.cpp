/*
 * Simulates writes over a real disk by recording, per folder keyed through folderKey, the entries
 * a run would add and the folders it would make. readFolder merges these additions into the disk's
 * listing, and kindAt, identify and name all go through it. So makeFolder and name meet the same
 * clashes earlier simulated writes would cause. Source folders are listed from the disk once and
 * cached apart from the additions.
 */
#include "dry_run_file_system.h"

#include "name_match.h"
#include "program_error.h"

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
        // Exact comparison: an entry that differs only in case counts as absent here.
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

class NoLock : public FolderLock {};

} // namespace

DryRunFileSystem::DryRunFileSystem(FileSystem &disk) : ForwardingFileSystem(disk) {}

std::vector<FolderEntry> DryRunFileSystem::readFolder(const QString &folder)
{
    const auto added = additions_.constFind(folderKey(folder));
    // A folder the run made is not on the disk, so its recorded entries are its whole listing and
    // the disk is not asked.
    if (added != additions_.cend() && added->madeByRun)
        return added->entries;
    std::vector<FolderEntry> entries = inner().readFolder(folder);
    if (added != additions_.cend()) {
        for (const FolderEntry &entry : added->entries) {
            // A disk entry wins over an addition of the same exact name, so no name is listed
            // twice.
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
        throw ProgramError(err::FileExists, path);
    // The parent gains the entry so later lookups clash with it, and the new folder is marked so
    // reads of it never reach the disk.
    additions_[folderKey(parent)].entries.push_back({name, EntryKind::Folder});
    additions_[folderKey(path)].madeByRun = true;
    foldersMade_.append(path);
}

bool DryRunFileSystem::isSourceFile(const QString &source)
{
    const auto [folder, name] = splitPath(source);
    auto listed = sourceFolders_.find(folderKey(folder));
    // Uses inner() directly: copies the run would add never count as sources.
    if (listed == sourceFolders_.end())
        listed = sourceFolders_.insert(folderKey(folder), inner().readFolder(folder));
    const FolderEntry *entry = exactEntry(*listed, name);
    if (!entry)
        throw ProgramError(err::FileNotFound, source);
    return entry->kind == EntryKind::File;
}

std::optional<FileIdentity> DryRunFileSystem::identify(const QString &path)
{
    // What the run made exists only here, and is no file of the disk.
    const auto [folder, name] = splitPath(path);
    const auto added = additions_.constFind(folderKey(folder));
    // Anything inside a folder the run made, or a name the run added here, has no identity on the
    // disk.
    if (added != additions_.cend() && (added->madeByRun || exactEntry(added->entries, name)))
        return std::nullopt;
    if (additions_.value(folderKey(path)).madeByRun)
        return std::nullopt;
    return inner().identify(path);
}

std::unique_ptr<StagedCopy> DryRunFileSystem::stageCopy(const QString &source, const QString &, Checksumming)
{
    if (!isSourceFile(source))
        return nullptr;
    auto copy = std::make_unique<StagedCopy>();
    if (const std::optional<FileIdentity> identity = inner().identify(source)) {
        copy->source = *identity;
        copy->bytes = identity->size;
    }
    return copy;
}

NameOutcome DryRunFileSystem::name(StagedCopy &copy, const QString &target, ReplaceMode mode)
{
    const auto [folder, name] = splitPath(target);
    const std::optional<EntryKind> existing = kindAt(folder, name);
    // Checks run in order: a taken name under NoReplace, then a non-file, then the source itself;
    // only then is a replacement recorded.
    if (existing && mode == ReplaceMode::NoReplace)
        return NameOutcome::TargetTaken;
    if (existing && *existing != EntryKind::File)
        return NameOutcome::TargetIsFolder;
    if (existing) {
        const std::optional<FileIdentity> there = identify(target);
        if (there && there->sameFileAs(copy.source))
            return NameOutcome::SameFile;
        replaced_.insert(target);
    } else {
        // Recording the new file makes a later entry with the same name see it as taken.
        additions_[folderKey(folder)].entries.push_back({name, EntryKind::File});
    }
    return NameOutcome::Named;
}

NameRule DryRunFileSystem::nameRule(const QString &folder)
{
    QString onDisk = folderKey(folder);
    // Climbs out of folders the run made: for "/d/x(2)/" made by the run, the rule of its parent
    // folder is asked for.
    while (additions_.value(onDisk).madeByRun)
        onDisk = splitPath(onDisk).folder;
    return ForwardingFileSystem::nameRule(onDisk);
}

std::unique_ptr<FolderLock> DryRunFileSystem::lockFolder(const QString &)
{
    return std::make_unique<NoLock>();
}

} // namespace pakuro
