#pragma once

#include "copy_pass.h"
#include "file_system.h"
#include "transfer_report.h"
#include "transfer_settings.h"

#include <vector>

namespace pakuro {

// Finishes the work of transfers into settings.destinationFolder that were
// killed after naming copies and before deleting their sources (their
// journals are left in that folder), so that a rerun does not copy those
// photos twice. A selected entry whose source a left journal records is
// finished when its copy is still in that folder (or a folder made in it),
// the copy read back from the disk is the bytes recorded, the source still
// holds those same bytes and it is a file of its own: the source is deleted
// and the entry recorded Deleted in report, its targetName relative to
// settings.destinationFolder. Anything else is left to be copied as usual.
// A journal is removed once nothing it records is still to be finished.
//
// Only for transfers that delete their sources, with folders normalised.
// Returns the entries finished. Fails as the disk does when a source or a
// copy cannot be read for another reason than a mismatch or a missing file.
std::vector<size_t> finishEarlierTransfers(const TransferSettings &settings, const SourceList &entries, FileSystem &fs,
                                           TransferReport &report);

// The name of a copy finished by finishEarlierTransfers() as seen from the
// folder this transfer's copies go into.
QString nameFromDestination(const QString &targetInBase, const DestinationFolder &base,
                            const DestinationFolder &destination);

} // namespace pakuro
