#pragma once

#include "transfer_report.h"

#include <QString>

namespace pakuro {

// How the windows put a transfer's report into words.

// Why an entry's source stayed or it was not copied, in Japanese; empty
// for the plain outcomes (copied, deleted, unselected).
QString outcomeReason(EntryOutcome outcome, bool deleteAsked);

// Below the closing sentence: how many files were copied and how many were
// not (or, with deletion asked, stay in the source folder), and why, by
// reason. Empty when every selected entry went the plain way.
QString summaryText(const TransferReport &report);

// Deleting from a card: the sentence that says how many files stay on it
// and why, so that nobody formats a card still holding photos. Empty for
// any other source, without deletion, and when the card holds nothing more.
QString stayingText(const TransferReport &report);

// For the message box's details: one line per entry that did not go the
// plain way, its name (in its shown form) and why.
QString detailsText(const TransferReport &report);

} // namespace pakuro
