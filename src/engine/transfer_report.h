#pragma once

#include "destination_folder.h"
#include "program_error.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pakuro {

// What became of one entry of the source list.
enum class EntryOutcome {
    NotReached,     // the transfer ended before it got to this entry
    Unselected,     // not selected in the list: left alone
    Copied,         // copied under the target name; the source stays (no deletion asked)
    Deleted,        // copied, found intact on the disk, and the source deleted
    Skipped,        // skip mode: a file already has the name; the source stays
    FolderInTheWay, // a folder has the target's name; the source stays
    AlreadyWritten, // another entry of this transfer wrote, or is, that name; the source stays
    SameFile,       // the target is the source itself: left alone
    NotRegularFile, // a FIFO, a device, a link leading out of its folder: not read; it stays
    KeptChanged,    // copied, but the source changed after it was read: it stays
    KeptUnchecked,  // copied, but the copy could not be flushed or failed its check: the source stays
    Failed,         // copying, naming or deleting it failed; the source stays
};

// A stable one-word name of an outcome, for logs and scripts.
const char *outcomeKey(EntryOutcome outcome);

// Why a source stayed or an entry failed, as a value; null when there is
// nothing to tell beyond the outcome. Entries that stayed for one reason
// share it.
using Reason = std::shared_ptr<const ProgramError>;

struct EntryResult {
    QString name; // the entry's name in the source folder
    EntryOutcome outcome = EntryOutcome::NotReached;
    QString targetName; // the name of the copy in the destination folder, where one was made (only then)
    qint64 bytes = 0;
    Reason reason;
};

// With deletion asked for, the files that stay in the source, by why.
struct StayingFiles {
    int unselected = 0; // not selected in the list
    int notCopied = 0;  // skipped, failed or never reached
    int kept = 0;       // copied, but the source was not deleted (changed, unchecked, stopped)
    int outside = 0;    // on the card, but outside the folders a card's files are read from
    int total() const { return unselected + notCopied + kept + outside; }
};

// Everything one transfer did, entry by entry, in list order. The engine
// fills it; the progress window and the command line only present it.
struct TransferReport {
    bool deleteAsked = false;
    DestinationFolder destinationFolder; // where the copies went; empty when preparing it failed
    std::vector<EntryResult> entries;
    std::optional<ProgramError> failure; // what ended the transfer early, if anything
    std::optional<size_t> failedEntry;   // the entry the failure is about, where it is about one
    bool stopped = false;                // the user asked it to stop before its end
    // Deleting from a card: how many of its files lie outside the folders
    // read (card_layout.h); they stay whatever the transfer does. Nothing
    // for any other source, or without deletion.
    std::optional<int> filesOutsideCardFolders;
    qint64 elapsedMs = 0;

    // Where the copy of an entry stands, or empty text.
    QString targetPath(const EntryResult &entry) const;

    int count(EntryOutcome outcome) const;
    // Entries whose copy stands in the destination (copied or deleted, or kept with a copy made).
    int copiedCount() const;
    qint64 bytesCopied() const;
    // Selected entries that are still in the source folder although their
    // deletion was asked for.
    int sourcesLeft() const;
    // With deletion asked for, every file that stays where the files were
    // read, entries and the card's other files; all zero without.
    StayingFiles staying() const;
    bool sourceIsCard() const { return filesOutsideCardFolders.has_value(); }
    // Whether anything is worth telling beyond "done": an entry not copied,
    // or a source that stayed although its deletion was asked for.
    bool hasExceptions() const;
};

// Whether a copy of the entry stands under its target name: copied,
// deleted, kept, or failed only when its source was to be deleted.
bool madeCopy(const EntryResult &entry);

// Whether an entry's outcome is what finally became of it: only a copy
// whose source is still to be checked and deleted, and an entry not yet
// reached, can change.
bool isFinal(EntryOutcome outcome, bool deleteAsked);

} // namespace pakuro
