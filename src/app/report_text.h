#pragma once

#include "destination_folder.h"
#include "program_error.h"
#include "transfer_report.h"

#include <QByteArray>
#include <QString>

namespace pakuro {

// How pakuro-transfer puts a transfer into words, in the run's language,
// for a terminal or standard output (names and paths escaped so that they
// cannot steer the terminal, see terminal_text.h), and into a log for
// scripts.

// An error as pakuro-transfer prints it: meaning and number, path, detail.
QString problemText(const ProgramError &error);

// Why an entry was not copied or its source stayed, e.g. "skipped, a file
// of that name is already there"; empty for a plain copy or deletion.
QString outcomeText(EntryOutcome outcome);

// One line for --verbose, as the entry is handled:
// "DSC0001.JPG: copied to /disk/dsc0001.jpg", "DSC0001.JPG: deleted, …",
// "DSC0002.JPG: skipped, …", with the reason where there is one.
QString entryLine(const EntryResult &entry, const DestinationFolder &destinationFolder);

// The closing summary: copied, and each way a file was not copied or its
// source stayed, counted for what it is; bytes and time; how many files
// stay in SOURCE (deleting from a card: on the card, and why); whether the
// transfer was interrupted.
QString summaryLine(const TransferReport &report, bool interrupted);

// One JSON object on a line of its own, for --log:
// {"time", "source", "outcome", "target", "bytes", "reason"} and, where
// there is one, "errno" and "detail". "reason" is a stable word
// ("disk-full", "changed-after-read", …), the same in every language;
// "detail" says it in the run's language. Every string is valid Unicode:
// bytes of a name that are not text become U+FFFD.
QByteArray logLine(const EntryResult &entry, const QString &sourceFolder, const DestinationFolder &destinationFolder);

} // namespace pakuro
