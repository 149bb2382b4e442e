#pragma once

#include "copy_pass.h"

namespace pakuro {

// A whole transfer from the settings alone: both folder texts normalised
// (written back into settings at once, so the caller keeps them even when
// the transfer fails), the destination folder prepared, then the copy
// pass. Touches no widget: safe to run on a worker thread, reporting
// through progress. Returns the folder the copies went into.
// Throws PlatformError when preparing or copying fails.
QString runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                    FileSystem &fs);

} // namespace pakuro
