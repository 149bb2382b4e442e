// pakuro-transfer: one transfer from the command line, with the same
// engine and the same safety as the window program. The settings come from
// the options, or from a preset slot that the options override.

#include "card_folder.h"
#include "dry_run_report.h"
#include "error_text.h"
#include "exit_status.h"
#include "folder_listing.h"
#include "pakuro_version.h"
#include "platform_error.h"
#include "posix_file_system.h"
#include "terminal_progress.h"
#include "transfer.h"
#include "transfer_command.h"
#include "translations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace pakuro;

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "pakuro-transfer: %s\n", message.toUtf8().constData());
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

QHash<QString, qint64> sizesOf(const QString &folder, const QStringList &names)
{
    QHash<QString, qint64> sizes;
    for (const QString &name : names)
        sizes.insert(name, QFileInfo(folder + QLatin1Char('/') + name).size());
    return sizes;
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
        TransferCommand command = parseTransferCommand(QCoreApplication::arguments());
        TransferSettings &settings = command.settings;
        const QStringList names = listFiles(fs, settings.sourceFolder);
        if (names.isEmpty())
            pointToSubFolder(settings.sourceFolder);
        SourceList entries;
        for (const QString &name : names)
            entries.push_back({name, true});
        if (command.dryRun) {
            printDryRun(settings, entries, fs, stdout);
            return kExitDone;
        }
        progress.expectSizes(sizesOf(settings.sourceFolder, names));
        const TransferReport report = runTransfer(settings, entries, progress, fs);
        if (report.failure)
            throw *report.failure;
        if (report.sourcesLeft() > 0)
            return kExitSourcesKept;
    } catch (const PlatformError &failure) {
        progress.hideBar();
        printError(errorText(failure));
        return kExitFailed;
    }
    return kExitDone;
}
