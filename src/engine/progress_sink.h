#pragma once

#include "destination_folder.h"
#include "transfer_report.h"

#include <QHash>

namespace pakuro {

// Where a pass reports to. The progress window implements it; tests pass a
// recording one. Called on the thread that runs the pass.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Whether bytesToCopy() is to be told each entry's size as well (a table
    // of them all, taken from the look at the sources made anyway).
    virtual bool wantsEntrySizes() const { return false; }
    // Once, before anything is made: the bytes the selected entries hold, in
    // all and, when wanted, by entry name (else sizes is empty).
    virtual void bytesToCopy(qint64 total, const QHash<QString, qint64> &sizes)
    {
        Q_UNUSED(total);
        Q_UNUSED(sizes);
    }
    virtual void showBar() = 0;
    virtual void setValue(float percent) = 0;
    virtual void hideBar() = 0;
    // When an entry's bytes have been copied (into a temporary file of the
    // destination); what becomes of the copy follows through entryDone().
    virtual void entryCopied(const QString &entryName, qint64 bytes)
    {
        Q_UNUSED(entryName);
        Q_UNUSED(bytes);
    }
    // Each time what became of an entry is known or changes: first whether
    // and where it was copied, later (with deletion asked) whether its
    // source was deleted or kept. Its copy is named in destinationFolder.
    // isFinal(result, deleteAsked) tells whether it can still change.
    virtual void entryDone(const EntryResult &result, const DestinationFolder &destinationFolder)
    {
        Q_UNUSED(result);
        Q_UNUSED(destinationFolder);
    }
    // Once, after the last entry, when the pass waits for the last copies
    // to be read back from the disk before their sources are deleted (only
    // when deleting). hideBar() follows when that is done.
    virtual void checkingCopies() {}
    // Asked between entries: when it says yes, the transfer takes no more
    // entries, settles the ones in flight and ends, stopped.
    virtual bool stopRequested() { return false; }
};

} // namespace pakuro
