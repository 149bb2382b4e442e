/*
 * Turns pakuro-transfer's arguments into either a transfer to run or an answer to print with an
 * exit status. parseTransferCommand registers the two positional folders and every Options entry
 * with a QCommandLineParser. A parse failure, --help and --version are answered before any
 * settings are built. Otherwise commandFrom finds the preset file, from a slot number or a path,
 * reads its settings, lets the given options override them and copies the print-shaping flags.
 * Command-line mistakes found along the way are thrown as WrongCommandLine and caught at the top,
 * where they become a usage answer with kExitUsage.
 */
#include "transfer_command.h"

#include "nearest_option.h"
#include "preset_fields.h"
#include "preset_reader.h"
#include "program_error.h"
#include "program_folder.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "terminal_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>

namespace pakuro {
namespace {

// Translates in the "TransferCommand" context; option names stay untranslated and only their
// descriptions change with the language.
QString text(const char *english)
{
    return QCoreApplication::translate("TransferCommand", english);
}

// Every option, described in the run's language. Options that only shape
// what is printed belong at the end, after --dry-run.
struct Options {
    // A third argument names the option's value, which makes the option take one: "--folder NAME".
    QCommandLineOption folder{"folder",
                              text(QT_TRANSLATE_NOOP("TransferCommand", "sub-folder NAME inside DESTINATION")), "NAME"};
    QCommandLineOption autoFolder{
        "auto-folder",
        text(QT_TRANSLATE_NOOP("TransferCommand", "create a new numbered sub-folder NAME(1), NAME(2)..."))};
    QCommandLineOption rename{"rename", text(QT_TRANSLATE_NOOP("TransferCommand", "give the copies numbered names"))};
    // "###" is the default value, so parser.value gives it even when --pattern is absent;
    // applyOptions copies the pattern only when isSet, which keeps a preset's own pattern.
    QCommandLineOption pattern{
        "pattern", text(QT_TRANSLATE_NOOP("TransferCommand", "numbered-name pattern, \"#\" for digits (default ###)")),
        "P", "###"};
    QCommandLineOption overwrite{
        "overwrite",
        text(QT_TRANSLATE_NOOP("TransferCommand", "replace files of the same name (otherwise they are skipped)"))};
    QCommandLineOption upper{"upper",
                             text(QT_TRANSLATE_NOOP("TransferCommand", "upper-case names (otherwise lower case)"))};
    QCommandLineOption deleteSources{
        "delete",
        text(QT_TRANSLATE_NOOP("TransferCommand",
                               "move instead of copy: delete each source once its copy is verified on disk"))};
    QCommandLineOption eject{
        "eject",
        text(QT_TRANSLATE_NOOP("TransferCommand",
                               "with --delete, eject the card at the end when no selected file stayed on it"))};
    QCommandLineOption preset{
        "preset",
        text(QT_TRANSLATE_NOOP("TransferCommand", "start from preset slot N (1, 2 or 3) of the window program")), "N"};
    QCommandLineOption presetFile{"preset-file",
                                  text(QT_TRANSLATE_NOOP("TransferCommand", "start from the preset in FILE")), "FILE"};
    // Short and long names; parseFailure suggests only the last name, "dry-run".
    QCommandLineOption dryRun{
        {"n", "dry-run"},
        text(QT_TRANSLATE_NOOP("TransferCommand",
                               "write nothing; print the folder that would be made and, for every file, its target "
                               "name or why it would be skipped"))};
    QCommandLineOption verbose{
        {"v", "verbose"},
        text(QT_TRANSLATE_NOOP("TransferCommand",
                               "print a line for every file as it is handled, and a summary at the end"))};
    QCommandLineOption log{
        "log",
        text(QT_TRANSLATE_NOOP("TransferCommand", "append what became of every file to FILE, one JSON object a line")),
        "FILE"};
    // Declared like any other option rather than through the parser's built-in help, so
    // parseTransferCommand answers it itself, with helpText.
    QCommandLineOption help{{"h", "help"}, text(QT_TRANSLATE_NOOP("TransferCommand", "show this help and exit"))};
    QCommandLineOption version{"version", text(QT_TRANSLATE_NOOP("TransferCommand", "show the version and exit"))};

