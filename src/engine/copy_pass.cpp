// The copy pass walks the source list once. Each selected entry is copied
// into a temporary file of the destination folder and joins the batch
// being filled. Batches wait in one queue, oldest first, and each moves
// through these stages, always to the next one and never back:
//
//   Filling        copies are being written into it
//   DataFlushing   a thread of its own makes its copies durable while the
//                  next batch fills (at most one batch flushes at a time)
//   Named          that flush is over: every copy now has its final name
//   NamesFlushing  the next flush, which began after the names were given,
//                  also flushes the folder, making those names durable
//   (then it leaves the queue: its copies are reported copied and, when
//   sources are to be deleted, handed to VerifiedDeletion, which reads
//   each copy back and deletes its source)
//
// So a copy is named only after a flush that began once it was written,
// and a source is deleted only after a flush that began once its copy
// was named, and after its copy was read back intact. Two batches at most
// hold unnamed copies (Filling and DataFlushing), within what the file
// system may keep open.
//
// When the pass ends early, settle() gives every entry in flight the
// outcome that really happened to it:
//
//   what ended the pass              unnamed copies            named copies
//   a copy, a name, a failed check,  flushed, named, checked   checked and deleted
//   a deletion, a stop asked for     and deleted as usual      as usual
//   a flush of data or of names      dropped: Failed           KeptUnchecked
//
// After a failed name the rest of its batch and the batch behind it are
// dropped (Failed); what was named before it goes on as usual. Once a
// check has failed, VerifiedDeletion deletes nothing more: it reports the
// copies handed to it KeptUnchecked.

#include "copy_pass.h"

#include "background_flush.h"
#include "card_layout.h"
#include "copy_journal.h"
#include "name_match.h"
#include "native_name.h"
#include "program_error.h"
#include "read_ahead.h"
#include "target_choice.h"
#include "verified_deletion.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>

namespace pakuro {
namespace {

// Copies are named in batches: one flush makes a whole batch durable
// before any of it gets a name. Large enough that flushing costs little
// per file, small files included (a flush of the whole disk takes tens of
// milliseconds); small enough that few bytes wait for their names and that
// the descriptors of unnamed copies stay within the process's limit.
constexpr qint64 kBatchBytes = qint64(64) << 20;

// Where sources are deleted, each batch is read back and its sources
// deleted while the batches after it are copied. A transfer of a few
// thousand small photos would fit in one batch and leave all of that
// until after the last copy, so it is cut into this many batches at
// least, each of this many files at least (each costs a flush).
constexpr size_t kBatchesToOverlap = 8;
constexpr size_t kFewestFilesPerBatch = 64;

Reason share(const ProgramError &error)
{
    return std::make_shared<const ProgramError>(error);
}

// Failures that concern one entry's name or size, not the disk as a whole.
bool concernsOnlyItsEntry(const ProgramError &error)
{
    if (error.detail() == Detail::FileTooLarge)
        return true;
    switch (error.systemError()) {
    case ENAMETOOLONG: // longer than the destination's file system allows
    case EFBIG:        // larger than it allows
    case EILSEQ:       // a name it cannot store
    case EINVAL:       // a name it refuses (a character FAT does not take)
        return true;
    }
    return false;
}

QString fileNameOf(const QString &entryName)
{
    return entryName.mid(entryName.lastIndexOf(QLatin1Char('/')) + 1);
}

class CopyPass {
public:
    CopyPass(const DestinationFolder &destination, const TransferSettings &settings, const SourceList &entries,
             ProgressSink &progress, FileSystem &fs, TransferReport &report)
        : destination_(destination), settings_(settings), entries_(entries), progress_(progress), fs_(fs),
          report_(report), targets_(destination, settings, fs),
          deletion_(fs, settings.deletesSources() && !fs.namesAreJournaled(destination.path())
                            ? VerifiedDeletion::Order::AfterEveryCheck
                            : VerifiedDeletion::Order::AsChecked)
    {
        report_.deleteAsked = settings.deletesSources();
        if (report_.entries.size() != entries.size())
            startReport(report_, entries);
        targets_.protectEntryNames(entryNamesInDestination());
    }

