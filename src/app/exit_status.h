#pragma once

namespace pakuro {

// What pakuro-transfer's exit status tells a script.
enum ExitStatus {
    kExitDone = 0,        // the transfer ran to its end
    kExitFailed = 1,      // the transfer failed; the message says where and why
    kExitUsage = 2,       // the command line was wrong; nothing was done
    kExitSourcesKept = 3, // --delete was given and some selected sources are still in SOURCE
};

} // namespace pakuro
