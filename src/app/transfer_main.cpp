// pakuro-transfer: one transfer from the command line, with the same
// engine and the same safety as the window program. The settings come from
// the options, or from a preset slot that the options override.

#include "folder_listing.h"
#include "platform_error.h"
#include "posix_file_system.h"
#include "preset_fields.h"
#include "preset_reader.h"
#include "program_folder.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "terminal_progress.h"
#include "transfer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

using namespace pakuro;

namespace {

struct Options {
    QCommandLineOption folder{"folder", "sub-folder NAME inside DESTINATION", "NAME"};
    QCommandLineOption autoFolder{"auto-folder", "create a new numbered sub-folder NAME(1), NAME(2)..."};
    QCommandLineOption rename{"rename", "give the copies numbered names"};
    QCommandLineOption pattern{"pattern", "numbered-name pattern, \"#\" for digits (default ###)", "P", "###"};
    QCommandLineOption overwrite{"overwrite", "replace files of the same name (otherwise they are skipped)"};
    QCommandLineOption upper{"upper", "upper-case names (otherwise lower case)"};
    QCommandLineOption deleteSources{"delete", "delete each source once its copy is verified on disk"};
    QCommandLineOption preset{"preset", "start from preset slot N (1, 2 or 3) beside the program", "N"};
    QCommandLineOption presetFile{"preset-file", "start from the preset in FILE", "FILE"};
};

[[noreturn]] void usageError(const char *text)
{
    std::fprintf(stderr, "pakuro-transfer: %s (--help)\n", text);
    std::exit(2);
}

// The preset file the command names, if any.
std::optional<QString> presetPath(const QCommandLineParser &parser, const Options &options)
{
    if (parser.isSet(options.preset) && parser.isSet(options.presetFile))
        usageError("--preset と --preset-file は同時に指定できません");
    if (parser.isSet(options.presetFile))
        return parser.value(options.presetFile);
    if (!parser.isSet(options.preset))
        return std::nullopt;
    bool isNumber = false;
    const int slot = parser.value(options.preset).toInt(&isNumber);
    if (!isNumber || slot < 1 || slot > kSlotCount)
        usageError("--preset には 1、2、3 のいずれかを指定してください");
    const QString program = programFolder();
    return slotFilePath(presetFoldersFor(program, installationOf(program)).presets, slot);
}

// The settings of a preset, read as the window reads slot 1 at startup.
// Unlike the window, a transfer never starts from a preset it could not
// read whole: a missing file, a missing field or a bad flag among the
// first nine fields is an error. The preview flag plays no part here.
TransferSettings presetSettings(const QString &path)
{
    constexpr int kTransferFields = kRecordFields - 1;
    const PresetFields got = readPresetFields(readSlotFile(path), PresetReader::Startup, path);
    if (got.values.size() < kTransferFields)
        throw *got.failure;
    TransferSettings settings;
    applyFields(settings, got.values.mid(0, kTransferFields), path);
    return settings;
}

// Options given on the command line override the preset: a flag option
// turns its flag on, a text option or folder replaces the preset's text.
void applyOptions(TransferSettings &settings, const QCommandLineParser &parser, const Options &options)
{
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 0)
        settings.sourceFolder = folders[0];
    if (folders.size() > 1)
        settings.destinationFolder = folders[1];
    if (parser.isSet(options.folder))
        settings.newFolderName = parser.value(options.folder);
    if (parser.isSet(options.pattern))
        settings.namePattern = parser.value(options.pattern);

    const std::pair<const QCommandLineOption &, CheckState &> flags[] = {
        {options.autoFolder, settings.autoCreateFolder}, {options.rename, settings.autoRename},
        {options.overwrite, settings.overwriteFiles},    {options.upper, settings.upperCaseNames},
        {options.deleteSources, settings.deleteAfterTransfer},
    };
    for (const auto &[option, flag] : flags) {
        if (parser.isSet(option))
            flag = 1;
    }
}

// Reads the command line; exits with 2 on a usage error. Throws
// PlatformError when the preset it names cannot be used.
TransferSettings parseCommand(QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Moves the files of SOURCE (a camera card or any folder) into DESTINATION in one step.\n"
        "With --preset or --preset-file, SOURCE and DESTINATION may be left out, and every option\n"
        "given overrides the preset.");
    parser.addHelpOption();
    parser.addPositionalArgument("SOURCE", "folder to copy every file from");
    parser.addPositionalArgument("DESTINATION", "folder to copy into");
    const Options options;
    parser.addOptions({options.folder, options.autoFolder, options.rename, options.pattern, options.overwrite,
                       options.upper, options.deleteSources, options.preset, options.presetFile});
    parser.process(app);

    const std::optional<QString> preset = presetPath(parser, options);
    const qsizetype folderCount = parser.positionalArguments().size();
    if (preset ? folderCount > 2 : folderCount != 2)
        usageError("SOURCE と DESTINATION を指定してください");

    TransferSettings settings = preset ? presetSettings(*preset) : TransferSettings();
    applyOptions(settings, parser, options);
    return settings;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pakuro-transfer"));

    PosixFileSystem fs;
    TerminalProgress progress(stderr);
    try {
        TransferSettings settings = parseCommand(app);
        SourceList entries;
        for (const QString &name : listFiles(fs, settings.sourceFolder))
            entries.push_back({name, true});
        runTransfer(settings, entries, progress, fs);
    } catch (const PlatformError &failure) {
        progress.hideBar();
        std::fprintf(stderr, "pakuro-transfer: %s\n", failure.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
