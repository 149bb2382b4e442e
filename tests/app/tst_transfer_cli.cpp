/*
 * Runs pakuro-transfer as a child process on temporary trees of a card and a disk, and checks its
 * exit status, what it prints and both trees afterwards. Resource limits are set in the child
 * only, a terminal is given to it through script, and arguments that are not UTF-8 reach it
 * through a shell that rebuilds their bytes. snapshot and namedTargets turn trees and dry-run
 * output into lists that compare directly, and RemovedAtEnd clears names QDir cannot reach. The
 * command-line reader is also called in-process through parse, whose answers carry the text and
 * status a real run would print and exit with.
 */
#include "folder_listing.h"
#include "mounts.h"
#include "native_name.h"
#include "posix_file_system.h"
#include "temp_tree.h"
#include "transfer_command.h"
#include "transfer_run.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>

using namespace pakuro;

namespace {

// Every file below folder with its content, for comparing whole trees.
QStringList snapshot(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        QFile file(entry.filePath());
        // A folder is recorded as "(folder)" so that a folder made or left empty shows up in the
        // comparison.
        const QByteArray content = entry.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "(folder)";
        files << QDir(folder).relativeFilePath(entry.filePath()) + "=" + QString::fromUtf8(content);
    }
    // Sorting makes the comparison independent of the order QDirIterator walks in.
    files.sort();
    return files;
}

