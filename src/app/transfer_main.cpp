// pakuro-transfer: one transfer from the command line, with the same
// engine and the same safety as the window program.

#include "folder_listing.h"
#include "platform_error.h"
#include "posix_file_system.h"
#include "terminal_progress.h"
#include "transfer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace pakuro;

namespace {

struct Command {
    TransferSettings settings;
};

Command parseCommand(QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Moves the files of SOURCE (a camera card or any folder) into DESTINATION in one step."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("SOURCE"), QStringLiteral("folder to copy every file from"));
    parser.addPositionalArgument(QStringLiteral("DESTINATION"), QStringLiteral("folder to copy into"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("sub-folder NAME inside DESTINATION"),
                                    QStringLiteral("NAME"));
    const QCommandLineOption autoFolder(QStringLiteral("auto-folder"),
                                        QStringLiteral("create a new numbered sub-folder NAME(1), NAME(2)..."));
    const QCommandLineOption rename(QStringLiteral("rename"), QStringLiteral("give the copies numbered names"));
    const QCommandLineOption pattern(QStringLiteral("pattern"),
                                     QStringLiteral("numbered-name pattern, \"#\" for digits (default ###)"),
                                     QStringLiteral("P"), QStringLiteral("###"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"),
                                       QStringLiteral("replace files of the same name (otherwise they are skipped)"));
    const QCommandLineOption upper(QStringLiteral("upper"), QStringLiteral("upper-case names (otherwise lower case)"));
    const QCommandLineOption deleteSources(QStringLiteral("delete"),
                                           QStringLiteral("delete each source once its copy is verified on disk"));
    parser.addOptions({folder, autoFolder, rename, pattern, overwrite, upper, deleteSources});
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        std::fputs("pakuro-transfer: SOURCE と DESTINATION を指定してください (--help)\n", stderr);
        std::exit(2);
    }
    Command command;
    TransferSettings &s = command.settings;
    s.sourceFolder = positional[0];
    s.destinationFolder = positional[1];
    s.newFolderName = parser.value(folder);
    s.namePattern = parser.value(pattern);
    s.autoCreateFolder = parser.isSet(autoFolder);
    s.autoRename = parser.isSet(rename);
    s.overwriteFiles = parser.isSet(overwrite);
    s.upperCaseNames = parser.isSet(upper);
    s.deleteAfterTransfer = parser.isSet(deleteSources);
    return command;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pakuro-transfer"));
    Command command = parseCommand(app);

    PosixFileSystem fs;
    TerminalProgress progress(stderr);
    try {
        SourceList entries;
        for (const QString &name : listFiles(fs, command.settings.sourceFolder))
            entries.push_back({name, true});
        runTransfer(command.settings, entries, progress, fs);
    } catch (const PlatformError &failure) {
        progress.hideBar();
        std::fprintf(stderr, "pakuro-transfer: %s\n", failure.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