    // The help lists options in this order, because it is the order they are added to the parser.
    QList<QCommandLineOption> all() const
    {
        return {folder, autoFolder, rename, pattern, overwrite, upper, deleteSources, eject,
                preset, presetFile, dryRun, verbose, log,       help,  version};
    }
};

// A wrong command line, found anywhere in reading it; it never leaves
// parseTransferCommand, which turns it into an answer.
struct WrongCommandLine {
    // Already translated; it is printed after the program name.
    QString why;
};

CommandAnswer usageAnswer(const QString &why)
{
    // The answer prints "pakuro-transfer: <why>" followed by the hint to use --help, and exits
    // with kExitUsage.
    return {kExitUsage, QStringLiteral("pakuro-transfer: %1\n%2\n")
                            .arg(why, text(QT_TRANSLATE_NOOP("TransferCommand",
                                                             "Try 'pakuro-transfer --help' for more information.")))};
}

// Words that may be mistyped option names: the parser's unknown names, and
// long names given with one dash ("-delete" reads as -d -e -l...).
QStringList mistypedNames(const QCommandLineParser &parser, const QStringList &arguments)
{
    QStringList names;
    for (const QString &name : parser.unknownOptionNames()) {
        // Single letters are too short for a useful guess.
        if (name.size() > 1)
            names << name;
    }
    // Skips the program name and stops at "--", after which every word is a positional folder.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        // "-delete" yields "delete"; words of up to three characters such as "-nv" are taken as
        // bundled short options.
        if (argument.size() > 3 && argument.startsWith(QLatin1Char('-')) && argument[1] != QLatin1Char('-'))
            names << argument.mid(1);
    }
    return names;
}

// The parser's own complaint, and for a name close to a known option, that
// option. The complaint quotes what was typed, so it is escaped like a name.
QString parseFailure(const QCommandLineParser &parser, const QStringList &arguments, const Options &options)
{
    // The last name is the long one where there are two, so a guess is always offered as "--name".
    QStringList known;
    for (const QCommandLineOption &option : options.all())
        known << option.names().last();
    // The first typed word with a near option decides the single suggestion, placed under the
    // parser's own complaint.
    for (const QString &typed : mistypedNames(parser, arguments)) {
        if (const QString meant = nearestOption(typed, known); !meant.isEmpty())
            return terminalText(parser.errorText()) + QLatin1Char('\n') +
                   text(QT_TRANSLATE_NOOP("TransferCommand", "Did you mean --%1?")).arg(meant);
    }
    return terminalText(parser.errorText());
}

QString helpText(const QCommandLineParser &parser, const QString &calledAs)
{
    // The usage line names the program, not the path it was started by
    // (the manual page is made from this text).
    QString usage = parser.helpText();
    const qsizetype firstLineEnd = usage.indexOf(QLatin1Char('\n'));
    // Looks for calledAs only up to the end of the first line, taking its last occurrence there;
    // an empty calledAs would match everywhere and is skipped.
    if (const qsizetype at = usage.lastIndexOf(calledAs, firstLineEnd); at >= 0 && !calledAs.isEmpty())
        usage.replace(at, calledAs.size(), QStringLiteral("pakuro-transfer"));
    return usage + QLatin1Char('\n') +
           text(QT_TRANSLATE_NOOP(
               "TransferCommand",
               "Only the files directly inside SOURCE are read; its sub-folders are not. A camera card\n"
               "(SOURCE holding DCIM, or its DCIM folder) is read whole instead: the files of every\n"
               "camera folder DCIM/100XXXXX and of the video folders PRIVATE/M4ROOT/CLIP,\n"
               "PRIVATE/AVCHD/BDMV/STREAM and MP_ROOT/100XXXXX.\n"
               "\n"
               "Exit status:\n"
               "  0  the transfer ran to its end (also when there was nothing to copy)\n"
               "  1  the transfer failed; the message gives the error number, the path and the reason\n"
               "  2  the command line was wrong; nothing was done\n"
               "  3  --delete was given and some selected sources are still in SOURCE\n"));
}

// The preset file the command names, if any.
std::optional<QString> presetPath(const QCommandLineParser &parser, const Options &options)
{
    // Both ways to name a preset at once is a usage error, checked before either one is used.
    if (parser.isSet(options.preset) && parser.isSet(options.presetFile))
        throw WrongCommandLine{
            text(QT_TRANSLATE_NOOP("TransferCommand", "--preset and --preset-file cannot be used together"))};
    if (parser.isSet(options.presetFile))
        return parser.value(options.presetFile);
    // Neither option given: the command needs both folders.
    if (!parser.isSet(options.preset))
        return std::nullopt;
    bool isNumber = false;
    // "2" passes; "x", "0" or a number above kSlotCount is a usage error.
    const int slot = parser.value(options.preset).toInt(&isNumber);
    if (!isNumber || slot < 1 || slot > kSlotCount)
        throw WrongCommandLine{text(QT_TRANSLATE_NOOP("TransferCommand", "--preset takes 1, 2 or 3"))};
    // Slot files live in the presets folder that belongs to this program's installation.
    const QString program = programFolder();
    return slotFilePath(presetFoldersFor(program, installationOf(program)).presets, slot);
}

// The settings of a preset, read as the window reads slot 1 at startup.
// Unlike the window, a transfer never starts from a preset it could not
// read whole: a missing file, a missing field or a bad flag among the
// first nine fields is an error. The preview flag plays no part here.
TransferSettings presetSettings(const QString &path)
{
    // Only the fields ahead of the preview field matter for a transfer.
    constexpr int kTransferFields = kPreviewField - 1;
    const PresetFields got = readPresetFields(readSlotFile(path), PresetReader::Startup, path);
    // Fewer values means the read stopped early, and got.failure holds why. That failure is not a
    // WrongCommandLine, so it passes through parseTransferCommand's catch and out to the caller.
    if (got.values.size() < kTransferFields)
        throw *got.failure;
    TransferSettings settings;
    // Passing only the leading fields keeps the preview flag out of the settings.
    applyFields(settings, got.values.mid(0, kTransferFields), path);
    return settings;
}

// Options given on the command line override the preset: a flag option
// turns its flag on, a text option or folder replaces the preset's text.
void applyOptions(TransferSettings &settings, const QCommandLineParser &parser, const Options &options)
{
    const QStringList folders = parser.positionalArguments();
    // A single folder replaces only the source and leaves the preset's destination in place.
    if (folders.size() > 0)
        settings.sourceFolder = folders[0];
    if (folders.size() > 1)
        settings.destinationFolder = folders[1];
    if (parser.isSet(options.folder))
        settings.newFolderName = parser.value(options.folder);
    if (parser.isSet(options.pattern))
        settings.namePattern = parser.value(options.pattern);

    // Options can only turn a flag on; no option clears a flag the preset set.
    const std::pair<const QCommandLineOption &, CheckState &> flags[] = {
        {options.autoFolder, settings.autoCreateFolder},       {options.rename, settings.autoRename},
        {options.overwrite, settings.overwriteFiles},          {options.upper, settings.upperCaseNames},
        {options.deleteSources, settings.deleteAfterTransfer},
    };
    for (const auto &[option, flag] : flags) {
        // 1 marks the flag as checked.
        if (parser.isSet(option))
            flag = 1;
    }
}

// The transfer a parsed command line asks for. Throws WrongCommandLine.
TransferCommand commandFrom(const QCommandLineParser &parser, const Options &options)
{
    const std::optional<QString> preset = presetPath(parser, options);
    const qsizetype folderCount = parser.positionalArguments().size();
    // With a preset, zero to two folders are accepted; without one, exactly two. So a preset plus
    // three folders fails, and one folder without a preset fails.
    if (preset ? folderCount > 2 : folderCount != 2)
        throw WrongCommandLine{text(QT_TRANSLATE_NOOP("TransferCommand", "give SOURCE and DESTINATION"))};

    TransferCommand command;
    // The preset is read first so that options applied after it win.
    command.settings = preset ? presetSettings(*preset) : TransferSettings();
    applyOptions(command.settings, parser, options);
    command.dryRun = parser.isSet(options.dryRun);
    command.eject = parser.isSet(options.eject);
    command.verbose = parser.isSet(options.verbose);
    // Empty when --log is not given.
    command.logFile = parser.value(options.log);
    return command;
}

} // namespace

