#pragma once

#include "transfer_report.h"

#include <QByteArray>
#include <QString>

namespace pakuro {

// How pakuro-transfer puts a transfer's report into words, in the run's
// language, and into a log for scripts.

// Why an entry was not copied or its source stayed, e.g. "skipped, a file
// of that name is already there"; empty for a plain copy or deletion.
QString outcomeText(EntryOutcome outcome);

// One line for --verbose, as the entry is handled:
// "DSC0001.JPG: copied to /disk/dsc0001.jpg", "DSC0001.JPG: deleted", …
QString entryLine(const EntryResult &entry, const QString &destinationFolder);

// The closing summary: copied, skipped, kept, deleted, bytes and time.
QString summaryLine(const TransferReport &report);

// One JSON object per entry, each on a line of its own, for --log:
// {"source": …, "outcome": "copied", "target": …, "bytes": N, "reason": …}.
QByteArray logLines(const TransferReport &report, const QString &sourceFolder);

} // namespace pakuro
