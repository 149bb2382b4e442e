#include "report_text.h"

#include "native_name.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace pakuro {
namespace {

QString text(const char *english)
{
    return QCoreApplication::translate("Report", english);
}

QString bytesText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// A path as a user would type it: "disk//a.jpg" reads "disk/a.jpg".
QString shownPath(const QString &path)
{
    return displayName(QDir::cleanPath(path));
}

int countOf(const TransferReport &report, std::initializer_list<EntryOutcome> outcomes)
{
    int total = 0;
    for (const EntryOutcome outcome : outcomes)
        total += report.count(outcome);
    return total;
}

} // namespace

QString outcomeText(EntryOutcome outcome)
{
    switch (outcome) {
    case EntryOutcome::NotReached: return text(QT_TRANSLATE_NOOP("Report", "not copied, the transfer stopped before it"));
    case EntryOutcome::Unselected: return text(QT_TRANSLATE_NOOP("Report", "not selected"));
    case EntryOutcome::Copied:
    case EntryOutcome::Deleted: return {};
    case EntryOutcome::Skipped: return text(QT_TRANSLATE_NOOP("Report", "skipped, a file of that name is already there"));
    case EntryOutcome::FolderInTheWay: return text(QT_TRANSLATE_NOOP("Report", "skipped, a folder of that name is in the way"));
    case EntryOutcome::AlreadyWritten:
        return text(QT_TRANSLATE_NOOP("Report", "not copied, another file of this transfer takes that name"));
    case EntryOutcome::SameFile: return text(QT_TRANSLATE_NOOP("Report", "left alone, it is the target file itself"));
    case EntryOutcome::NotRegularFile: return text(QT_TRANSLATE_NOOP("Report", "not copied, it is not a regular file"));
    case EntryOutcome::KeptChanged: return text(QT_TRANSLATE_NOOP("Report", "kept, it changed after it was read"));
    case EntryOutcome::KeptUnchecked: return text(QT_TRANSLATE_NOOP("Report", "kept, its copy could not be checked"));
    case EntryOutcome::Failed: return text(QT_TRANSLATE_NOOP("Report", "failed"));
    }
    return {};
}

QString entryLine(const EntryResult &entry, const QString &destinationFolder)
{
    const QString name = displayName(entry.name);
    const QString target = destinationFolder + entry.targetName;
    QString line;
    if (entry.outcome == EntryOutcome::Copied)
        line = text(QT_TRANSLATE_NOOP("Report", "%1: copied to %2")).arg(name, shownPath(target));
    else if (entry.outcome == EntryOutcome::Deleted)
        line = text(QT_TRANSLATE_NOOP("Report", "%1: deleted, its copy %2 is checked")).arg(name, shownPath(target));
    else
        line = name + QStringLiteral(": ") + outcomeText(entry.outcome);
    if (!entry.reason.isEmpty())
        line += QStringLiteral(" (") + QString(entry.reason).replace(QLatin1Char('\n'), QStringLiteral(", ")) + QLatin1Char(')');
    return line;
}

QString summaryLine(const TransferReport &report)
{
    const int skipped = countOf(report, {EntryOutcome::Skipped, EntryOutcome::FolderInTheWay,
                                         EntryOutcome::AlreadyWritten, EntryOutcome::SameFile,
                                         EntryOutcome::NotRegularFile, EntryOutcome::NotReached});
    const int kept = countOf(report, {EntryOutcome::KeptChanged, EntryOutcome::KeptUnchecked, EntryOutcome::Failed});
    QString line = text(QT_TRANSLATE_NOOP("Report", "%1 copied (%2), %3 skipped, %4 kept, %5 deleted in %6 s"))
                       .arg(report.copiedCount())
                       .arg(bytesText(report.bytesCopied()))
                       .arg(skipped)
                       .arg(kept)
                       .arg(report.count(EntryOutcome::Deleted))
                       .arg(double(report.elapsedMs) / 1000.0, 0, 'f', 1);
    if (const int left = report.sourcesLeft())
        line += text(QT_TRANSLATE_NOOP("Report", "; %1 stay in SOURCE")).arg(left);
    return line;
}

QByteArray logLines(const TransferReport &report, const QString &sourceFolder)
{
    const QString when = QDateTime::currentDateTime().toString(Qt::ISODate);
    QByteArray lines;
    for (const EntryResult &entry : report.entries) {
        QJsonObject object{
            {QStringLiteral("time"), when},
            {QStringLiteral("source"), shownPath(sourceFolder + entry.name)},
            {QStringLiteral("outcome"), QString::fromLatin1(outcomeKey(entry.outcome))},
            {QStringLiteral("target"), entry.targetName.isEmpty() ? QJsonValue() : QJsonValue(shownPath(report.targetPath(entry)))},
            {QStringLiteral("bytes"), entry.bytes},
            {QStringLiteral("reason"), entry.reason.isEmpty() ? QJsonValue() : QJsonValue(entry.reason)},
        };
        lines += QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    return lines;
}

} // namespace pakuro
