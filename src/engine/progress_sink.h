#pragma once

#include <QString>

namespace pakuro {

enum class FileOutcome {
    Copied,     // copied under the target name (and the source deleted when asked)
    Skipped,    // skip mode: the target existed; the source is kept
    SameFile,   // overwrite mode: the target is the source itself; left alone
    Unselected, // not selected in the list
};

// Where a pass reports to. The progress window implements it; tests pass a
// recording one. Called on the thread that runs the pass.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showBar() = 0;
    virtual void setValue(float percent) = 0;
    virtual void hideBar() = 0;
    // After each entry, with the path written (empty unless Copied).
    virtual void entryDone(const QString &entryName, FileOutcome outcome, const QString &target)
    {
        Q_UNUSED(entryName);
        Q_UNUSED(outcome);
        Q_UNUSED(target);
    }
    // Once, after the last entry, when the pass waits for the copies to be
    // read back from the disk before their sources are deleted (only when
    // deleting). hideBar() follows when that is done.
    virtual void checkingCopies() {}
};

} // namespace pakuro
