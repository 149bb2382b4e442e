#pragma once

#include "file_system.h"
#include "progress_sink.h"
#include "transfer_report.h"
#include "transfer_settings.h"

#include <QString>

#include <vector>

namespace pakuro {

// One entry of the source list: a file name without folder and whether the
// user has it selected.
struct SourceEntry {
    QString name;
    bool selected = true;
};
using SourceList = std::vector<SourceEntry>;

// Copies every selected entry of entries from settings.sourceFolder into
// DestinationFile (a folder path ending with the separator) under the name
// the settings call for: numbered names when autoRename is on, otherwise
// the entry's own name, replacing existing files in overwrite mode and
// leaving them alone in skip mode. The file name is forced to upper or
// lower case. The bar moves after every entry, selected or not.
//
// Nothing is ever lost on the way:
//  - a copy gets its final name only once it is durable on the disk, and
//    replaces an existing file only then;
//  - a file this transfer wrote, or (copying into the source folder) another
//    of its entries, is never replaced by a later entry;
//  - a source is deleted (on request) only once its copy is found intact on
//    the disk, and only while it is still the file that was read;
//  - a source that is not a regular file is not even opened.
// What became of every entry goes into report, and to progress as it is known.
//
// Throws ProgramError at the first copy or deletion that fails, after
// finishing what was already copied; entries handled before it stay
// handled, the failed one leaves its source and any old target intact.
// Numbering goes on past 32767 (written in full); only a number past
// 2147483647, which cannot be written, fails with 6. Creates no folders.
// Fills report with one entry per source entry, none reached yet.
void startReport(TransferReport &report, const SourceList &entries);

void CopyStart(const QString &DestinationFile, const TransferSettings &settings,
               const SourceList &entries, ProgressSink &progress, FileSystem &fs, TransferReport &report);
void CopyStart(const QString &DestinationFile, const TransferSettings &settings,
               const SourceList &entries, ProgressSink &progress, FileSystem &fs);

} // namespace pakuro
