#pragma once

#include "transfer_report.h"

namespace pakuro {

// Where a pass reports to. The progress window implements it; tests pass a
// recording one. Called on the thread that runs the pass.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showBar() = 0;
    virtual void setValue(float percent) = 0;
    virtual void hideBar() = 0;
    // Each time what became of an entry is known or changes: first whether
    // and where it was copied, later (with deletion asked) whether its
    // source was deleted or kept.
    virtual void entryDone(const EntryResult &result) { Q_UNUSED(result); }
};

} // namespace pakuro
