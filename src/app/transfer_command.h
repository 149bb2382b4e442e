#pragma once

#include "exit_status.h"
#include "transfer_settings.h"

#include <QStringList>

#include <variant>

namespace pakuro {

// What a pakuro-transfer command line asks for.
struct TransferCommand {
    TransferSettings settings;
    bool dryRun = false;
    bool eject = false;   // eject the card at the end of a move that left no selected file on it
    bool verbose = false; // a line per entry and the summary, on standard output
    QString logFile;      // where to append the report as JSON lines; empty for none
};

// A command line answered without any transfer: --help and --version
// (status kExitDone, the text for standard output), or a wrong command
// line (status kExitUsage, the text says why and belongs on standard
// error). The text ends with a line break.
struct CommandAnswer {
    ExitStatus status;
    QString text;
};

using ParsedCommand = std::variant<TransferCommand, CommandAnswer>;

// Reads the command line (arguments[0] is the program). Ends nothing
// itself: the caller prints an answer and exits with its status. Throws
// ProgramError when a preset it names cannot be read whole. An unknown
// option close to a known one names the known one.
// The texts are in the run's language; --preset needs a QCoreApplication
// (it looks for the program's folder).
ParsedCommand parseTransferCommand(const QStringList &arguments);

} // namespace pakuro
