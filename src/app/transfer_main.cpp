// pakuro-transfer: one transfer from the command line, with the same
// engine and the same safety as the window program. The settings come from
// the options, or from a preset slot that the options override.

#include "append_log.h"
#include "card_folder.h"
#include "card_layout.h"
#include "dry_run_file_system.h"
#include "dry_run_report.h"
#include "exit_status.h"
#include "interruption.h"
#include "native_arguments.h"
#include "pakuro_version.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "report_text.h"
#include "terminal.h"
#include "terminal_progress.h"
#include "terminal_text.h"
#include "transfer.h"
#include "transfer_command.h"
#include "translations.h"
#include "udisks_ejector.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

using namespace pakuro;

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "pakuro-transfer: %s\n", message.toUtf8().constData());
}

void printLine(std::FILE *stream, const QString &line)
{
    std::fprintf(stream, "%s\n", line.toUtf8().constData());
    std::fflush(stream);
}

// Only the top folder of SOURCE is read, unless it is a card. When it holds
// no files but has sub-folders, say where the files may be.
void pointToSubFolder(const QString &source)
{
    const QString sub = suggestedSubFolder(source);
    if (sub.isEmpty())
        return;
    printError(QCoreApplication::translate(
                   "TransferMain",
                   "%1 holds no files, only folders, and only the files directly inside SOURCE are read.\n"
                   "Give a sub-folder as SOURCE, for example:\n  %2")
                   .arg(shellQuoted(source), shellQuoted(sub)));
}

// Where what became of every entry goes, line by line as each outcome is
// final: the --log file, appended to and handed to the system at once, so
// that even a killed run leaves a line for every source it deleted.
class ReportLog {
public:
    ReportLog(const QString &path, const QString &sourceFolder) : log_(path), path_(path), sourceFolder_(sourceFolder)
    {
    }

    void write(const EntryResult &entry, const DestinationFolder &destination)
    {
        if (!log_.append(logLine(entry, sourceFolder_, destination)) && !failed_) {
            failed_ = true;
            printError(QCoreApplication::translate("TransferMain", "cannot write the log %1").arg(shellQuoted(path_)));
        }
    }
    bool failed() const { return failed_; }

private:
    AppendLog log_;
    QString path_;
    QString sourceFolder_;
    bool failed_ = false;
};

// The progress on the terminal, with --verbose a line per entry as it is
// handled on standard output, and the log. Where the verbose lines go to
// the terminal too, they are the progress: a bar redrawn between them
// would tear them.
class CommandLineSink : public ProgressSink {
public:
    CommandLineSink(TerminalProgress &bar, bool verbose, bool deleteAsked, ReportLog *log)
        : bar_(verbose && isTerminal(stdout) ? nullptr : &bar), verbose_(verbose), deleteAsked_(deleteAsked), log_(log)
    {
    }
    bool wantsEntrySizes() const override { return bar_ && bar_->wantsEntrySizes(); }
    void bytesToCopy(qint64 total, const QHash<QString, qint64> &sizes) override
    {
        forward([&](TerminalProgress &bar) { bar.bytesToCopy(total, sizes); });
    }
    void showBar() override
    {
        forward([](TerminalProgress &bar) { bar.showBar(); });
    }
    void setValue(float percent) override
    {
        forward([=](TerminalProgress &bar) { bar.setValue(percent); });
    }
    void hideBar() override
    {
        forward([](TerminalProgress &bar) { bar.hideBar(); });
    }
    void checkingCopies() override
    {
        forward([](TerminalProgress &bar) { bar.checkingCopies(); });
    }
    void entryCopied(const QString &entryName, qint64 bytes) override
    {
        forward([&](TerminalProgress &bar) { bar.entryCopied(entryName, bytes); });
    }
    void entryDone(const EntryResult &result, const DestinationFolder &destinationFolder) override
    {
        forward([&](TerminalProgress &bar) { bar.entryDone(result, destinationFolder); });
        if (verbose_)
            printLine(stdout, entryLine(result, destinationFolder));
        if (log_ && isFinal(result.outcome, deleteAsked_))
            log_->write(result, destinationFolder);
    }
    bool stopRequested() override { return interruption::requested() != 0; }

    // The entries whose outcome never became final while the transfer ran
    // (never reached, or the transfer failed before it began).
    void logTheRest(const TransferReport &report)
    {
        if (!log_)
            return;
        for (const EntryResult &entry : report.entries) {
            if (!isFinal(entry.outcome, deleteAsked_))
                log_->write(entry, report.destinationFolder);
        }
    }

private:
    template<typename Call> void forward(Call call)
    {
        if (bar_)
            call(*bar_);
    }

    TerminalProgress *bar_;
    bool verbose_;
    bool deleteAsked_;
    ReportLog *log_;
};

