#include "copy_pass.h"

#include "background_flush.h"

#include "lookup.h"
#include "name_match.h"
#include "naming.h"
#include "native_name.h"
#include "program_error.h"
#include "verified_deletion.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace pakuro {
namespace {

// The renaming counter goes on past 32767, so that every file of a large
// card gets a number; only a number that an int cannot hold fails.
constexpr int kMaxCounter = std::numeric_limits<int>::max();

// Copies are named in batches: one flush makes a whole batch durable
// before any of it gets a name. Large enough that flushing costs little
// per file, small files included (a flush of the whole disk takes tens of
// milliseconds); small enough that few bytes wait for their names and that
// the descriptors of unnamed copies stay within the process's limit.
// While one batch is flushed, the next is copied.
constexpr qint64 kBatchBytes = qint64(64) << 20;

class CopyPass {
public:
    CopyPass(const QString &destination, const TransferSettings &settings, const SourceList &entries,
             ProgressSink &progress, FileSystem &fs, TransferReport &report)
        : destination_(destination), settings_(settings), entries_(entries), progress_(progress), fs_(fs),
          report_(report), lookups_(fs), deletion_(fs)
    {
        report_.deleteAsked = settings.deletesSources();
        startReport(report_, entries);
        const auto sourceFolder = fs.identify(settings.sourceFolder);
        const auto destinationFolder = fs.identify(destination);
        if (sourceFolder && destinationFolder && sourceFolder->sameFileAs(*destinationFolder)) {
            for (const SourceEntry &entry : entries)
                entryNamesHere_.insert(entry.name);
        }
    }

    void run()
    {
        progress_.showBar();
        progress_.setValue(0);
        size_t j = 0;
        try {
            for (; j < entries_.size(); ++j) {
                handleEntry(j);
                reportProgress(j);
            }
            commitRemaining();
            if (settings_.deletesSources())
                progress_.checkingCopies();
            deletion_.waitUntilChecked();
            collectDeletions();
            if (const auto failure = deletion_.failure())
                throw *failure;
        } catch (const ProgramError &error) {
            if (j < entries_.size() && report_.entries[j].outcome == EntryOutcome::NotReached)
                record(j, EntryOutcome::Failed, {}, 0, error.message());
            finishAfterFailure();
            throw;
        }
        progress_.hideBar();
    }

private:
    // Targets are names in the destination folder: a card of 100,000
    // files keeps 100,000 of them, shared between the report and the
    // lookups, and paths are made only for the moment they are needed.
    struct Staged {
        size_t entry;
        QString source;
        QString targetName;
        ReplaceMode mode;
        std::unique_ptr<StagedCopy> copy;
    };

    void handleEntry(size_t j)
    {
        const SourceEntry &entry = entries_[j];
        if (!entry.selected) {
            record(j, EntryOutcome::Unselected);
            return;
        }
        const QString source = settings_.sourceFolder + entry.name;
        QString targetName;
        if (const std::optional<EntryOutcome> decided = chooseTarget(entry.name, source, &targetName)) {
            record(j, *decided);
            return;
        }
        std::unique_ptr<StagedCopy> copy = fs_.stageCopy(source, folderOfTargets(), checksumming_);
        if (!copy) {
            record(j, EntryOutcome::NotRegularFile);
            return;
        }
        progress_.entryCopied(entry.name, copy->bytes);
        if (settings_.renamesFiles())
            targetName = cased(freeCandidate(entry.name));
        reserve(targetName);
        pendingBytes_ += copy->bytes;
        pending_.push_back({j, source, targetName, modeFor(), std::move(copy)});
        if (pendingBytes_ >= kBatchBytes || pending_.size() >= batchFiles_)
            passOnBatch();
    }

    // Decides the target of an entry that is not renamed, or an outcome
    // that needs no copy at all.
    std::optional<EntryOutcome> chooseTarget(const QString &name, const QString &source, QString *targetName)
    {
        if (settings_.renamesFiles())
            return std::nullopt;
        const QString plain = pathOf(name);
        const QString casedName = cased(name);
        if (isReserved(name) || isReserved(casedName))
            return EntryOutcome::AlreadyWritten;
        if (!settings_.overwritesFiles()) {
            // Skip mode: any file of that name, case disregarded, is the target.
            if (!lookups_.lookup(plain, LookupScope::FilesOnly).isEmpty())
                return EntryOutcome::Skipped;
            if (!lookups_.lookup(plain, LookupScope::FilesAndFolders).isEmpty())
                return EntryOutcome::FolderInTheWay;
            *targetName = casedName;
            return std::nullopt;
        }
        *targetName = overwriteTarget(name, casedName);
        if (entryNamesHere_.contains(*targetName) && *targetName != name)
            return EntryOutcome::AlreadyWritten; // another picture of this very transfer
        const QString target = pathOf(*targetName);
        if (lookups_.hasExactName(target, LookupScope::FilesAndFolders)
            && !lookups_.hasExactName(target, LookupScope::FilesOnly))
            return EntryOutcome::FolderInTheWay;
        const auto sourceFile = fs_.identify(source);
        const auto targetFile = fs_.identify(target);
        if (sourceFile && targetFile && sourceFile->sameFileAs(*targetFile))
            return EntryOutcome::SameFile;
        return std::nullopt;
    }

