/*
 * Prints a dry run of a transfer by running the engine over a DryRunFileSystem layered on the
 * disk, with a progress sink that ignores every call. The returned report and the folders and
 * replacements the wrapper recorded become translated lines on out. An engine failure is rethrown
 * before anything is printed. Output comes in this order: the folder lines, one line per entry,
 * then the notes on deleted sources and on files left outside the camera folders.
 */
#include "dry_run_report.h"

#include "dry_run_file_system.h"
#include "report_text.h"
#include "terminal_text.h"
#include "transfer.h"

#include <QCoreApplication>
#include <QDir>

namespace pakuro {
namespace {

// The lookup uses the same "DryRun" context as the QT_TRANSLATE_NOOP markers below, so extracted
// phrases and lookups match.
QString text(const char *english)
{
    return QCoreApplication::translate("DryRun", english);
}

// The pass's own decisions are in the report; nothing needs to listen.
class Silent : public ProgressSink {
public:
    void showBar() override {}
    void setValue(float) override {}
    void hideBar() override {}
};

QString shown(const QString &path)
{
    return terminalText(QDir::cleanPath(path));
}

// Entries that made no copy get the ordinary report line; for a copy, fs.replaced says whether the
// target already held a file.
QString dryRunLine(const EntryResult &entry, const QString &target, const DryRunFileSystem &fs)
{
    if (!madeCopy(entry))
        return entryLine(entry, {});
    const QString name = terminalText(entry.name);
    if (fs.replaced(target))
        return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2 (replaces the file there)")).arg(name, shown(target));
    return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2")).arg(name, shown(target));
}

void printLine(std::FILE *out, const QString &line)
{
    std::fprintf(out, "%s\n", line.toUtf8().constData());
}

} // namespace

void printDryRun(TransferSettings settings, const SourceList &entries, FileSystem &disk, std::FILE *out)
{
    DryRunFileSystem fs(disk);
    Silent silent;
    const TransferReport report = runTransfer(settings, entries, silent, fs);
    if (report.failure)
        throw *report.failure;

    for (const QString &folder : fs.foldersMade())
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun", "Would create the folder %1")).arg(shown(folder)));
    // With no folder to make, the report's destination folder is named instead, so the output
    // always starts with where copies go.
    if (fs.foldersMade().isEmpty())
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun", "Would copy into the folder %1"))
                           .arg(shown(report.destinationFolder.path())));
    bool anyCopied = false;
    for (const EntryResult &entry : report.entries) {
        printLine(out, dryRunLine(entry, report.targetPath(entry), fs));
        anyCopied = anyCopied || madeCopy(entry);
    }
    if (settings.deletesSources() && anyCopied)
        printLine(out,
                  text(QT_TRANSLATE_NOOP("DryRun", "The source of every file copied would be deleted once its copy is "
                                                   "checked on the disk.")));
    // value_or(0) makes a missing count and a zero count both print nothing.
    if (const int outside = report.filesOutsideCardFolders.value_or(0))
        printLine(out,
                  text(QT_TRANSLATE_NOOP("DryRun", "%1 files of the card outside its camera folders would stay on it."))
                      .arg(outside));
    std::fflush(out);
}

} // namespace pakuro