// Every file of the folder, selected; the names are not kept twice.
SourceList sourceEntriesOf(QStringList names)
{
    SourceList entries;
    entries.reserve(size_t(names.size()));
    for (QString &name : names)
        entries.push_back({std::move(name), true});
    return entries;
}

// What the run did, for a script: its exit status. Entries that failed on
// their own (a name or a size the disk refuses) are told one by one.
int exitStatusOf(const TransferReport &report, const ReportLog *log)
{
    if (const int signal = interruption::requested())
        return interruption::exitStatus(signal);
    if (report.failure)
        return kExitFailed;
    bool anyFailed = false;
    for (const EntryResult &entry : report.entries) {
        if (entry.outcome == EntryOutcome::Failed && entry.reason) {
            printError(problemText(*entry.reason));
            anyFailed = true;
        }
    }
    if (anyFailed || (log && log->failed()))
        return kExitFailed;
    return report.sourcesLeft() > 0 ? kExitSourcesKept : kExitDone;
}

// --eject: a move that left no selected file on the card ends with the
// card ejected. Whatever else happened, it stays mounted.
int ejectWhenAsked(const TransferCommand &command, const TransferReport &report, int status)
{
    if (!command.eject)
        return status;
    const auto say = [](const char *words) { printError(QCoreApplication::translate("TransferMain", words)); };
    if (!report.deleteAsked || report.failure || report.stopped || interruption::requested() ||
        report.sourcesLeft() > 0) {
        say(QT_TRANSLATE_NOOP("TransferMain", "the card is not ejected: selected files stay on it"));
        return status;
    }
    UDisksEjector ejector;
    switch (ejector.eject(command.settings.sourceFolder)) {
    case EjectOutcome::Ejected:
        printLine(stdout, QCoreApplication::translate("TransferMain", "The card is ejected and can be taken out."));
        return status;
    case EjectOutcome::NotRemovable:
        say(QT_TRANSLATE_NOOP("TransferMain", "the card is not ejected: SOURCE is on no removable drive"));
        return kExitFailed;
    case EjectOutcome::Busy:
        say(QT_TRANSLATE_NOOP("TransferMain", "the card is not ejected: a program still uses a file on it"));
        return kExitFailed;
    case EjectOutcome::Failed:
        say(QT_TRANSLATE_NOOP("TransferMain", "the card could not be ejected; it stays mounted"));
        return kExitFailed;
    }
    return status;
}

int run(const TransferCommand &command)
{
    PosixFileSystem fs;
    TransferSettings settings = command.settings;
    // A dry run lists the card as it is: it does not put back held sources.
    DryRunFileSystem unchanged(fs);
    const SourceList entries = sourceEntriesOf(
        listSourceFiles(command.dryRun ? static_cast<FileSystem &>(unchanged) : fs, settings.sourceFolder));
    if (entries.empty() && !cardRootOf(fs, settings.sourceFolder))
        pointToSubFolder(settings.sourceFolder);
    if (command.dryRun) {
        printDryRun(settings, entries, fs, stdout);
        return kExitDone;
    }
    std::unique_ptr<ReportLog> log;
    if (!command.logFile.isEmpty()) {
        try {
            log = std::make_unique<ReportLog>(command.logFile, settings.sourceFolder);
        } catch (const ProgramError &failure) {
            printError(
                QCoreApplication::translate("TransferMain", "cannot open the log: %1").arg(problemText(failure)));
            return kExitUsage;
        }
    }
    TerminalProgress progress(stderr);
    CommandLineSink sink(progress, command.verbose, settings.deletesSources(), log.get());
    interruption::watch();
    const TransferReport report = runTransfer(settings, entries, sink, fs);
    progress.hideBar();
    sink.logTheRest(report);
    if (command.verbose || isTerminal(stdout) || interruption::requested())
        printLine(stdout, summaryLine(report, interruption::requested() != 0));
    if (report.failure)
        printError(problemText(*report.failure));
    return ejectWhenAsked(command, report, exitStatusOf(report, log.get()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pakuro-transfer"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    installTranslations(QStringLiteral("pakuro-transfer"));

    try {
        ParsedCommand parsed = parseTransferCommand(nativeArguments(argc, argv));
        if (const CommandAnswer *answer = std::get_if<CommandAnswer>(&parsed)) {
            std::fputs(answer->text.toUtf8().constData(), answer->status == kExitDone ? stdout : stderr);
            return answer->status;
        }
        return run(std::get<TransferCommand>(parsed));
    } catch (const ProgramError &failure) {
        printError(problemText(failure));
        return kExitFailed;
    } catch (const std::bad_alloc &) {
        printError(problemText(ProgramError(err::OutOfMemory, QString())));
        return kExitFailed;
    }
}