    // Overwrite mode: a file with exactly the name the copy gets is its
    // target; otherwise one whose name differs only in case is replaced
    // under its own name, so one file remains, not two (a name that only
    // matched as a wildcard is another file).
    QString overwriteTarget(const QString &name, const QString &casedName)
    {
        if (lookups_.hasExactName(pathOf(casedName), LookupScope::FilesOnly) || hasWildcards(name))
            return casedName;
        const QString existing = lookups_.lookup(pathOf(name), LookupScope::FilesOnly);
        if (!existing.isEmpty() && foldedName(existing) == foldedName(name))
            return existing;
        return casedName;
    }

    // The first numbered name from the counter on that nothing holds: no
    // file the lookup sees, and no name this transfer has taken or found
    // taken (which also covers names the lookup cannot see, such as hidden
    // ones or case forms that do not fold back).
    QString freeCandidate(const QString &name)
    {
        for (;;) {
            const QString candidate = renamedCandidate(name);
            if (lookups_.lookup(pathOf(candidate), LookupScope::FilesOnly).isEmpty() && !isReserved(candidate)) {
                reserve(candidate);
                return candidate;
            }
            if (counter_ == kMaxCounter)
                throw ProgramError(err::Overflow, pathOf(candidate));
            ++counter_;
        }
    }

    // A batch is full: it is flushed in the background while the next one
    // is copied. The batch flushed before it gets its names now, and the
    // names given before that (made durable by the same flush) go on to
    // be checked.
    void passOnBatch()
    {
        completeFlush();
        startFlush();
    }

    void startFlush()
    {
        flushing_ = std::exchange(pending_, {});
        pendingBytes_ = 0;
        flush_.start(!namesToFlush_.empty());
    }

    // Waits for the running flush, if any, and names its batch.
    void completeFlush()
    {
        if (!flush_.running())
            return;
        try {
            flush_.wait();
        } catch (const ProgramError &error) {
            // Nothing flushed after a failed flush can be trusted: no copy
            // staged since gets a name, no source named since is deleted.
            dropStaged(flushing_, error);
            dropStaged(pending_, error);
            keepNamedUnchecked(error);
            throw;
        }
        handOverNamed();
        std::vector<Staged> batch = std::exchange(flushing_, {});
        for (size_t i = 0; i < batch.size(); ++i) {
            try {
                nameStaged(batch[i], &namesToFlush_);
            } catch (const ProgramError &error) {
                // The copies named before it are still checked and their
                // sources deleted; the ones after it are dropped.
                batch.erase(batch.begin(), batch.begin() + qsizetype(i));
                dropStaged(batch, error);
                dropStaged(pending_, error);
                throw;
            }
        }
    }

    // Flushes and names everything still staged, and makes the names durable.
    void commitRemaining()
    {
        completeFlush();
        if (!pending_.empty()) {
            startFlush();
            completeFlush();
        }
        if (namesToFlush_.empty())
            return;
        try {
            fs_.flushFolder(folderOfTargets());
        } catch (const ProgramError &error) {
            keepNamedUnchecked(error);
            throw;
        }
        handOverNamed();
    }

    // Names that may not be durable: their sources are never deleted.
    void keepNamedUnchecked(const ProgramError &error)
    {
        for (const VerifiedDeletion::Copy &copy : std::exchange(namesToFlush_, {})) {
            const EntryResult &copied = report_.entries[copy.entry];
            record(copy.entry, EntryOutcome::KeptUnchecked, copied.targetName, copied.bytes, error.message());
        }
    }

    // The copies whose names are durable now go on to be checked.
    void handOverNamed()
    {
        if (settings_.deletesSources())
            deletion_.handOver(std::exchange(namesToFlush_, {}));
        namesToFlush_.clear();
        collectDeletions();
    }

    // Staged copies that will never be named: discarded, their sources kept.
    void dropStaged(std::vector<Staged> &batch, const ProgramError &error)
    {
        for (const Staged &staged : batch)
            record(staged.entry, EntryOutcome::Failed, {}, 0, error.message());
        batch.clear();
        pendingBytes_ = 0;
    }

