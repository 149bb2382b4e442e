#pragma once

#include "destination_folder.h"
#include "file_system.h"
#include "progress_sink.h"
#include "transfer_report.h"
#include "transfer_settings.h"

#include <QString>

#include <vector>

namespace pakuro {

// One entry of the source list and whether the user has it selected. Its
// name is the file's name in the source folder, or, for a card read as
// one source, its path below the card's root ("DCIM/100CANON/IMG_0001.JPG",
// as card_layout.h makes them).
struct SourceEntry {
    QString name;
    bool selected = true;
};
using SourceList = std::vector<SourceEntry>;

// The path entry is read from (sourcePathOf, card_layout.h); settings'
// source folder may be a card's root or its DCIM folder. Throws
// ProgramError 75 when the entry is neither a file of the source folder nor
// one of the card's files: no entry reaches outside them.
QString entrySourcePath(const TransferSettings &settings, const SourceEntry &entry);

// Fills report with one entry per source entry, none reached yet.
void startReport(TransferReport &report, const SourceList &entries);

// Copies every selected entry of entries from settings.sourceFolder (which
// ends with the separator) into destinationFolder under the name the
// settings call for: numbered names when autoRename is on, otherwise the
// file's own name (never its folder), replacing existing files in
// overwrite mode and leaving them alone in skip mode. The name is forced
// to upper or lower case. The bar moves after every entry, selected or
// not. Creates no folders. Entries report already holds as Deleted
// (finished from the journal of an interrupted transfer) are left as they
// are.
//
// Nothing is ever lost on the way:
//  - a copy gets its final name only once it is durable on the disk, and
//    replaces an existing file only then;
//  - a file this transfer wrote, or (copying into the source folder) another
//    of its entries, is never replaced by a later entry;
//  - a source is deleted (on request) only once its copy is found intact on
//    the disk, and only while it is still the file that was read;
//  - a source that is not a regular file is not even opened;
//  - every copy lies directly inside destinationFolder;
//  - when sources are deleted, each copy is noted in a journal before it
//    is named (copy_journal.h), so that a transfer killed before deleting
//    their sources can be finished by the next one.
//
// What became of every entry goes into report, and to progress as it is
// known. A failure that concerns one entry only (a name too long for the
// disk or refused by it, a file larger than the disk takes) fails that
// entry, keeps its source and goes on. Any other failure, a failed check
// or a stop asked for through progress ends the pass: no further entry is
// taken, what is already copied is settled (see copy_pass.cpp), and the
// failure goes into report.failure. Entries never reached stay NotReached.
// Numbering goes on past 32767 (written in full); a number past
// 2147483647 fails with 6.
void CopyStart(const DestinationFolder &destinationFolder, const TransferSettings &settings, const SourceList &entries,
               ProgressSink &progress, FileSystem &fs, TransferReport &report);

} // namespace pakuro
