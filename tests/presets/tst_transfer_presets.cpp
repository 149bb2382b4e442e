// pakuro-transfer started from a preset: the slot gives the settings, the
// command line overrides them, and a preset that cannot be read whole
// never starts a transfer.

#include "preset_record.h"
#include "preset_samples.h"
#include "temp_tree.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// How a run of pakuro-transfer ended.
struct Outcome {
    // Stays -1 when the program could not be started or did not exit normally.
    int exitCode = -1;
    QString errors;
};

// Runs program with arguments; with a home given, as a user whose home
// folder that is.
Outcome transfer(const QStringList &arguments, const QString &program = PAKURO_TRANSFER, const QString &home = {})
{
    QProcess process;
    // Starts from the caller's environment and changes only what the checks depend on.
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    english.insert("LC_ALL", "C.UTF-8"); // messages in English
    // A LANGUAGE list could still choose translated messages, and the rows below look for English
    // text such as "SOURCE".
    english.remove("LANGUAGE");
    if (!home.isEmpty()) {
        english.insert("HOME", home);
        // Without XDG_CONFIG_HOME the configuration folder falls back to HOME/.config, which the
        // installed-copy test expects to see in the message.
        english.remove("XDG_CONFIG_HOME");
    }
    process.setProcessEnvironment(english);
    process.start(program, arguments);
    // waitForFinished(-1) waits with no time limit; a false return, as when the program could not
    // start, leaves exitCode at -1.
    if (!process.waitForFinished(-1))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

class TransferPresets : public ::testing::Test {
protected:
    // Two files of different sizes and contents, so each check can tell them apart; photos starts
    // empty.
    TransferPresets()
    {
        tree.write("card/DSC00001.JPG", patternBytes(3000, 1));
        tree.write("card/DSC00002.JPG", patternBytes(5000, 2));
        tree.makeFolder("photos");
    }

    // Card to photos with the given flags, in the preset file "preset.ini".
    void writePreset(std::array<CheckState, 6> flags, const QString &pattern = "img###")
    {
        // The folder text is empty, so the copies land directly in photos.
        tree.write("preset.ini", formatRecord(presetOf(tree.path("card"), tree.path("photos"), "", pattern, flags)));
    }

    void expectCardUntouched() const
    {
        EXPECT_EQ(tree.entries("card"), QStringList({"DSC00001.JPG", "DSC00002.JPG"}));
        EXPECT_EQ(tree.read("card/DSC00001.JPG"), patternBytes(3000, 1));
    }

    TempTree tree;
};

} // namespace

TEST_F(TransferPresets, ThePresetGivesEverySetting)
{
    writePreset({0, 0, 0, 0, 1, 0}); // upper-case names

    const Outcome run = transfer({"--preset-file", tree.path("preset.ini")});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // With the fifth flag set the names stay upper-case; the all-zero preset of the slot test
    // gives lower-case ones.
    EXPECT_EQ(tree.entries("photos"), QStringList({"DSC00001.JPG", "DSC00002.JPG"}));
    EXPECT_EQ(tree.read("photos/DSC00002.JPG"), patternBytes(5000, 2));
    // The first flag is 0 here, so the sources stay; with 1, as in the last test, they are
    // deleted.
    expectCardUntouched();
}

TEST_F(TransferPresets, TheCommandLineOverridesThePreset)
{
    // Neither the source nor the destination of this preset exists, so a successful run shows that
    // the folders from the command line were used.
    tree.write("preset.ini", formatRecord(presetOf(tree.path("no card"), tree.path("no photos"), "", "x#", {})));
    tree.makeFolder("other");

    const Outcome run = transfer({"--preset-file", tree.path("preset.ini"), "--rename", "--pattern", "trip##",
                                  "--folder", "day1", tree.path("card"), tree.path("other")});

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // --folder names a folder created inside the destination.
    const QStringList copies = tree.entries("other/day1");
    ASSERT_EQ(copies.size(), 2);
    // The two # in trip## give two digits, and the extension comes out lower-case.
    for (const QString &name : copies)
        EXPECT_TRUE(QRegularExpression("^trip\\d\\d\\.jpg$").match(name).hasMatch()) << name.toStdString();
}