    void run()
    {
        progress_.showBar();
        progress_.setValue(0);
        {
            ReadAhead readAhead(fs_, settings_.sourceFolder, entries_.size(), sourcesToRead());
            for (size_t j = 0; j < entries_.size() && !ending(); ++j) {
                readAhead.reached(j);
                copyEntry(j);
                reportProgress(j);
            }
        }
        settle();
        progress_.hideBar();
    }

private:
    enum class Stage { Filling, DataFlushing, Named, NamesFlushing };

    struct Staged {
        size_t entry;
        QString source;
        QString targetName; // empty in renaming mode until the copy is named
        std::unique_ptr<StagedCopy> copy;
    };
    struct Named {
        VerifiedDeletion::Copy check;
        QString targetName;
        qint64 bytes;
    };
    struct Batch {
        Stage stage = Stage::Filling;
        std::vector<Staged> staged; // until named
        std::vector<Named> named;   // from Named on
        qint64 bytes = 0;
    };

    // The path of each source the pass will read, for reading ahead on
    // another thread: it reads only what stays as it is during the pass.
    std::function<QString(size_t)> sourcesToRead() const
    {
        std::vector<bool> reads(entries_.size());
        for (size_t j = 0; j < entries_.size(); ++j)
            reads[j] = entries_[j].selected && report_.entries[j].outcome != EntryOutcome::Deleted;
        return [this, reads = std::move(reads)](size_t j) {
            return reads[j] ? sourcePathOf(settings_.sourceFolder, entries_[j].name) : QString();
        };
    }

    // --- one entry -------------------------------------------------------

    void copyEntry(size_t j)
    {
        try {
            tryCopyEntry(j);
        } catch (const ProgramError &error) {
            failEntry(j, error);
        } catch (const std::bad_alloc &) {
            failEntry(j, ProgramError(err::OutOfMemory, entries_[j].name));
        }
    }

    void tryCopyEntry(size_t j)
    {
        const SourceEntry &entry = entries_[j];
        if (report_.entries[j].outcome == EntryOutcome::Deleted)
            return; // finished before the pass, from an interrupted transfer's journal
        if (!entry.selected) {
            record(j, EntryOutcome::Unselected);
            return;
        }
        const QString source = entrySourcePath(settings_, entry);
        const QString fileName = fileNameOf(entry.name);
        QString targetName;
        if (!settings_.renamesFiles()) {
            const std::variant<QString, EntryOutcome> choice = targets_.choose(fileName, source);
            if (const EntryOutcome *decided = std::get_if<EntryOutcome>(&choice)) {
                record(j, *decided);
                return;
            }
            targetName = std::get<QString>(choice);
            checkTargetName(targetName);
        }
        std::unique_ptr<StagedCopy> copy = fs_.stageCopy(source, destination_.path(), checksumming_);
        if (!copy) {
            record(j, EntryOutcome::NotRegularFile);
            return;
        }
        progress_.entryCopied(entry.name, copy->bytes);
        if (!targetName.isEmpty())
            targets_.reserve(targetName);
        addToBatch({j, source, targetName, std::move(copy)});
    }

    // Every target stands directly inside the destination, under a name
    // its file system takes.
    void checkTargetName(const QString &name)
    {
        if (!isPlainName(name))
            throw ProgramError(err::PathFileAccess, destination_.pathOf(name), Detail::NamePointsOutside);
        if (!destinationNames_.takes(name))
            throwErrno(ENAMETOOLONG, destination_.pathOf(name), Access::Write);
    }

    // A failure while copying entry j: the entry fails; unless it concerns
    // that entry alone, the pass ends.
    void failEntry(size_t j, const ProgramError &error)
    {
        record(j, EntryOutcome::Failed, {}, 0, share(error));
        if (!concernsOnlyItsEntry(error))
            end(error, j);
    }