ParsedCommand parseTransferCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(text(QT_TRANSLATE_NOOP(
        "TransferCommand", "Copies the files of SOURCE (a camera card or any folder) into DESTINATION in one step;\n"
                           "SOURCE keeps them. With --delete they are moved instead: each file is deleted from\n"
                           "SOURCE once its copy has been read back from the disk and found whole.\n"
                           "With --preset or --preset-file, SOURCE and DESTINATION may be left out, and every "
                           "option\ngiven overrides the preset.")));
    parser.addPositionalArgument("SOURCE",
                                 text(QT_TRANSLATE_NOOP("TransferCommand", "folder to copy every file from")));
    parser.addPositionalArgument("DESTINATION", text(QT_TRANSLATE_NOOP("TransferCommand", "folder to copy into")));
    const Options options;
    parser.addOptions(options.all());
    // Fails on an unknown option or an option missing its value; nothing is read from a preset
    // then.
    if (!parser.parse(arguments))
        return usageAnswer(parseFailure(parser, arguments, options));
    // Help comes before version and before any folder or preset check, so "--help" works whatever
    // else is on the line.
    if (parser.isSet(options.help))
        return CommandAnswer{kExitDone, helpText(parser, arguments.value(0))};
    if (parser.isSet(options.version))
        return CommandAnswer{kExitDone, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                                      QCoreApplication::applicationVersion())};
    // Only WrongCommandLine is caught here; an error from reading a preset leaves this function.
    try {
        return commandFrom(parser, options);
    } catch (const WrongCommandLine &wrong) {
        return usageAnswer(wrong.why);
    }
}

} // namespace pakuro