TEST_F(TransferPresets, ASlotNumberNamesTheSlotFileBesideTheProgram)
{
    tree.makeFolder("program");
    const QString program = tree.path("program/pakuro-transfer");
    // A copy in a folder of the tree, since slot files are looked up beside the running program.
    ASSERT_TRUE(QFile::copy(PAKURO_TRANSFER, program));
    writePreset({0, 0, 0, 0, 0, 0});
    // Slot 2 reads vemli2.ini from the program's folder.
    ASSERT_TRUE(QFile::rename(tree.path("preset.ini"), tree.path("program/vemli2.ini")));

    const Outcome run = transfer({"--preset", "2"}, program);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(tree.entries("photos"), QStringList({"dsc00001.jpg", "dsc00002.jpg"}));
}

TEST_F(TransferPresets, AnInstalledCopyNeverSavedHasNoSlotFile)
{
    // Installed, its slots live in ~/.config/Pakuro, which only the first
    // save creates: the slot is missing (53), not its disk (76).
    const QString programFolder = tree.path("prefix/" PAKURO_INSTALL_PROGRAM_DIR);
    tree.makeFolder("prefix/" PAKURO_INSTALL_PROGRAM_DIR);
    tree.makeFolder("home");
    const QString program = programFolder + "/pakuro-transfer";
    ASSERT_TRUE(QFile::copy(PAKURO_TRANSFER, program));

    const Outcome run = transfer({"--preset", "2"}, program, tree.path("home"));

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("(error 53)")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(tree.path("home/.config/Pakuro/vemli2.ini"))) << run.errors.toStdString();
    // The failed run leaves home empty, without even a .config folder.
    EXPECT_EQ(tree.entries("home"), QStringList());
    EXPECT_EQ(tree.entries("photos"), QStringList());
    expectCardUntouched();
}

TEST_F(TransferPresets, AnUnusablePresetStartsNoTransfer)
{
    struct Row {
        const char *name;
        QByteArray preset; // empty: no preset file
        QStringList arguments;
        int exitCode;
        const char *says;
    };
    writePreset({1, 0, 0, 0, 0, 0}); // deletes the sources
    const QByteArray deleting = tree.read("preset.ini");
    const QStringList fromFile = {"--preset-file", tree.path("preset.ini")};
    // "eight fields" cuts the record at its last ",0,0\r\n", so the flags 1,0,0,0,0,0 shrink to
    // 1,0,0,0. Bad presets exit with 1 and the error number; bad arguments exit with 2 and name
    // the option or argument.
    const Row rows[] = {
        {"no preset file", {}, fromFile, 1, "(error 53)"},
        {"eight fields", deleting.first(deleting.lastIndexOf(",0,0\r\n")) + "\r\n", fromFile, 1, "(error 62)"},
        {"a flag of 5", QByteArray(deleting).replace(",1,0,0,0,0,0", ",1,0,5,0,0,0"), fromFile, 1, "(error 380)"},
        {"slot 4", deleting, {"--preset", "4"}, 2, "--preset"},
        {"two presets", deleting, fromFile + QStringList({"--preset", "1"}), 2, "--preset"},
        {"three folders", deleting, fromFile + QStringList({"a", "b", "c"}), 2, "SOURCE"},
        {"one folder without a preset", {}, {tree.path("card")}, 2, "SOURCE"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before every row, so rows with an empty preset run with no file at all.
        QFile::remove(tree.path("preset.ini"));
        if (!row.preset.isEmpty())
            tree.write("preset.ini", row.preset);

        const Outcome run = transfer(row.arguments);

        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_TRUE(run.errors.contains(row.says)) << run.errors.toStdString();
        EXPECT_EQ(tree.entries("photos"), QStringList());
        // Whatever the failure, nothing is copied, and the sources of this deleting preset stay.
        expectCardUntouched();
    }
}
