/*
 * Puts a transfer into words: a line per handled entry, a closing summary, and a JSON line per
 * entry for the log. Every phrase shown to the user is looked up in the "Report" translation
 * context. Names and paths shown on a terminal pass through terminalText, and errors are worded by
 * errorText in the locale's language. summaryLine folds related outcomes into one count each
 * through countOf. When the source is a card, it also says why files stay there. logLine builds
 * one compact object per entry, with its strings passed through displayName.
 */
#include "report_text.h"

#include "card_layout.h"
#include "error_words.h"
#include "native_name.h"
#include "terminal_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace pakuro {
namespace {

// Looks english up at run time; the strings themselves are marked with QT_TRANSLATE_NOOP in the
// same "Report" context so that the translation tools collect them.
QString text(const char *english)
{
    return QCoreApplication::translate("Report", english);
}

QString bytesText(qint64 bytes)
{
    // The C locale keeps sizes the same in every language: base 1024 with one decimal, so 1536
    // bytes gives "1.5 KB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// A path as a user would type it, fit for a terminal.
QString shownPath(const QString &path)
{
    // cleanPath first drops doubled slashes, "." parts and a trailing slash, then the result is
    // escaped for the terminal.
    return terminalText(QDir::cleanPath(path));
}

// Adds report.count for each listed outcome; an empty list gives 0.
int countOf(const TransferReport &report, std::initializer_list<EntryOutcome> outcomes)
{
    int total = 0;
    for (const EntryOutcome outcome : outcomes)
        total += report.count(outcome);
    return total;
}

// Deleting from a card: how many files stay on it, and why.
QString stayingOnTheCard(const StayingFiles &staying)
{
    // When nothing stays, the summary gets no card clause at all.
    if (staying.total() == 0)
        return {};
    // Each cause is listed only when its count is above zero, in this order; with 2 unselected, 1
    // kept and a total() of 3 the clause reads "; 3 stay on the card (2 not selected, 1 copied but
    // kept)".
    const std::pair<int, const char *> parts[] = {
        {staying.unselected, QT_TRANSLATE_NOOP("Report", "%1 not selected")},
        {staying.notCopied, QT_TRANSLATE_NOOP("Report", "%1 not copied")},
        {staying.kept, QT_TRANSLATE_NOOP("Report", "%1 copied but kept")},
        {staying.outside, QT_TRANSLATE_NOOP("Report", "%1 outside the camera folders")},
    };
    QStringList why;
    for (const auto &[count, words] : parts) {
        if (count > 0)
            why << text(words).arg(count);
    }
    return text(QT_TRANSLATE_NOOP("Report", "; %1 stay on the card (%2)"))
        .arg(staying.total())
        .arg(why.join(QStringLiteral(", ")));
}

} // namespace

// Gives terminalText to errorText, where logLine calls errorText without it for the log's detail.
QString problemText(const ProgramError &error)
{
    return errorText(error, languageOfLocale(), terminalText);
}

QString outcomeText(EntryOutcome outcome)
{
    // Copied and Deleted give empty text because entryLine words those two itself, with the target
    // path.
    switch (outcome) {
    case EntryOutcome::NotReached: return text(QT_TRANSLATE_NOOP("Report", "not copied, the transfer ended before it"));
    case EntryOutcome::Unselected: return text(QT_TRANSLATE_NOOP("Report", "not selected"));
    case EntryOutcome::Copied:
    case EntryOutcome::Deleted: return {};
    case EntryOutcome::Skipped:
        return text(QT_TRANSLATE_NOOP("Report", "skipped, a file of that name is already there"));
    case EntryOutcome::FolderInTheWay:
        return text(QT_TRANSLATE_NOOP("Report", "skipped, a folder of that name is in the way"));
    case EntryOutcome::AlreadyWritten:
        return text(QT_TRANSLATE_NOOP("Report", "not copied, another file of this transfer takes that name"));
    case EntryOutcome::SameFile: return text(QT_TRANSLATE_NOOP("Report", "left alone, it is the target file itself"));
    case EntryOutcome::NotRegularFile: return text(QT_TRANSLATE_NOOP("Report", "not copied, it is not a regular file"));
    case EntryOutcome::KeptChanged: return text(QT_TRANSLATE_NOOP("Report", "kept, it changed after it was read"));
    case EntryOutcome::KeptUnchecked: return text(QT_TRANSLATE_NOOP("Report", "kept, its copy could not be checked"));
    case EntryOutcome::Failed: return text(QT_TRANSLATE_NOOP("Report", "failed"));
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

QString entryLine(const EntryResult &entry, const DestinationFolder &destinationFolder)
{
    const QString name = terminalText(entry.name);
    // The target path is computed for every outcome, but it is used only in the Copied and Deleted
    // wordings.
    const QString target = shownPath(destinationFolder.pathOf(entry.targetName));
    QString line;
    if (entry.outcome == EntryOutcome::Copied)
        line = text(QT_TRANSLATE_NOOP("Report", "%1: copied to %2")).arg(name, target);
    else if (entry.outcome == EntryOutcome::Deleted)
        line = text(QT_TRANSLATE_NOOP("Report", "%1: deleted, its copy %2 is checked")).arg(name, target);
    else
        line = name + QStringLiteral(": ") + outcomeText(entry.outcome);
    // An error text may span several lines; its newlines become ", " so that the entry stays on
    // one line.
    if (entry.reason)
        line += QStringLiteral(" (") + problemText(*entry.reason).replace(QLatin1Char('\n'), QStringLiteral(", ")) +
                QLatin1Char(')');
    return line;
}

QString summaryLine(const TransferReport &report, bool interrupted)
{
    // A clean run reads e.g. "3 copied (1.5 KB) in 2.3 s"; other parts are inserted before the
    // time only when they occur.
    QString line = text(QT_TRANSLATE_NOOP("Report", "%1 copied (%2)"))
                       .arg(report.copiedCount())
                       .arg(bytesText(report.bytesCopied()));
    // "skipped" gathers five outcomes and "kept" two, so every outcome other than Copied and
    // Unselected is counted under exactly one word.
    const std::pair<int, const char *> parts[] = {
        {countOf(report, {EntryOutcome::Skipped, EntryOutcome::FolderInTheWay, EntryOutcome::AlreadyWritten,
                          EntryOutcome::SameFile, EntryOutcome::NotRegularFile}),
         QT_TRANSLATE_NOOP("Report", "%1 skipped")},
        {report.count(EntryOutcome::Failed), QT_TRANSLATE_NOOP("Report", "%1 failed")},
        {report.count(EntryOutcome::NotReached), QT_TRANSLATE_NOOP("Report", "%1 not reached")},
        {countOf(report, {EntryOutcome::KeptChanged, EntryOutcome::KeptUnchecked}),
         QT_TRANSLATE_NOOP("Report", "%1 kept")},
        {report.count(EntryOutcome::Deleted), QT_TRANSLATE_NOOP("Report", "%1 deleted")},
    };
    for (const auto &[count, words] : parts) {
        if (count > 0)
            line += QStringLiteral(", ") + text(words).arg(count);
    }
    // elapsedMs 2340 gives " in 2.3 s", always with one decimal.
    line += text(QT_TRANSLATE_NOOP("Report", " in %1 s")).arg(double(report.elapsedMs) / 1000.0, 0, 'f', 1);
    // A card gets the itemised reasons; any other source gets a plain count, and only when
    // sourcesLeft() is not zero.
    if (report.sourceIsCard())
        line += stayingOnTheCard(report.staying());
    else if (const int left = report.sourcesLeft())
        line += text(QT_TRANSLATE_NOOP("Report", "; %1 stay in SOURCE")).arg(left);
    if (interrupted)
        line += text(QT_TRANSLATE_NOOP("Report", "; interrupted"));
    return line;
}

QByteArray logLine(const EntryResult &entry, const QString &sourceFolder, const DestinationFolder &destinationFolder)
{
    // Cleans the path and makes it fit for JSON text.
    const auto valid = [](const QString &path) { return displayName(QDir::cleanPath(path)); };
    // target and reason are JSON null when there is no copy or no reason, so every object carries
    // the same six keys.
    QJsonObject object{
        {QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODate)},
        {QStringLiteral("source"), valid(sourcePathOf(sourceFolder, entry.name))},
        {QStringLiteral("outcome"), QString::fromLatin1(outcomeKey(entry.outcome))},
        {QStringLiteral("target"),
         madeCopy(entry) ? QJsonValue(valid(destinationFolder.pathOf(entry.targetName))) : QJsonValue()},
        {QStringLiteral("bytes"), entry.bytes},
        {QStringLiteral("reason"), entry.reason ? QJsonValue(reasonWord(*entry.reason)) : QJsonValue()},
    };
    if (entry.reason) {
        // "errno" is added only when errnoName knows a name for the system error.
        if (const QString name = errnoName(entry.reason->systemError()); !name.isEmpty())
            object.insert(QStringLiteral("errno"), name);
        // Unlike entryLine, the detail is not terminal-escaped; newlines become ", " as on the
        // terminal.
        object.insert(
            QStringLiteral("detail"),
            displayName(errorText(*entry.reason, languageOfLocale()).replace(QLatin1Char('\n'), QStringLiteral(", "))));
    }
    // Compact output has no line break, so one is appended to keep one object per line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace pakuro
