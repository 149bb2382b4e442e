#pragma once

#include "file_system.h"
#include "progress_sink.h"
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
// lower case. Sources are deleted on request, only once their copies are
// verified on the disk. The bar moves after every entry, selected or not.
//
// Throws PlatformError at the first copy or deletion that fails; entries
// handled before it stay handled, the failed one leaves its source and any
// old target intact. Numbering past 32767 fails with 6. Creates no folders.
void CopyStart(const QString &DestinationFile, const TransferSettings &settings,
               const SourceList &entries, ProgressSink &progress, FileSystem &fs);

} // namespace pakuro
