#include "copy_pass.h"

#include "lookup.h"
#include "name_match.h"
#include "naming.h"
#include "platform_error.h"
#include "verified_deletion.h"

#include <limits>

namespace pakuro {
namespace {

constexpr int kMaxCounter = std::numeric_limits<qint16>::max();

class CopyPass {
public:
    CopyPass(const QString &destination, const TransferSettings &settings, const SourceList &entries,
             ProgressSink &progress, FileSystem &fs)
        : destination_(destination), settings_(settings), entries_(entries), progress_(progress), fs_(fs),
          lookups_(fs), deletion_(fs, destination, settings.deletesSources())
    {
    }

    void run()
    {
        progress_.showBar();
        progress_.setValue(0);
        try {
            for (size_t j = 0; j < entries_.size(); ++j) {
                const SourceEntry &entry = entries_[j];
                FileOutcome outcome = FileOutcome::Unselected;
                QString target;
                if (entry.selected)
                    outcome = copyEntry(entry.name, &target);
                progress_.entryDone(entry.name, outcome, target);
                reportProgress(j);
            }
            if (settings_.deletesSources())
                progress_.checkingCopies();
            deletion_.finish();
        } catch (const PlatformError &) {
            deletion_.finishAfterFailure();
            throw;
        }
        progress_.hideBar();
    }

private:
    FileOutcome copyEntry(const QString &name, QString *target)
    {
        const QString source = settings_.sourceFolder + name;
        if (settings_.renamesFiles())
            return copyRenamed(source, name, target);
        if (settings_.overwritesFiles())
            return copyOverwriting(source, name, target);
        return copySkipping(source, name, target);
    }

    FileOutcome copyRenamed(const QString &source, const QString &name, QString *target)
    {
        for (;;) {
            // The search only moves forward; the copy just written is found
            // by the next entry's search, so the counter is not advanced here.
            QString candidate = renamedCandidate(name);
            while (!lookups_.lookup(candidate, LookupScope::FilesOnly).isEmpty()) {
                if (counter_ == kMaxCounter)
                    throw PlatformError(err::Overflow, candidate);
                ++counter_;
                candidate = renamedCandidate(name);
            }
            *target = caseOf(candidate, settings_.writesUpperCase());
            if (copyOne(source, *target, ReplaceMode::NoReplace) != CopyOutcome::TargetExists)
                return FileOutcome::Copied;
            // Taken meanwhile, or by an entry the lookup does not count: search on.
            lookups_.noteCreated(*target, EntryKind::File);
        }
    }

    FileOutcome copyOverwriting(const QString &source, const QString &name, QString *target)
    {
        // An existing file whose name differs only in case is the target:
        // it is replaced under its own name, so one file remains, not two.
        // (A name that only matched as a wildcard is another file.)
        const QString existing = lookups_.lookup(destination_ + name, LookupScope::FilesOnly);
        *target = foldedName(existing) == foldedName(name) ? destination_ + existing
                                                           : caseOf(destination_ + name, settings_.writesUpperCase());
        if (copyOne(source, *target, ReplaceMode::Replace) == CopyOutcome::SameFile)
            return FileOutcome::SameFile;
        return FileOutcome::Copied;
    }

    FileOutcome copySkipping(const QString &source, const QString &name, QString *target)
    {
        if (!lookups_.lookup(destination_ + name, LookupScope::FilesOnly).isEmpty())
            return FileOutcome::Skipped;
        *target = caseOf(destination_ + name, settings_.writesUpperCase());
        if (copyOne(source, *target, ReplaceMode::NoReplace) == CopyOutcome::TargetExists)
            return FileOutcome::Skipped;
        return FileOutcome::Copied;
    }

    CopyOutcome copyOne(const QString &source, const QString &target, ReplaceMode mode)
    {
        const CopyResult result = fs_.copyFile(source, target, mode, checksumming_);
        if (result.outcome == CopyOutcome::Copied) {
            lookups_.noteCreated(target, EntryKind::File);
            deletion_.copied(source, target, result.checksum);
        }
        return result.outcome;
    }

    QString renamedCandidate(const QString &name) const
    {
        return destination_ + pattern_.prefix + numberText(counter_, pattern_.width) + nameTail(name);
    }

    void reportProgress(size_t j)
    {
        const double percent = 100.0 / double(entries_.size()) * double(j + 1);
        progress_.setValue(float(percent));
    }

    const QString &destination_;
    const TransferSettings &settings_;
    const SourceList &entries_;
    ProgressSink &progress_;
    FileSystem &fs_;
    LookupCache lookups_;
    VerifiedDeletion deletion_;
    NamePattern pattern_ = parseNamePattern(settings_.namePattern);
    int counter_ = 1;
    Checksumming checksumming_ = settings_.deletesSources() ? Checksumming::Take : Checksumming::Skip;
};

} // namespace

void CopyStart(const QString &DestinationFile, const TransferSettings &settings, const SourceList &entries,
               ProgressSink &progress, FileSystem &fs)
{
    CopyPass(DestinationFile, settings, entries, progress, fs).run();
}

} // namespace pakuro
