#include "earlier_transfers.h"

#include "copy_journal.h"
#include "destination_folder.h"
#include "program_error.h"

#include <QHash>

namespace pakuro {
namespace {

// A journal lies beside the copies it names, and the copies lie directly
// in base or in a folder directly in it: a record naming anything else
// is none of ours.
bool staysInside(const QString &target)
{
    const QStringList parts = target.split(QLatin1Char('/'));
    return parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), isPlainName);
}

// Whether path holds exactly the recorded bytes. A file that differs or
// is gone simply is not the copy; the disk failing otherwise ends the
// transfer.
bool holds(FileSystem &fs, const QString &path, const Checksum &checksum)
{
    try {
        fs.verify(path, checksum);
        return true;
    } catch (const ProgramError &error) {
        if (error.number() == err::DeviceIO || error.number() == err::FileNotFound ||
            error.number() == err::PastEndOfFile)
            return false;
        throw;
    }
}

class Finisher {
public:
    Finisher(const TransferSettings &settings, const SourceList &entries, FileSystem &fs, TransferReport &report)
        : base_(settings.destinationFolder), fs_(fs), report_(report)
    {
        for (size_t j = 0; j < entries.size(); ++j) {
            if (entries[j].selected)
                selected_.insert(entrySourcePath(settings, entries[j]), j);
        }
    }

    void finish(LeftJournal &journal)
    {
        bool allSettled = true;
        for (const JournalRecord &record : decodeRecords(journal.records())) {
            const auto entry = selected_.constFind(record.source);
            if (entry == selected_.constEnd()) {
                // Deleted by its own transfer, or not asked for this time.
                allSettled = allSettled && !fs_.identify(record.source);
                continue;
            }
            if (finishOne(record, *entry)) {
                finished_.push_back(*entry);
                selected_.erase(entry);
            }
        }
        if (allSettled)
            journal.remove();
    }

    std::vector<size_t> finished() const { return finished_; }

private:
    bool finishOne(const JournalRecord &record, size_t entry)
    {
        if (!staysInside(record.target))
            return false;
        const QString copy = base_.pathOf(record.target);
        const std::optional<FileIdentity> source = fs_.identify(record.source);
        const std::optional<FileIdentity> copied = fs_.identify(copy);
        if (!source || !copied || source->sameFileAs(*copied) || source->size != record.checksum.size)
            return false;
        if (!holds(fs_, copy, record.checksum) || !holds(fs_, record.source, record.checksum))
            return false;
        if (!fs_.deleteIfUnchanged(record.source, *source, record.checksum))
            return false;
        EntryResult &result = report_.entries[entry];
        result.outcome = EntryOutcome::Deleted;
        result.targetName = record.target;
        result.bytes = record.checksum.size;
        return true;
    }

    const DestinationFolder base_;
    FileSystem &fs_;
    TransferReport &report_;
    QHash<QString, size_t> selected_; // source path -> entry, until finished
    std::vector<size_t> finished_;
};

} // namespace

std::vector<size_t> finishEarlierTransfers(const TransferSettings &settings, const SourceList &entries, FileSystem &fs,
                                           TransferReport &report)
{
    Finisher finisher(settings, entries, fs, report);
    for (const std::unique_ptr<LeftJournal> &journal :
         fs.leftJournals(DestinationFolder(settings.destinationFolder).path()))
        finisher.finish(*journal);
    return finisher.finished();
}

QString nameFromDestination(const QString &targetInBase, const DestinationFolder &base,
                            const DestinationFolder &destination)
{
    if (destination == base)
        return targetInBase;
    const QString made = destination.path().mid(destination.path().lastIndexOf(QLatin1Char('/')) + 1);
    if (targetInBase.startsWith(made + QLatin1Char('/')))
        return targetInBase.mid(made.size() + 1);
    return QStringLiteral("../") + targetInBase;
}

} // namespace pakuro