    void nameStaged(Staged &staged, std::vector<VerifiedDeletion::Copy> *named)
    {
        for (;;) {
            const QString target = pathOf(staged.targetName);
            switch (fs_.name(*staged.copy, target, staged.mode)) {
            case NameOutcome::Named:
                record(staged.entry, EntryOutcome::Copied, staged.targetName, staged.copy->bytes);
                named->push_back({staged.entry, staged.source, target, staged.copy->checksum, staged.copy->source});
                return;
            case NameOutcome::TargetIsFolder:
                record(staged.entry, EntryOutcome::FolderInTheWay);
                return;
            case NameOutcome::SameFile:
                record(staged.entry, EntryOutcome::SameFile);
                return;
            case NameOutcome::TargetTaken:
                // Taken meanwhile by another program, or by something the
                // lookup does not see (a folder, a hidden entry).
                if (!settings_.renamesFiles()) {
                    record(staged.entry, EntryOutcome::Skipped);
                    return;
                }
                reserve(staged.targetName);
                staged.targetName = cased(freeCandidate(entries_[staged.entry].name));
                reserve(staged.targetName);
                break;
            }
        }
    }

    // After a failure, copies already made are still named, checked and
    // their sources deleted, as they would have been one by one.
    void finishAfterFailure() noexcept
    {
        try {
            commitRemaining();
        } catch (const ProgramError &) {
        }
        deletion_.waitUntilChecked();
        collectDeletions();
    }

    void collectDeletions()
    {
        for (const VerifiedDeletion::Result &result : deletion_.takeResults()) {
            const EntryResult &copied = report_.entries[result.entry];
            record(result.entry, result.outcome, copied.targetName, copied.bytes, result.reason);
            if (result.endsTransfer)
                report_.failedEntry = result.entry;
        }
    }

    void record(size_t entry, EntryOutcome outcome, const QString &targetName = {}, qint64 bytes = 0,
                const QString &reason = {})
    {
        EntryResult &result = report_.entries[entry];
        if (outcome == EntryOutcome::Failed && !report_.failedEntry)
            report_.failedEntry = entry;
        result.outcome = outcome;
        result.targetName = targetName;
        result.bytes = bytes;
        result.reason = reason;
        progress_.entryDone(result, destination_);
    }

    // A name this transfer has written, is about to write, or found taken:
    // never written again by a later entry.
    void reserve(const QString &name)
    {
        if (!isReserved(name))
            lookups_.noteCreated(targetsFolder_, name, EntryKind::File);
    }
    bool isReserved(const QString &name) { return lookups_.wasNoted(pathOf(name)); }

    QString pathOf(const QString &name) const { return destination_ + name; }
    QString cased(const QString &name) const { return convertCase(name, settings_.writesUpperCase()); }

    ReplaceMode modeFor() const
    {
        return !settings_.renamesFiles() && settings_.overwritesFiles() ? ReplaceMode::Replace
                                                                        : ReplaceMode::NoReplace;
    }

    // Copies are written beside their targets, all in the destination folder.
    QString folderOfTargets() const { return destination_; }

    QString renamedCandidate(const QString &name) const
    {
        return pattern_.prefix + numberText(counter_, pattern_.width) + nameTail(name);
    }

    void reportProgress(size_t j)
    {
        const double percent = 100.0 / double(entries_.size()) * double(j + 1);
        progress_.setValue(float(percent));
    }

    const QString &destination_;
    const QString targetsFolder_ = splitPath(destination_).folder; // as the lookups key it
    const TransferSettings &settings_;
    const SourceList &entries_;
    ProgressSink &progress_;
    FileSystem &fs_;
    TransferReport &report_;
    LookupCache lookups_;
    VerifiedDeletion deletion_;
    // The entries' own names when the copies go into the source folder.
    QSet<QString> entryNamesHere_;
    std::vector<Staged> pending_;  // being copied
    qint64 pendingBytes_ = 0;
    std::vector<Staged> flushing_; // copied, being flushed
    BackgroundFlush flush_{fs_, destination_};
    std::vector<VerifiedDeletion::Copy> namesToFlush_; // named since the last flush
    // Two batches wait unnamed at a time: the one being flushed and the one being copied.
    size_t batchFiles_ = std::max<size_t>(1, fs_.copiesStagedAtOnce() / 2);
    NamePattern pattern_ = parseNamePattern(settings_.namePattern);
    int counter_ = 1;
    Checksumming checksumming_ = settings_.deletesSources() ? Checksumming::Take : Checksumming::Skip;
};

} // namespace

void startReport(TransferReport &report, const SourceList &entries)
{
    report.entries.clear();
    report.entries.reserve(entries.size());
    for (const SourceEntry &entry : entries)
        report.entries.push_back(EntryResult{entry.name, EntryOutcome::NotReached, {}, 0, {}});
}

void CopyStart(const QString &DestinationFile, const TransferSettings &settings, const SourceList &entries,
               ProgressSink &progress, FileSystem &fs, TransferReport &report)
{
    CopyPass(DestinationFile, settings, entries, progress, fs, report).run();
}

void CopyStart(const QString &DestinationFile, const TransferSettings &settings, const SourceList &entries,
               ProgressSink &progress, FileSystem &fs)
{
    TransferReport report;
    CopyStart(DestinationFile, settings, entries, progress, fs, report);
}

} // namespace pakuro
