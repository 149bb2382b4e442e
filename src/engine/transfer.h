#pragma once

#include "copy_pass.h"

namespace pakuro {

// A whole transfer from the settings alone:
//  1. empty folder texts name no folder: 76, before anything is made;
//  2. both folder texts normalised (written back into settings at once, so
//     the caller keeps them even when the transfer fails);
//  3. the destination folder prepared and locked against other transfers
//     (another one writing there fails this one with 75), and temporary
//     files that killed transfers left there removed;
//  4. the copy pass.
// Touches no widget: safe to run on a worker thread, reporting through
// progress. Never throws ProgramError: a failure is the report's failure,
// with what was done before it.
TransferReport runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                           FileSystem &fs);

} // namespace pakuro
