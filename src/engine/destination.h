#pragma once

#include "destination_folder.h"
#include "file_system.h"
#include "transfer_settings.h"

namespace pakuro {

// Decides which folder receives the copies and makes sure it exists.
// settings.destinationFolder must already end with the separator
// (normaliseFolders).
//  - numbered folder on: the first of name(1), name(2)… not taken by any
//    entry (case disregarded, hidden ones included) is created;
//  - otherwise a non-empty folder name is used: an entry of exactly that
//    name (hidden or not), else one that differs only in case under its
//    real name, else it is created; an empty name gives the destination
//    folder itself.
// Only the last level is created. Throws ProgramError: 76 when the
// destination is missing, 6 past folder number 32767, 75 with the reason
// when the name is too long for the disk.
DestinationFolder prepareDestination(const TransferSettings &settings, FileSystem &fs);

// A folder name and a name pattern may only name entries directly inside
// the destination: no separator ("/" or "\"), and not "." or "..".
// Throws ProgramError 75, naming the setting, otherwise.
void checkNamesStayInside(const TransferSettings &settings);

} // namespace pakuro
