// pakuro-transfer: one transfer from the command line, with the same
// engine and the same safety as the window program. The settings come from
// the options, or from a preset slot that the options override.

#include "card_folder.h"
#include "dry_run_report.h"
#include "error_text.h"
#include "exit_status.h"
#include "folder_listing.h"
#include "native_arguments.h"
#include "pakuro_version.h"
#include "program_error.h"
#include "posix_file_system.h"
#include "report_text.h"
#include "terminal.h"
#include "terminal_progress.h"
#include "transfer.h"
#include "transfer_command.h"
#include "translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

// Only the top folder of SOURCE is read. When it holds no files but has
// sub-folders (a card's root, most likely), say where the files may be.
void pointToSubFolder(const QString &source)
{
    const QString sub = suggestedSubFolder(source);
    if (sub.isEmpty())
        return;
    printError(QCoreApplication::translate(
                   "TransferMain",
                   "%1 holds no files, only folders, and only the files directly inside SOURCE are read.\n"
                   "Give a sub-folder as SOURCE, for example:\n  %2")
                   .arg(source, sub));
}

// The progress on the terminal, and with --verbose a line per entry as it
// is handled, on standard output. Where those lines go to the terminal
// too, they are the progress: a bar redrawn between them would tear them.
class CommandLineSink : public ProgressSink {
public:
    CommandLineSink(TerminalProgress &bar, bool verbose)
        : bar_(verbose && isTerminal(stdout) ? nullptr : &bar), verbose_(verbose)
    {
    }
    void showBar() override { forward([](TerminalProgress &bar) { bar.showBar(); }); }
    void setValue(float percent) override { forward([=](TerminalProgress &bar) { bar.setValue(percent); }); }
    void hideBar() override { forward([](TerminalProgress &bar) { bar.hideBar(); }); }
    void checkingCopies() override { forward([](TerminalProgress &bar) { bar.checkingCopies(); }); }
    void entryCopied(const QString &entryName, qint64 bytes) override
    {
        forward([&](TerminalProgress &bar) { bar.entryCopied(entryName, bytes); });
    }
    void entryDone(const EntryResult &result, const QString &destinationFolder) override
    {
        forward([&](TerminalProgress &bar) { bar.entryDone(result, destinationFolder); });
        if (verbose_)
            printLine(stdout, entryLine(result, destinationFolder));
    }

private:
    template<typename Call>
    void forward(Call call)
    {
        if (bar_)
            call(*bar_);
    }

    TerminalProgress *bar_;
    bool verbose_;
};

// What the run did: the summary on a terminal or with --verbose, and the
// log for scripts. A log that cannot be written is said, not fatal: the
// transfer itself is done.
void present(const TransferReport &report, const TransferCommand &command)
{
    if (command.verbose || isTerminal(stdout))
        printLine(stdout, summaryLine(report));
    if (command.logFile.isEmpty())
        return;
    QFile log(command.logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(logLines(report, command.settings.sourceFolder)) < 0
        || !log.flush())
        printError(QCoreApplication::translate("TransferMain", "cannot write the log %1: %2")
                       .arg(command.logFile, log.errorString()));
}

QHash<QString, qint64> sizesOf(const QString &folder, const SourceList &entries)
{
    QHash<QString, qint64> sizes;
    for (const SourceEntry &entry : entries)
        sizes.insert(entry.name, QFileInfo(folder + QLatin1Char('/') + entry.name).size());
    return sizes;
}

// Every file of the folder, selected; the names are not kept twice.
SourceList sourceEntriesOf(QStringList names)
{
    SourceList entries;
    entries.reserve(size_t(names.size()));
    for (QString &name : names)
        entries.push_back({std::move(name), true});
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pakuro-transfer"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    installTranslations(QStringLiteral("pakuro-transfer"));

    PosixFileSystem fs;
    TerminalProgress progress(stderr);
    try {
        ParsedCommand parsed = parseTransferCommand(nativeArguments(argc, argv));
        if (const CommandAnswer *answer = std::get_if<CommandAnswer>(&parsed)) {
            std::fputs(answer->text.toUtf8().constData(), answer->status == kExitDone ? stdout : stderr);
            return answer->status;
        }
        TransferCommand &command = std::get<TransferCommand>(parsed);
        TransferSettings &settings = command.settings;
        const SourceList entries = sourceEntriesOf(listFiles(fs, settings.sourceFolder));
        if (entries.empty())
            pointToSubFolder(settings.sourceFolder);
        if (command.dryRun) {
            printDryRun(settings, entries, fs, stdout);
            return kExitDone;
        }
        if (progress.enabled())
            progress.expectSizes(sizesOf(settings.sourceFolder, entries));
        CommandLineSink sink(progress, command.verbose);
        const TransferReport report = runTransfer(settings, entries, sink, fs);
        progress.hideBar();
        present(report, command);
        if (report.failure)
            throw *report.failure;
        if (report.sourcesLeft() > 0)
            return kExitSourcesKept;
    } catch (const ProgramError &failure) {
        progress.hideBar();
        printError(errorText(failure));
        return kExitFailed;
    }
    return kExitDone;
}
