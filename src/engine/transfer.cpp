#include "transfer.h"

#include "card_layout.h"
#include "destination.h"
#include "earlier_transfers.h"
#include "room.h"

#include <QElapsedTimer>

namespace pakuro {
namespace {

// entries with those given no longer selected.
SourceList withoutEntries(SourceList entries, const std::vector<size_t> &given)
{
    for (const size_t entry : given)
        entries[entry].selected = false;
    return entries;
}

void checkFolderTexts(const TransferSettings &settings)
{
    if (settings.sourceFolder.trimmed().isEmpty())
        throw ProgramError(err::PathNotFound, QString(), Detail::SourceFolderNotGiven);
    if (settings.destinationFolder.trimmed().isEmpty())
        throw ProgramError(err::PathNotFound, QString(), Detail::DestinationFolderNotGiven);
    checkNamesStayInside(settings);
}

void checkEntriesStayInside(const TransferSettings &settings, const SourceList &entries)
{
    for (const SourceEntry &entry : entries)
        entrySourcePath(settings, entry);
}

// Files a card keeps outside its camera and video folders stay on it: the
// report counts them, so that a move is not taken for an emptied card.
void countWhatStaysOnTheCard(const TransferSettings &settings, FileSystem &fs, TransferReport &report)
{
    if (!settings.deletesSources())
        return;
    if (const std::optional<QString> root = cardRootOf(fs, settings.sourceFolder))
        report.filesOutsideCardFolders = countFilesOutsideCardFolders(fs, *root);
}

void transfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress, FileSystem &fs,
              TransferReport &report)
{
    checkFolderTexts(settings);
    checkEntriesStayInside(settings, entries);
    normaliseFolders(settings);
    countWhatStaysOnTheCard(settings, fs, report);
    const DestinationFolder base(settings.destinationFolder);
    std::vector<size_t> finished;
    if (settings.deletesSources()) {
        finished = finishEarlierTransfers(settings, entries, fs, report);
        // Where the finished ones are, should preparing the folder fail; a
        // transfer that finished none has no folder to tell of then.
        if (!finished.empty())
            report.destinationFolder = base;
    }
    QHash<QString, qint64> sizes;
    const qint64 total =
        checkRoom(settings, withoutEntries(entries, finished), fs, progress.wantsEntrySizes() ? &sizes : nullptr);
    progress.bytesToCopy(total, sizes);
    const DestinationFolder destination = prepareDestination(settings, fs);
    const std::unique_ptr<FolderLock> lock = fs.lockFolder(destination.path());
    fs.removeLeftovers(destination.path());
    report.destinationFolder = destination;
    for (const size_t entry : finished) {
        EntryResult &result = report.entries[entry];
        result.targetName = nameFromDestination(result.targetName, base, destination);
        progress.entryDone(result, destination);
    }
    CopyStart(destination, settings, entries, progress, fs, report);
}

} // namespace

TransferReport runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                           FileSystem &fs)
{
    QElapsedTimer clock;
    clock.start();
    TransferReport report;
    report.deleteAsked = settings.deletesSources();
    startReport(report, entries);
    try {
        transfer(settings, entries, progress, fs, report);
    } catch (const ProgramError &failure) {
        report.failure = failure;
    } catch (const std::bad_alloc &) {
        // What was done so far stays in the report: copies made and
        // sources deleted must still be told.
        report.failure = ProgramError(err::OutOfMemory, QString());
    }
    report.elapsedMs = clock.elapsed();
    return report;
}

} // namespace pakuro
