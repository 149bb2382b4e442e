/*
 * Checks, before anything is made, that the selected sources fit on the destination's disk.
 * checkRoom sums their sizes and, only when that sum exceeds the free space, bytesNeeded replays
 * the copy pass's target choice in an existing folder to find the net need. Its TargetChooser
 * reserves each chosen target so that later entries see it taken, as in the pass itself.
 */
#include "room.h"

#include "program_error.h"
#include "target_choice.h"

namespace pakuro {
namespace {

QString fileNameOf(const QString &entryName)
{
    return entryName.mid(entryName.lastIndexOf(QLatin1Char('/')) + 1);
}

// The folder overwritten files would be in, where it exists already.
std::optional<DestinationFolder> existingTargetFolder(const TransferSettings &settings, FileSystem &fs)
{
    // A numbered folder is always made new, so nothing in it can be replaced and the plain total
    // stands.
    if (settings.createsNumberedFolder())
        return std::nullopt;
    const QString &parent = settings.destinationFolder;
    if (settings.newFolderName.isEmpty())
        return DestinationFolder(parent);
    // The exact name is tried first; the lookup then finds one differing only in case; finding
    // neither means the folder will be new.
    if (fs.identify(parent + settings.newFolderName))
        return DestinationFolder(parent + settings.newFolderName);
    LookupCache lookups(fs);
    const QString found = lookups.find(parent, settings.newFolderName, LookupScope::FilesAndFolders);
    return found.isEmpty() ? std::nullopt : std::optional(DestinationFolder(parent + found));
}

// The bytes the copies will really take once the copy pass has chosen
// their targets: an entry skipped (its name already there) takes none, a
// file an overwrite replaces gives its bytes back.
qint64 bytesNeeded(const TransferSettings &settings, const SourceList &entries, FileSystem &fs, qint64 total)
{
    // Renamed copies take fresh numbered names and replace nothing.
    if (settings.renamesFiles())
        return total;
    const std::optional<DestinationFolder> folder = existingTargetFolder(settings, fs);
    if (!folder)
        return total;
    TargetChooser targets(*folder, settings, fs);
    qint64 needed = 0;
    for (const SourceEntry &entry : entries) {
        if (!entry.selected)
            continue;
        const QString source = entrySourcePath(settings, entry);
        const std::variant<QString, EntryOutcome> choice = targets.choose(fileNameOf(entry.name), source);
        const QString *target = std::get_if<QString>(&choice);
        if (!target)
            continue;
        if (const auto copied = fs.identify(source))
            needed += copied->size;
        // For example, a 5 MB source overwriting a 3 MB file adds 2 MB to the need.
        if (const auto replaced = fs.identify(folder->pathOf(*target)))
            needed -= replaced->size;
        // Reserving makes a later entry of the same file name come back AlreadyWritten from
        // choose(), so it adds nothing.
        targets.reserve(*target);
    }
    return needed;
}

} // namespace

qint64 checkRoom(const TransferSettings &settings, const SourceList &entries, FileSystem &fs,
                 QHash<QString, qint64> *sizes)
{
    qint64 total = 0;
    for (const SourceEntry &entry : entries) {
        if (!entry.selected)
            continue;
        // A source that cannot be identified adds nothing to the total.
        if (const auto source = fs.identify(entrySourcePath(settings, entry))) {
            total += source->size;
            if (sizes)
                sizes->insert(entry.name, source->size);
        }
    }
    const std::optional<qint64> free = fs.freeBytes(settings.destinationFolder);
    // Unknown free space, or a total that fits, returns at once without the costlier replay of
    // target choice.
    if (!free || total <= *free)
        return total;
    const qint64 needed = bytesNeeded(settings, entries, fs, total);
    if (needed > *free)
        throw ProgramError(err::DiskFull, settings.destinationFolder, Detail::NotEnoughRoom).withValues(needed, *free);
    // The plain total is returned even when only the net need fit.
    return total;
}

} // namespace pakuro
