#pragma once

#include "copy_pass.h"

namespace pakuro {

// Before anything is made: adds up the bytes of the selected entries and
// compares them with the free space of the destination's disk. Where they
// do not fit as they are, the copy pass's own choice of targets decides,
// in a folder that already exists: an entry that will be skipped takes no
// room, and a file that will certainly be replaced counts as freed.
// Returns the bytes of the selected entries. Throws ProgramError 61,
// saying how much is needed and how much is free, when they cannot fit.
// A disk whose free space is not known is not checked. When sizes is given,
// it receives the size of every selected entry, by entry name.
// settings' folder texts must be normalised.
qint64 checkRoom(const TransferSettings &settings, const SourceList &entries, FileSystem &fs,
                 QHash<QString, qint64> *sizes = nullptr);

} // namespace pakuro