    // --- the queue of batches ----------------------------------------------

    void addToBatch(Staged staged)
    {
        if (batches_.empty() || batches_.back().stage != Stage::Filling)
            batches_.push_back({});
        Batch &filling = batches_.back();
        filling.bytes += staged.copy->bytes;
        filling.staged.push_back(std::move(staged));
        if (filling.bytes >= kBatchBytes || filling.staged.size() >= batchFiles_)
            passOnFilling();
    }

    // The filling batch is full: the flush before it is waited for (and
    // its batch named), then the filling one is flushed in the background
    // while the next fills.
    void passOnFilling()
    {
        completeFlush();
        if (!flushBroken_)
            startFlush();
    }

    void startFlush()
    {
        bool namesGiven = false;
        for (Batch &batch : batches_) {
            if (batch.stage == Stage::Named) {
                moveOn(batch, Stage::NamesFlushing);
                namesGiven = true;
            } else if (batch.stage == Stage::Filling) {
                moveOn(batch, Stage::DataFlushing);
            }
        }
        flush_.start(namesGiven);
    }

    // Waits for the running flush. Its names are durable now; its copies
    // get their names.
    void completeFlush()
    {
        if (!flush_.running())
            return;
        try {
            flush_.wait();
        } catch (const ProgramError &error) {
            flushFailed(error);
            return;
        }
        while (!batches_.empty() && batches_.front().stage == Stage::NamesFlushing)
            namesAreDurable();
        if (!batches_.empty() && batches_.front().stage == Stage::DataFlushing)
            nameBatch(batches_.front());
    }

    void nameBatch(Batch &batch)
    {
        std::vector<Staged> staged = std::exchange(batch.staged, {});
        moveOn(batch, Stage::Named);
        for (size_t i = 0; i < staged.size(); ++i) {
            try {
                nameCopy(staged[i], batch);
            } catch (const ProgramError &error) {
                const Reason reason = share(error);
                record(staged[i].entry, EntryOutcome::Failed, {}, 0, reason);
                if (concernsOnlyItsEntry(error))
                    continue;
                // The disk refused a name: nothing more is named. What was
                // named before goes on to be checked.
                end(error, staged[i].entry);
                dropStaged(std::vector<Staged>(std::make_move_iterator(staged.begin() + qsizetype(i) + 1),
                                               std::make_move_iterator(staged.end())),
                           reason);
                dropFilling(reason);
                return;
            }
        }
    }

    void nameCopy(Staged &staged, Batch &batch)
    {
        const QString fileName = fileNameOf(entries_[staged.entry].name);
        if (staged.targetName.isEmpty())
            staged.targetName = targets_.nextNumbered(fileName);
        for (qsizetype taken = 0;; ++taken) {
            checkTargetName(staged.targetName);
            const QString target = destination_.pathOf(staged.targetName);
            journal_.aboutToName(staged.source, staged.copy->checksum, staged.targetName);
            switch (fs_.name(*staged.copy, target, replaceModeFor(staged.targetName))) {
            case NameOutcome::Named:
                batch.named.push_back(
                    {{staged.entry, staged.source, target, staged.copy->checksum, staged.copy->source},
                     staged.targetName,
                     staged.copy->bytes});
                return;
            case NameOutcome::TargetIsFolder: record(staged.entry, EntryOutcome::FolderInTheWay); return;
            case NameOutcome::SameFile: record(staged.entry, EntryOutcome::SameFile); return;
            case NameOutcome::TargetTaken:
                // Taken meanwhile by another program, or by something the
                // lookup does not see (a folder, a hidden entry).
                if (!settings_.renamesFiles()) {
                    record(staged.entry, EntryOutcome::Skipped);
                    return;
                }
                if (targets_.tooManyTaken(taken))
                    throw ProgramError(err::FileExists, target, Detail::EveryNumberTaken);
                staged.targetName = targets_.numberedAfterTaken(staged.targetName, fileName);
                break;
            }
        }
    }

