/*
 * Summarises a transfer's per-entry results: maps outcomes to text keys, tells which outcomes may
 * still change, and counts copies, bytes and the sources left or staying when deletion was asked.
 * A copy counts as made exactly when its entry has a target name, whatever its outcome, so Deleted
 * entries count among the copies too.
 */
#include "transfer_report.h"

#include <algorithm>

namespace pakuro {

const char *outcomeKey(EntryOutcome outcome)
{
    switch (outcome) {
    case EntryOutcome::NotReached: return "not-reached";
    case EntryOutcome::Unselected: return "unselected";
    case EntryOutcome::Copied: return "copied";
    case EntryOutcome::Deleted: return "deleted";
    case EntryOutcome::Skipped: return "skipped";
    case EntryOutcome::FolderInTheWay: return "folder-in-the-way";
    case EntryOutcome::AlreadyWritten: return "already-written";
    case EntryOutcome::SameFile: return "same-file";
    case EntryOutcome::NotRegularFile: return "not-regular-file";
    case EntryOutcome::KeptChanged: return "kept-changed";
    case EntryOutcome::KeptUnchecked: return "kept-unchecked";
    case EntryOutcome::Failed: return "failed";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

bool madeCopy(const EntryResult &entry)
{
    return !entry.targetName.isEmpty();
}

bool isFinal(EntryOutcome outcome, bool deleteAsked)
{
    if (outcome == EntryOutcome::NotReached)
        return false;
    // With deletion asked, Copied still awaits its source being deleted or kept; without deletion
    // it is final.
    return !(deleteAsked && outcome == EntryOutcome::Copied);
}

QString TransferReport::targetPath(const EntryResult &entry) const
{
    // An entry without a copy gives an empty path rather than the folder's own path.
    return entry.targetName.isEmpty() ? QString() : destinationFolder.pathOf(entry.targetName);
}

int TransferReport::count(EntryOutcome outcome) const
{
    return int(std::count_if(entries.begin(), entries.end(),
                             [outcome](const EntryResult &entry) { return entry.outcome == outcome; }));
}

int TransferReport::copiedCount() const
{
    return int(std::count_if(entries.begin(), entries.end(), [](const EntryResult &entry) { return madeCopy(entry); }));
}

qint64 TransferReport::bytesCopied() const
{
    qint64 total = 0;
    for (const EntryResult &entry : entries)
        total += madeCopy(entry) ? entry.bytes : 0;
    return total;
}

int TransferReport::sourcesLeft() const
{
    if (!deleteAsked)
        return 0;
    return int(std::count_if(entries.begin(), entries.end(), [](const EntryResult &entry) {
        // Every selected entry whose source was not deleted counts, failed and not-reached ones
        // included.
        return entry.outcome != EntryOutcome::Unselected && entry.outcome != EntryOutcome::Deleted;
    }));
}

StayingFiles TransferReport::staying() const
{
    StayingFiles staying;
    if (!deleteAsked)
        return staying;
    for (const EntryResult &entry : entries) {
        switch (entry.outcome) {
        case EntryOutcome::Deleted: break;
        case EntryOutcome::Unselected: ++staying.unselected; break;
        // Entries copied but whose source stayed, whether still awaiting deletion or kept after a
        // check, count as kept.
        case EntryOutcome::Copied:
        case EntryOutcome::KeptChanged:
        case EntryOutcome::KeptUnchecked: ++staying.kept; break;
        // Every other outcome, such as Skipped, Failed or NotReached, counts as not copied.
        default: ++staying.notCopied; break;
        }
    }
    // An unknown count of files outside the card folders counts as none.
    staying.outside = filesOutsideCardFolders.value_or(0);
    return staying;
}

bool TransferReport::hasExceptions() const
{
    // Every selected entry is expected to reach this outcome; any other, such as Skipped in a
    // move, is an exception.
    const EntryOutcome plain = deleteAsked ? EntryOutcome::Deleted : EntryOutcome::Copied;
    return std::any_of(entries.begin(), entries.end(), [plain](const EntryResult &entry) {
        return entry.outcome != EntryOutcome::Unselected && entry.outcome != plain;
    });
}

} // namespace pakuro
