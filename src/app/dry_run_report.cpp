#include "dry_run_report.h"

#include "dry_run_file_system.h"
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

// Keeps what the pass decides for every entry.
class EntryRecorder : public ProgressSink {
public:
    struct Entry {
        QString name;
        FileOutcome outcome;
        QString target;
    };
    void showBar() override {}
    void setValue(float) override {}
    void hideBar() override {}
    void entryDone(const QString &entryName, FileOutcome outcome, const QString &target) override
    {
        entries.push_back({entryName, outcome, target});
    }
    std::vector<Entry> entries;
};

// A path as a user would type it ("disk//a.jpg" reads "disk/a.jpg").
QString shown(const QString &path)
{
    return QDir::cleanPath(path);
}

QString entryLine(const EntryRecorder::Entry &entry, const DryRunFileSystem &fs)
{
    switch (entry.outcome) {
    case FileOutcome::Copied:
        if (fs.replaced(entry.target))
            return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2 (replaces the file there)")).arg(entry.name, shown(entry.target));
        return text(QT_TRANSLATE_NOOP("DryRun", "%1 -> %2")).arg(entry.name, shown(entry.target));
    case FileOutcome::Skipped:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: skipped, a file of that name is already there")).arg(entry.name);
    case FileOutcome::SameFile:
        return text(QT_TRANSLATE_NOOP("DryRun", "%1: left alone, it is the target file itself")).arg(entry.name);
    case FileOutcome::Unselected:
        break;
    }
    return text(QT_TRANSLATE_NOOP("DryRun", "%1: not selected")).arg(entry.name);
}

void printLine(std::FILE *out, const QString &line)
{
    std::fprintf(out, "%s\n", line.toUtf8().constData());
}

} // namespace

void printDryRun(TransferSettings settings, const SourceList &entries, FileSystem &disk, std::FILE *out)
{
    DryRunFileSystem fs(disk);
    EntryRecorder recorder;
    const QString destination = runTransfer(settings, entries, recorder, fs);

    for (const QString &folder : fs.foldersMade())
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun", "Would create the folder %1")).arg(shown(folder)));
    if (fs.foldersMade().isEmpty())
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun", "Would copy into the folder %1")).arg(shown(destination)));
    bool anyCopied = false;
    for (const EntryRecorder::Entry &entry : recorder.entries) {
        printLine(out, entryLine(entry, fs));
        anyCopied = anyCopied || entry.outcome == FileOutcome::Copied;
    }
    if (settings.deletesSources() && anyCopied)
        printLine(out, text(QT_TRANSLATE_NOOP("DryRun",
                                              "The source of every file copied would be deleted once its copy is "
                                              "checked on the disk.")));
    std::fflush(out);
}

} // namespace pakuro