    // The front batch's names were made durable by the flush that just
    // ended: its copies are copied for good, and their sources may be
    // checked and deleted.
    void namesAreDurable()
    {
        Batch batch = std::move(batches_.front());
        batches_.pop_front();
        std::vector<VerifiedDeletion::Copy> toCheck;
        for (Named &named : batch.named) {
            record(named.check.entry, EntryOutcome::Copied, named.targetName, named.bytes);
            if (settings_.deletesSources())
                toCheck.push_back(std::move(named.check));
        }
        deletion_.handOver(std::move(toCheck));
        collectDeletions();
    }

    // Every move of a batch is to the next stage. A move that is not is a
    // fault of the pass itself, which must not go on guessing with photos.
    static void moveOn(Batch &batch, Stage next)
    {
        if (int(next) != int(batch.stage) + 1)
            qFatal("copy pass: a batch in stage %d cannot move to stage %d", int(batch.stage), int(next));
        batch.stage = next;
    }

    // --- the end -----------------------------------------------------------

    bool ending()
    {
        if (failure_ || flushBroken_)
            return true;
        if (deletion_.failure())
            return true;
        if (progress_.stopRequested()) {
            report_.stopped = true;
            return true;
        }
        return false;
    }

    // Records the failure that ends the pass (the first one only).
    void end(const ProgramError &error, std::optional<size_t> entry = std::nullopt)
    {
        if (failure_)
            return;
        failure_ = error;
        report_.failedEntry = entry;
    }

    // Brings every batch still in the queue to its end, as the table at the
    // top says, and waits for the last checks.
    void settle()
    {
        completeFlush();
        if (!flushBroken_ && !batches_.empty() && batches_.back().stage == Stage::Filling) {
            startFlush();
            completeFlush();
        }
        if (!flushBroken_ && !batches_.empty()) {
            try {
                fs_.flushFolder(destination_.path());
                for (Batch &batch : batches_)
                    moveOn(batch, Stage::NamesFlushing);
                while (!batches_.empty())
                    namesAreDurable();
            } catch (const ProgramError &error) {
                flushFailed(error);
            }
        }
        if (settings_.deletesSources())
            progress_.checkingCopies();
        deletion_.waitUntilChecked();
        collectDeletions();
        if (!failure_ && deletion_.failure()) {
            failure_ = deletion_.failure();
            report_.failedEntry = deletion_.failedEntry();
        }
        report_.failure = failure_;
    }

    // Nothing flushed after a failed flush can be trusted: no copy staged
    // since gets a name, and no source whose copy was named since is
    // deleted; nothing is flushed any more.
    void flushFailed(const ProgramError &error)
    {
        end(error);
        flushBroken_ = true;
        const Reason reason = share(error);
        for (Batch &batch : batches_) {
            dropStaged(std::move(batch.staged), reason);
            for (const Named &named : batch.named)
                record(named.check.entry, EntryOutcome::KeptUnchecked, named.targetName, named.bytes, reason);
        }
        batches_.clear();
    }

    void dropFilling(const Reason &reason)
    {
        if (!batches_.empty() && batches_.back().stage == Stage::Filling) {
            dropStaged(std::move(batches_.back().staged), reason);
            batches_.pop_back();
        }
    }

    // Staged copies that will never be named: discarded, their sources kept.
    void dropStaged(std::vector<Staged> staged, const Reason &reason)
    {
        for (const Staged &copy : staged)
            record(copy.entry, EntryOutcome::Failed, {}, 0, reason);
    }

    void collectDeletions()
    {
        for (const VerifiedDeletion::Result &result : deletion_.takeResults()) {
            const EntryResult &copied = report_.entries[result.entry];
            record(result.entry, result.outcome, copied.targetName, copied.bytes, result.reason);
        }
    }

    // --- what the entries are ----------------------------------------------

