#pragma once

#include "copy_pass.h"

namespace pakuro {

// A whole transfer from the settings alone:
//  1. empty folder texts name no folder: 76, and a folder name or name
//     pattern that would point outside the destination, or an entry that
//     is no file of the source folder or card (entrySourcePath): 75,
//     before anything is made;
//  2. both folder texts normalised (written back into settings at once, so
//     the caller keeps them even when the transfer fails); deleting from a
//     card, the card's files outside the folders read are counted;
//  3. when sources are to be deleted, what transfers killed before
//     deleting the sources of their named copies left to do is finished
//     first (earlier_transfers.h): those entries are Deleted, not copied
//     again;
//  4. room: the selected files must fit into the free space of the
//     destination's disk, or the transfer ends with 61 before anything is
//     made (see room.h);
//  5. the destination folder prepared and locked against other transfers
//     (another one writing there fails this one with 75), and temporary
//     files that killed transfers left there removed;
//  6. the copy pass.
// Touches no widget: safe to run on a worker thread, reporting through
// progress. Never throws: a failure, running out of memory included, is
// the report's failure, with what was done before it.
TransferReport runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                           FileSystem &fs);

} // namespace pakuro
