/*
 * Writes and reads the journal lines for copies about to be named in a transfer that deletes its
 * sources. encodeRecord makes one text line of hex name bytes, size and hash. decodeRecords splits
 * a journal at line breaks and keeps each line that decodeRecord accepts. CopyJournal opens its
 * file in the base folder when constructed; aboutToName then appends one record per naming until
 * an append fails.
 */
#include "copy_journal.h"

#include "native_name.h"

#include <QList>

namespace pakuro {
namespace {

// "1" then the source's bytes in hex, the size, the hash in hex and the
// target's bytes in hex, separated by spaces.
constexpr char kVersion = '1';

// Accepts only lowercase hex of even, nonzero length, the form encodeRecord writes; any other
// character rejects the whole line.
std::optional<QByteArray> fromHex(const QByteArray &hex)
{
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return std::nullopt;
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex);
}

std::optional<JournalRecord> decodeRecord(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 5 || fields[0] != QByteArray(1, kVersion))
        return std::nullopt;
    bool sizeRead = false;
    bool hashRead = false;
    const qint64 size = fields[2].toLongLong(&sizeRead);
    const quint64 hash = fields[3].toULongLong(&hashRead, 16);
    const std::optional<QByteArray> source = fromHex(fields[1]);
    const std::optional<QByteArray> target = fromHex(fields[4]);
    if (!sizeRead || !hashRead || size < 0 || !source || !target)
        return std::nullopt;
    return JournalRecord{decodeName(*source), {hash, size}, decodeName(*target)};
}

} // namespace

QByteArray encodeRecord(const JournalRecord &record)
{
    return kVersion + QByteArrayLiteral(" ") + encodeName(record.source).toHex() + ' ' +
           QByteArray::number(record.checksum.size) + ' ' + QByteArray::number(record.checksum.hash, 16) + ' ' +
           encodeName(record.target).toHex() + '\n';
}

std::vector<JournalRecord> decodeRecords(const QByteArray &records)
{
    std::vector<JournalRecord> decoded;
    qsizetype start = 0;
    // A trailing piece with no line break is never decoded, so a line cut short by a kill is
    // dropped.
    for (qsizetype end; (end = records.indexOf('\n', start)) >= 0; start = end + 1) {
        if (std::optional<JournalRecord> record = decodeRecord(records.sliced(start, end - start)))
            decoded.push_back(std::move(*record));
    }
    return decoded;
}

CopyJournal::CopyJournal(FileSystem &fs, const DestinationFolder &base, const DestinationFolder &destination,
                         bool deletesSources)
{
    if (!deletesSources || base.isEmpty())
        return;
    if (destination != base) {
        const qsizetype slash = destination.path().lastIndexOf(QLatin1Char('/'));
        // For destination base/trip, the slash splits off base, which must equal base. For /trip,
        // the slash is at 0, and max keeps the parent as / rather than empty.
        if (DestinationFolder(destination.path().left(std::max<qsizetype>(slash, 1))) != base)
            return; // only folders made directly in base
        prefix_ = destination.path().mid(slash + 1) + QLatin1Char('/');
    }
    file_ = fs.startJournal(base.path());
}

void CopyJournal::aboutToName(const QString &source, const Checksum &checksum, const QString &targetName)
{
    // After one failed append the file is released, so later calls write nothing.
    if (file_ && !file_->append(encodeRecord({source, checksum, prefix_ + targetName})))
        file_.reset();
}

} // namespace pakuro