    void record(size_t entry, EntryOutcome outcome, const QString &targetName = {}, qint64 bytes = 0,
                Reason reason = {})
    {
        EntryResult &result = report_.entries[entry];
        result.outcome = outcome;
        result.targetName = targetName;
        result.bytes = bytes;
        result.reason = std::move(reason);
        progress_.entryDone(result, destination_);
    }

    // Copying into a folder the entries come from: their own names there.
    QSet<QString> entryNamesInDestination()
    {
        QSet<QString> names;
        const auto destination = fs_.identify(destination_.path());
        if (!destination)
            return names;
        QHash<QString, bool> isDestination; // per folder of the source
        for (const SourceEntry &entry : entries_) {
            const QString folderPath = splitPath(sourcePathOf(settings_.sourceFolder, entry.name)).folder;
            auto known = isDestination.find(folderPath);
            if (known == isDestination.end()) {
                const auto folder = folderPath.isEmpty() ? std::nullopt : fs_.identify(folderPath);
                known = isDestination.insert(folderPath, folder && folder->sameFileAs(*destination));
            }
            if (*known)
                names.insert(fileNameOf(entry.name));
        }
        return names;
    }

    ReplaceMode replaceModeFor(const QString &targetName) const
    {
        return !settings_.renamesFiles() && settings_.overwritesFiles() && targets_.replacesAListedFile(targetName)
                   ? ReplaceMode::Replace
                   : ReplaceMode::NoReplace;
    }

    size_t filesPerBatch() const
    {
        // Two batches hold unnamed copies at a time: the one flushing and the one filling.
        const size_t mostOpen = std::max<size_t>(1, fs_.copiesStagedAtOnce() / 2);
        if (!settings_.deletesSources())
            return mostOpen;
        const auto selected = size_t(
            std::count_if(entries_.begin(), entries_.end(), [](const SourceEntry &entry) { return entry.selected; }));
        const size_t share = (selected + kBatchesToOverlap - 1) / kBatchesToOverlap;
        return std::min(mostOpen, std::max(kFewestFilesPerBatch, share));
    }

    void reportProgress(size_t j)
    {
        const double percent = 100.0 / double(entries_.size()) * double(j + 1);
        progress_.setValue(float(percent));
    }

    const DestinationFolder &destination_;
    const TransferSettings &settings_;
    const SourceList &entries_;
    ProgressSink &progress_;
    FileSystem &fs_;
    TransferReport &report_;
    TargetChooser targets_;
    VerifiedDeletion deletion_;
    // The destination stays on one disk for the whole pass.
    const NameRule destinationNames_ = fs_.nameRule(destination_.path());
    CopyJournal journal_{fs_, DestinationFolder(settings_.destinationFolder), destination_, settings_.deletesSources()};
    BackgroundFlush flush_{fs_, destination_.path()};
    std::deque<Batch> batches_; // oldest first
    size_t batchFiles_ = filesPerBatch();
    Checksumming checksumming_ = settings_.deletesSources() ? Checksumming::Take : Checksumming::Skip;
    std::optional<ProgramError> failure_; // what ended the pass, first come
    bool flushBroken_ = false;
};

} // namespace

QString entrySourcePath(const TransferSettings &settings, const SourceEntry &entry)
{
    QString path = sourcePathOf(settings.sourceFolder, entry.name);
    if (path.isEmpty())
        throw ProgramError(err::PathFileAccess, entry.name, Detail::EntryPointsOutside);
    return path;
}

void startReport(TransferReport &report, const SourceList &entries)
{
    report.entries.clear();
    report.entries.reserve(entries.size());
    for (const SourceEntry &entry : entries)
        report.entries.push_back(EntryResult{entry.name, EntryOutcome::NotReached, {}, 0, {}});
}

void CopyStart(const DestinationFolder &destinationFolder, const TransferSettings &settings, const SourceList &entries,
               ProgressSink &progress, FileSystem &fs, TransferReport &report)
{
    CopyPass(destinationFolder, settings, entries, progress, fs, report).run();
}

} // namespace pakuro
