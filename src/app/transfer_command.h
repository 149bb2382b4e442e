#pragma once

#include "transfer_settings.h"

#include <QStringList>

namespace pakuro {

// What a pakuro-transfer command line asks for.
struct TransferCommand {
    TransferSettings settings;
    bool dryRun = false;
    bool verbose = false; // a line per entry and the summary, on standard output
    QString logFile;      // where to append the report as JSON lines; empty for none
};

// Reads the command line (arguments[0] is the program). --help and
// --version print to standard output and end the program with 0; a wrong
// command line prints why on standard error and ends it with 2. Throws
// ProgramError when a preset it names cannot be read whole.
// Needs a QCoreApplication; the texts are in the run's language.
TransferCommand parseTransferCommand(const QStringList &arguments);

} // namespace pakuro
