#pragma once

#include "file_system.h"
#include "transfer_settings.h"

#include <QString>

namespace pakuro {

// Decides which folder receives the copies and makes sure it exists; the
// result ends with the separator. settings.destinationFolder must already
// end with it (normaliseFolders).
//  - numbered folder on: the first of name(1), name(2)… not taken by any
//    entry (case disregarded) is created;
//  - otherwise a non-empty folder name is used, found without regard to
//    case under its real name, or created; an empty one gives the
//    destination followed by a second separator.
// Only the last level is created. Throws ProgramError (76 when the
// destination is missing, 6 past folder number 32767).
QString prepareDestination(const TransferSettings &settings, FileSystem &fs);

} // namespace pakuro
