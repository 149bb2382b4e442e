#include "dry_run_report.h"

#include "dry_run_file_system.h"
#include "native_name.h"
#include "transfer.h"

#include <QCoreApplication>
#include <QDir>

#include <vector>

namespace pakuro {
namespace {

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

// A path as a user would type it ("disk//a.jpg" reads "disk/a.jpg").
QString shown(const QString &path)
{
    return QDir::cleanPath(path);
}

QString entryLine(const EntryResult &entry, const QString &target, const DryRunFileSystem &fs)
{
    const QString name = displayName(entry.name);
    switch (entry.outcome) {
    case EntryOutcome::Copied:
    case EntryOutcome::Deleted:
        if (fs.replaced(target))
            return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2 (replaces the file there)"))
                .arg(name, displayName(shown(target)));
        return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2")).arg(name, displayName(shown(target)));
    case EntryOutcome::Skipped:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: skipped, a file of that name is already there")).arg(name);
    case EntryOutcome::FolderInTheWay:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: skipped, a folder of that name is in the way")).arg(name);
    case EntryOutcome::AlreadyWritten:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: not copied, another file of this transfer takes that name"))
            .arg(name);
    case EntryOutcome::SameFile:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: left alone, it is the target file itself")).arg(name);
    case EntryOutcome::NotRegularFile:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: not copied, it is not a regular file")).arg(name);
    default:
        break;
    }
    return text(QT_TRANSLATE_NOOP("DryRun", "%1: not selected")).arg(name);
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
    if (fs.foldersMade().isEmpty())
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun", "Would copy into the folder %1")).arg(shown(report.destinationFolder)));
    bool anyCopied = false;
    for (const EntryResult &entry : report.entries) {
        printLine(out, entryLine(entry, report.targetPath(entry), fs));
        anyCopied = anyCopied || madeCopy(entry.outcome);
    }
    if (settings.deletesSources() && anyCopied)
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun",
                                              "The source of every file copied would be deleted once its copy is "
                                              "checked on the disk.")));
    std::fflush(out);
}

} // namespace pakuro