// trip(1) already exists, so --auto-folder picks trip(2); the pattern Img### with --upper gives
// IMG001.JPG, and the hidden file is neither copied nor deleted by --delete.
TEST(TransferCommand, RunsAWholeTransferFromItsOptions)
{
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.write("card/.hidden", "not listed");
    tree.makeFolder("disk/trip(1)");
    const CommandResult run = transfer({"--auto-folder", "--folder", "trip", "--rename", "--pattern", "Img###",
                                        "--upper", "--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty() && run.errors.isEmpty()) << "not a terminal: nothing but errors is printed";
    EXPECT_EQ(tree.entries("disk/trip(2)"), QStringList({"IMG001.JPG", "IMG002.JPG"}));
    EXPECT_EQ(tree.read("disk/trip(2)/IMG002.JPG"), "two");
    EXPECT_EQ(tree.entries("card"), QStringList({".hidden"}));
}

TEST(TransferCommand, AMoveKilledWhileAPhotoWasHeldAsideIsFinishedByTheNextRun)
{
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.makeFolder("disk");
    // The preloaded library kills the process while a photo is held aside; the killed run shows
    // here as exit code -1.
    const CommandResult killed = transferWith({{"LD_PRELOAD", PAKURO_SWAP_IN_PRELOAD}, {"PAKURO_KILL_WHEN_HELD", "1"}},
                                              {"--delete", tree.path("card"), tree.path("disk")});
    ASSERT_EQ(killed.exitCode, -1) << killed.errors.toStdString();
    // Exactly one held file on the card proves the kill came in the middle of the hold.
    ASSERT_EQ(QDir(tree.path("card")).entryList({".pakuro-*.held"}, QDir::Files | QDir::Hidden).size(), 1)
        << "no photo was held aside when the run was killed: the test proves nothing";

    // Taken before the dry run so the card can be compared after it.
    const QStringList left = snapshot(tree.path("card"));
    const CommandResult dryRun = transfer({"--dry-run", "--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.errors.toStdString();
    EXPECT_EQ(snapshot(tree.path("card")), left) << "a dry run changes nothing on the card";

    // The second real run finishes the move: the card ends empty and both photos reach the disk
    // with their content.
    const CommandResult again = transfer({"--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(tree.entries("card"), QStringList());
    EXPECT_EQ(tree.entries("disk"), QStringList({"dsc0001.jpg", "dsc0002.jpg"}));
    EXPECT_EQ(tree.read("disk/dsc0001.jpg"), "one");
    EXPECT_EQ(tree.read("disk/dsc0002.jpg"), "two");
}

TEST(TransferCommand, AFileSizeLimitIsAClearErrorAndLosesNothing)
{
    TempTree tree;
    tree.write("card/A.JPG", QByteArray(64 * 1024, 'a'));
    tree.makeFolder("disk");
    QProcess process;
    // The modifier runs in the child before the program starts, so only pakuro-transfer is limited
    // to files of 4096 bytes, far below the 64 KiB photo.
    process.setChildProcessModifier([] {
        const struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(PAKURO_TRANSFER, {"--delete", tree.path("card"), tree.path("disk")});
    ASSERT_TRUE(process.waitForFinished(60000));
    // Writing past the limit raises SIGXFSZ, whose default action ends the process; a normal exit
    // with status 1 shows the program turned it into an error.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by the file size limit";
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("(error 75)"));
    // The card keeps the whole photo and the disk keeps no partial copy.
    EXPECT_EQ(tree.read("card/A.JPG"), QByteArray(64 * 1024, 'a'));
    EXPECT_EQ(tree.entries("disk"), QStringList());
}

// FAT holds no file of 4 GiB or more: such a file is refused before a byte
// of it is copied, saying so, and the rest of the card is copied.
TEST(TransferCommand, AFileLargerThanTheDiskTakesIsRefusedAtOnceAndAlone)
{
    // Skips unless running as root with fusefat and mkfs.vfat both runnable.
    if (::geteuid() != 0 || runCommand("fusefat", {"-h"}) < 0 || runCommand("mkfs.vfat", {"--help"}) < 0)
        GTEST_SKIP() << "needs root, fusefat and mkfs.vfat (packages fusefat, dosfstools)";
    TempTree tree;
    tree.makeFolder("stick");
    // Room for the large file, so that only its size stands in its way.
    ASSERT_EQ(runCommand("truncate", {"-s", "5G", tree.path("fat.img")}), 0);
    ASSERT_EQ(runCommand("mkfs.vfat", {"-F", "32", tree.path("fat.img")}), 0);
    if (runCommand("fusefat", {"-o", "rw+", tree.path("fat.img"), tree.path("stick")}) != 0)
        GTEST_SKIP() << "fusefat cannot mount here (no FUSE?)";
    // The destructor unmounts the stick however the test ends, a failed ASSERT included.
    struct Unmount {
        QString at;
        ~Unmount() { runCommand("umount", {at}); }
    } unmount{tree.path("stick")};
    tree.write("card/A.JPG", "a photo");
    tree.write("card/MOVIE.MP4", "");
    // Sets MOVIE.MP4 to 2^32 + 1 = 4294967297 bytes without writing them.
    ASSERT_EQ(runCommand("truncate", {"-s", QString::number((qint64(1) << 32) + 1), tree.path("card/MOVIE.MP4")}), 0);
    const CommandResult run = transfer({"--verbose", tree.path("card"), tree.path("stick")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString() << run.errors.toStdString();
    EXPECT_TRUE((run.output + run.errors).contains("larger than the destination's file system takes"))
        << run.output.toStdString() << run.errors.toStdString();
    // The photo still reaches the stick; without --delete the card keeps both files.
    EXPECT_EQ(tree.entries("stick"), QStringList({"a.jpg"}));
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "MOVIE.MP4"}));
}

// On a terminal the bar counts bytes: those of the files copied and of the
// ones passed over, so that it ends full.
TEST(TransferCommand, OnATerminalTheBarCountsEveryFilesBytes)
{
    TempTree tree;
    tree.write("card/A.JPG", QByteArray(1 << 20, 'a'));
    tree.write("card/B.JPG", QByteArray(2 << 20, 'b'));
    // b.jpg is already there, so B.JPG is skipped; the bar still ends at 3.0 MiB of 3.0 MiB (1 MiB
    // copied plus 2 MiB passed over) and the old b.jpg is kept.
    tree.write("disk/b.jpg", "already here");
    const auto quoted = [](const QString &text) { return "'" + text + "'"; };
    QProcess terminal; // script gives the command a terminal of its own
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("COLUMNS", "100");
    terminal.setProcessEnvironment(environment);
    // script -q stays quiet, -e returns the command's own exit status and -c runs the quoted
    // command line; its typescript goes to /dev/null. The single quotes keep each path one word.
    terminal.start(
        "script",
        {"-qec", QStringList{quoted(PAKURO_TRANSFER), quoted(tree.path("card")), quoted(tree.path("disk"))}.join(' '),
         "/dev/null"});
    const CommandResult run = resultOf(terminal);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("100%  3.0 MiB / 3.0 MiB")) << run.output.toStdString();
    EXPECT_EQ(tree.read("disk/b.jpg"), "already here");
}

TEST(TransferCommand, AFewDescriptorsMakeSmallerBatchesNotAFailure)
{
    TempTree tree;
    // Forty files, DSC0000.JPG to DSC0039.JPG, each holding its own number.
    for (int i = 0; i < 40; ++i)
        tree.write(QStringLiteral("card/DSC%1.JPG").arg(i, 4, 10, QLatin1Char('0')), QByteArray::number(i));
    tree.makeFolder("disk");
    QProcess process;
    process.setChildProcessModifier([] {
        // Twenty descriptors in the child, fewer than the forty files, yet every file must be
        // moved and the exit status be 0.
        const struct rlimit limit = {20, 20};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    process.start(PAKURO_TRANSFER, {"--delete", tree.path("card"), tree.path("disk")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(tree.entries("disk").size(), 40);
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

TEST(TransferCommand, ExitStatusTellsDoneFailedAndWrongCommandLineApart)
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    tree.write("albums/2024/DSC0001.JPG", "in a sub-folder");
    struct Row {
        const char *name;
        QStringList arguments;
        int exitCode;
        const char *says; // on standard error, or on standard output for --help/--version
    };
    const Row rows[] = {
        {"--version", {"--version"}, 0, "pakuro-transfer 2."},
        {"--help names the exit status", {"--help"}, 0, "Exit status:"},
        {"an unknown option", {"--bogus", tree.path("card"), tree.path("disk")}, 2, "bogus"},
        {"a mistyped option", {"--dleete", tree.path("card"), tree.path("disk")}, 2, "Did you mean --delete?"},
        {"an option without its value", {tree.path("card"), tree.path("disk"), "--pattern"}, 2, "pattern"},
        {"DESTINATION missing", {tree.path("card")}, 2, "SOURCE and DESTINATION"},
        {"three folders", {tree.path("card"), tree.path("disk"), tree.path("disk")}, 2, "SOURCE and DESTINATION"},
        {"a destination that does not exist", {tree.path("card"), tree.path("no-disk")}, 1, "(error 76)"},
        // An empty folder text names no folder, not the root folder.
        {"an empty destination", {tree.path("card"), ""}, 1, "(error 76)"},
        {"an empty source", {"", tree.path("disk")}, 1, "(error 76)"},
        {"a file as SOURCE", {tree.path("card/A.JPG"), tree.path("disk")}, 1, "It is a file, not a folder."},
        {"a folder of folders: nothing copied, a sub-folder named",
         {tree.path("albums"), tree.path("disk")},
         0,
         "albums/2024"},
    };
    // Each row is run on the same tree: 2 for a wrong command line, 1 for a failure, 0 when done.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const CommandResult run = transfer(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.errors.toStdString();
        EXPECT_TRUE((run.errors + run.output).contains(row.says)) << (run.errors + run.output).toStdString();
        // No row changes either tree; the albums row copies nothing because its only file lies in
        // a sub-folder.
        EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
        EXPECT_EQ(tree.entries("disk"), QStringList());
    }
}

TEST(TransferCommand, SpeaksTheLanguageOfTheLocale)
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    struct Row {
        const char *locale;
        QString meaning;
        QString detail;
        QString usage;
        QString nearest;
    };
    const Row rows[] = {
        {"C.UTF-8", "Path not found. (error 76)", "It is a file, not a folder.", "Unknown option 'bogus'",
         "Did you mean --verbose?"},
        {"en_GB.UTF-8", "Path not found. (error 76)", "It is a file, not a folder.", "Unknown option 'bogus'",
         "Did you mean --verbose?"},
        // Qt's own text too
        {"ja_JP.UTF-8", "パスが見つかりません。 (エラー 76)", "フォルダではなく、ファイルです。",
         "'bogus' は未知のオプションです", "--verbose のことですか？"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.locale);
        // The second argument of transfer is the locale the child runs under.
        const CommandResult failed = transfer({tree.path("card"), tree.path("no-disk")}, row.locale);
        EXPECT_EQ(failed.exitCode, 1);
        // The whole of standard error is compared: the program's name, the message, then the
        // destination with a trailing slash.
        EXPECT_EQ(failed.errors, "pakuro-transfer: " + row.meaning + "\n" + tree.path("no-disk") + "/\n");
        // Every word of a message, the system's reason included.
        const CommandResult notAFolder = transfer({tree.path("card/A.JPG"), tree.path("card")}, row.locale);
        EXPECT_EQ(notAFolder.errors,
                  "pakuro-transfer: " + row.meaning + "\n" + tree.path("card/A.JPG") + "\n" + row.detail + "\n");
        const CommandResult wrong = transfer({"--bogus"}, row.locale);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.errors.contains(row.usage)) << wrong.errors.toStdString();
        // The mistyped --verbsoe must be answered with the nearest option in the locale's
        // language.
        const CommandResult mistyped = transfer({"--verbsoe"}, row.locale);
        EXPECT_TRUE(mistyped.errors.contains(row.nearest)) << mistyped.errors.toStdString();
    }
    // None of the runs copied or deleted anything on the card.
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
}

// The targets a dry run names, as "ENTRY -> path below the destination".
QStringList namedTargets(const QString &output, const QString &destination)
{
    // Keeps only the lines naming a target, without the destination's path and the note about
    // replacing, so that a row reads "A.JPG -> a.jpg".
    QStringList targets;
    for (const QString &line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.contains(" -> "))
            targets << QString(line).remove(destination + "/").remove(" (replaces the file there)");
    }
    return targets;
}

TEST(TransferCommand, DryRunWritesNothingAndNamesWhatTheRealRunDoes)
{
    struct Row {
        const char *name;
        QStringList options;
        QStringList targets;    // as the dry run names them
        QStringList afterwards; // the destination after the real run
        const char *alsoSays;
    };
    // In the rename row a.jpg and a01.jpg are taken, so --pattern a## with --upper gives A02 and
    // A03; in the numbered folder row photos(1) exists, so photos(2) is made.
    const Row rows[] = {
        {"skip",
         {},
         {"B.JPG -> b.jpg"},
         {"a.jpg=old", "b.jpg=b", "photos(1)=(folder)"},
         "A.JPG: skipped, a file of that name is already there"},
        {"overwrite",
         {"--overwrite"},
         {"A.JPG -> a.jpg", "B.JPG -> b.jpg"},
         {"a.jpg=a", "b.jpg=b", "photos(1)=(folder)"},
         "(replaces the file there)"},
        {"rename",
         {"--rename", "--pattern", "a##", "--upper"},
         {"A.JPG -> A02.JPG", "B.JPG -> A03.JPG"},
         {"A02.JPG=a", "A03.JPG=b", "a.jpg=old", "photos(1)=(folder)"},
         "A.JPG -> "},
        {"numbered folder",
         {"--auto-folder", "--folder", "photos", "--delete"},
         {"A.JPG -> photos(2)/a.jpg", "B.JPG -> photos(2)/b.jpg"},
         {"a.jpg=old", "photos(1)=(folder)", "photos(2)/a.jpg=a", "photos(2)/b.jpg=b", "photos(2)=(folder)"},
         "Would create the folder"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        tree.write("card/A.JPG", "a");
        tree.write("card/B.JPG", "b");
        tree.write("disk/a.jpg", "old");
        tree.write("disk/a01.jpg", "taken"); // the renaming search steps past it
        tree.makeFolder("disk/photos(1)");
        const QStringList arguments = row.options + QStringList{tree.path("card"), tree.path("disk")};
        const QStringList cardBefore = snapshot(tree.path("card"));
        const QStringList diskBefore = snapshot(tree.path("disk"));

        // The dry run comes first and must leave both trees as they were before the real run
        // repeats its targets.
        const CommandResult dry = transfer(QStringList{"--dry-run"} + arguments);
        EXPECT_EQ(dry.exitCode, 0) << dry.errors.toStdString();
        EXPECT_EQ(snapshot(tree.path("card")), cardBefore);
        EXPECT_EQ(snapshot(tree.path("disk")), diskBefore);
        EXPECT_EQ(namedTargets(dry.output, tree.path("disk")), row.targets) << dry.output.toStdString();
        EXPECT_TRUE(dry.output.contains(row.alsoSays)) << dry.output.toStdString();

        const CommandResult real = transfer(arguments);
        EXPECT_EQ(real.exitCode, 0) << real.errors.toStdString();
        QStringList afterwards = snapshot(tree.path("disk"));
        // a01.jpg is there before and after every row, so it is left out of the comparison.
        afterwards.removeAll("a01.jpg=taken");
        EXPECT_EQ(afterwards.join(" | ").toStdString(), row.afterwards.join(" | ").toStdString());
    }
}

} // namespace

namespace {

// The command line read inside this process: whatever it asks, the reader
// answers with a value and leaves ending the program to its caller (this
// test would end here otherwise).
ParsedCommand parse(const QStringList &arguments)
{
    // The reader takes the first entry as the program's name, so the options start at the second.
    return parseTransferCommand(QStringList{"pakuro-transfer"} + arguments);
}

TEST(TransferCommandLine, ShortOptionsAreTheLongOnes)
{
    struct Row {
        QStringList options;
        bool dryRun;
        bool verbose;
    };
    const Row rows[] = {
        {{}, false, false},
        {{"-n"}, true, false},
        {{"-v"}, false, true},
        {{"-nv"}, true, true},
        {{"--dry-run", "--verbose"}, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.options.join(' ').toStdString());
        const ParsedCommand parsed = parse(row.options + QStringList{"card", "disk"});
        ASSERT_TRUE(std::holds_alternative<TransferCommand>(parsed));
        EXPECT_EQ(std::get<TransferCommand>(parsed).dryRun, row.dryRun);
        EXPECT_EQ(std::get<TransferCommand>(parsed).verbose, row.verbose);
    }
}

TEST(TransferCommandLine, AMistypedOptionNamesTheNearestKnownOne)
{
    struct Row {
        const char *typed;
        const char *nearest; // nullptr: too far from any option to guess
    };
    const Row rows[] = {
        {"--dleete", "--delete"}, // two letters swapped
        {"--delte", "--delete"},  // one left out
        {"--Delete", "--delete"}, // options are lower case
        {"-delete", "--delete"},  // one dash
        {"--dryrun", "--dry-run"},
        {"--overwirte", "--overwrite"},
        {"--presetfile", "--preset-file"},
        {"--auto-fodler", "--auto-folder"},
        {"--uper", "--upper"},
        {"--bogus", nullptr},
        {"--dl", nullptr}, // too short to tell
        {"--move", nullptr},
        {"-x", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        const ParsedCommand parsed = parse({row.typed, "card", "disk"});
        ASSERT_TRUE(std::holds_alternative<CommandAnswer>(parsed));
        const CommandAnswer &answer = std::get<CommandAnswer>(parsed);
        // Each misspelling is a usage error ending with the pointer to --help; only the close ones
        // get a suggestion.
        EXPECT_EQ(answer.status, kExitUsage);
        EXPECT_TRUE(answer.text.contains("Unknown option")) << answer.text.toStdString();
        EXPECT_TRUE(answer.text.endsWith("Try 'pakuro-transfer --help' for more information.\n"));
        if (row.nearest)
            EXPECT_TRUE(answer.text.contains(QString("Did you mean %1?").arg(row.nearest)))
                << answer.text.toStdString();
        else
            EXPECT_FALSE(answer.text.contains("Did you mean")) << answer.text.toStdString();
    }
}

TEST(TransferCommandLine, HelpVersionAndMistakesAreAnswersNotExits)
{
    int argc = 1;
    char name[] = "pakuro-transfer";
    char *argv[] = {name, nullptr};
    // The version answer reads the application's version, which needs an application object; 2.1.0
    // is the text the row expects.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion("2.1.0");
    struct Row {
        QStringList arguments;
        ExitStatus status;
        const char *says;
    };
    const Row rows[] = {
        {{"--help"}, kExitDone, "Usage: pakuro-transfer"},
        {{"-h"}, kExitDone, "Exit status:"},
        {{"--version"}, kExitDone, "2.1.0\n"},
        {{"card"}, kExitUsage, "give SOURCE and DESTINATION"},
        {{"--preset", "4"}, kExitUsage, "--preset takes 1, 2 or 3"},
        {{"--preset", "1", "--preset-file", "a.ini"}, kExitUsage, "cannot be used together"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const ParsedCommand parsed = parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandAnswer>(parsed));
        EXPECT_EQ(std::get<CommandAnswer>(parsed).status, row.status);
        EXPECT_TRUE(std::get<CommandAnswer>(parsed).text.contains(row.says))
            << std::get<CommandAnswer>(parsed).text.toStdString();
    }
}

TEST(TransferCommand, HelpSaysWhetherFilesAreCopiedOrMoved)
{
    const CommandResult help = transfer({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Joined up again: the description is wrapped to the terminal's width.
    const QString said = QString(help.output).replace('\n', ' ');
    // Each phrase is looked for in the joined text, so a line break inside a phrase does not hide
    // it.
    for (const char *expected : {"Copies the files of SOURCE", "SOURCE keeps them", "With --delete they are moved",
                                 "deleted from SOURCE once its copy has been read back", "-n, --dry-run",
                                 "-v, --verbose", "move instead of copy"}) {
        EXPECT_TRUE(said.contains(expected)) << expected << "\n" << help.output.toStdString();
    }
}

// Runs pakuro-transfer with arguments given as bytes, the way a shell hands
// them over. QProcess can only pass text and would turn bytes that are not
// UTF-8 into replacement characters on the way, so a shell rebuilds each
// argument from its bytes written as octal escapes.
CommandResult transferWithByteArguments(const QList<QByteArray> &arguments)
{
    // exec replaces the shell with the program, so the exit status seen is the program's own.
    QString script = "exec \"$PAKURO\"";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PAKURO", PAKURO_TRANSFER);
    environment.insert("LC_ALL", "C.UTF-8");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString escaped;
        for (const char byte : arguments[i])
            escaped += QString("\\0%1").arg(uchar(byte), 3, 8, QChar('0'));
        environment.insert(QString("ARGUMENT%1").arg(i), escaped);
        // Each argument travels in its own environment variable and is rebuilt by printf inside
        // double quotes, so it stays one argument whatever bytes it holds.
        script += QString(" \"$(printf '%b' \"$ARGUMENT%1\")\"").arg(i);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start("/bin/sh", {"-c", script});
    return resultOf(process);
}

// Removes, last first, what a test made under names its temporary folder
// cannot name (QDir reads such names as text and misses them).
struct RemovedAtEnd {
    QStringList paths;
    ~RemovedAtEnd()
    {
        // Removed last first: the list names each folder before what is inside it, so files go
        // before their folders, and std::remove removes a folder only once it is empty.
        for (auto path = paths.crbegin(); path != paths.crend(); ++path)
            std::remove(encodeName(*path).constData());
    }
};

TEST(TransferCommand, FoldersNamedInShiftJisAreTheFoldersGiven)
{
    TempTree tree;
    PosixFileSystem fs;
    // "カメラ", "写真" and "旅行" in Shift_JIS, as folders copied from an old
    // Windows disk are named.
    const QString card = tree.path() + "/" + decodeName("\x83\x4A\x83\x81\x83\x89");
    const QString disk = tree.path() + "/" + decodeName("\x8E\xCA\x90\x5E");
    const QString trip = decodeName("\x97\xB7\x8D\x73");
    // Listed outer first so that the removal, running backwards, takes the innermost names first.
    RemovedAtEnd made{{card, disk, disk + "/" + trip, disk + "/" + trip + "/dsc0001.jpg", card + "/DSC0001.JPG"}};
    fs.makeFolder(card);
    fs.makeFolder(disk);
    replaceWholeFile(card + "/DSC0001.JPG", "photo");

    // The folder name and both paths are passed as their bytes, not as text.
    const CommandResult run =
        transferWithByteArguments({"--delete", "--folder", encodeName(trip), encodeName(card), encodeName(disk)});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // listFiles through the file system reads names by their bytes, which QDir would miss.
    EXPECT_EQ(listFiles(fs, disk + "/" + trip), QStringList{"dsc0001.jpg"});
    EXPECT_EQ(readWholeFile(disk + "/" + trip + "/dsc0001.jpg", 100), "photo");
    EXPECT_EQ(listFiles(fs, card), QStringList());
}

} // namespace
