// The four preset flows on a scripted window: what each applies, where
// each stops, and what the Retry/Cancel prompt does.

#include "fake_preset_window.h"
#include "preset_flows.h"
#include "preset_record.h"
#include "preset_samples.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// The log line for the Retry/Cancel prompt a flow raises when a folder cannot be reached.
const QString kNoDisk = "prompt ディスクがセットされていません。";

// Each test gets a fresh temporary tree holding program, card and photos folders, and a fresh fake
// window.
class PresetFlows : public ::testing::Test {
protected:
    PresetFlows()
    {
        tree.makeFolder("program");
        tree.makeFolder("card");
        tree.makeFolder("photos");
    }

    // Slot n is program/vemli<n>.ini; raw bytes let a test write malformed records.
    void writeSlot(int slot, const QByteArray &record) const
    {
        tree.write(QString("program/vemli%1.ini").arg(slot), record);
    }
    void writeSlot(int slot, const TransferSettings &settings) const { writeSlot(slot, formatRecord(settings)); }

    // A slot from the card to the photos folder with the given flags.
    TransferSettings cardToPhotos(std::array<CheckState, 6> flags) const
    {
        return presetOf(card, photos, "trip", "img###", flags);
    }

    // A window state as FakePresetWindow::state() lists it.
    static QStringList stateOf(const TransferSettings &shown, const QString &file1, const QString &file2)
    {
        // Expected states are built in the same order FakePresetWindow::state() uses: fields 1 to
        // kRecordFields, texts as they are and flags as numbers, then both list folders.
        QStringList all;
        for (int field = 1; field <= kRecordFields; ++field)
            all << (isTextField(field) ? textField(shown, field) : QString::number(flagField(shown, field)));
        return all << file1 << file2;
    }

    TempTree tree;
    // Members start in declaration order, so the tree exists before these paths are taken from it.
    const QString program = tree.path("program");
    const QString card = tree.path("card");
    const QString photos = tree.path("photos");
    // The folder a fresh window's lists start on, the process's current folder.
    const QString startFolder = FakePresetWindow().listFolders[0];
    FakePresetWindow window;
};

using Flow = void (*)(PresetWindow &, const QString &);
struct NamedFlow {
    const char *name;
    Flow run;
};
// Slot selection loads the slot whose option button was just selected.
void selectTheSelectedSlot(PresetWindow &window, const QString &slotFolder)
{
    selectSlot(window, slotFolder, window.selectedSlot());
}
// The two flows that load a single slot; looping over both shows where they agree and where they
// differ.
const NamedFlow kSlotFlows[] = {{"slot selection", selectTheSelectedSlot}, {"reload", reloadSlot}};

} // namespace

TEST_F(PresetFlows, FirstStartWithoutSlotFilesShowsTheProgramFolder)
{
    startupLoad(window, program, program);

    // With no slot file, both folders and both lists fall back to the given folder and every text
    // is empty, the fresh "###" pattern included.
    EXPECT_EQ(window.state(), stateOf(presetOf(program, program, "", "", {}), program, program));
    EXPECT_TRUE(window.log.contains("File1 all selected"));
    // The busy pointer is set first and the normal one last.
    EXPECT_EQ(window.log.first(), "pointer 11");
    EXPECT_EQ(window.log.last(), "pointer 0");
}

TEST_F(PresetFlows, AnInstalledCopyReadsItsSlotsAndFallsBackApart)
{
    // Installed: the slots in the configuration folder, the fallback in
    // Pictures. The slot folder never stands in for a folder box.
    tree.makeFolder("config");
    const QString config = tree.path("config");
    struct Row {
        const char *name;
        QByteArray slot1; // empty: no slot file
        QStringList expected;
    };
    const Row rows[] = {
        {"first start", {}, stateOf(presetOf(photos, photos, "", "", {}), photos, photos)},
        {"stored source gone", formatRecord(presetOf(tree.path("gone"), card, "", "", {})),
         stateOf(presetOf(photos, card, "", "", {}), photos, card)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(tree.path("config/vemli1.ini"));
        if (!row.slot1.isEmpty())
            tree.write("config/vemli1.ini", row.slot1);
        FakePresetWindow fresh;
        // The slot folder and the fallback differ: a source missing from the record falls back to
        // photos, never to config.
        startupLoad(fresh, config, photos);
        EXPECT_EQ(fresh.state(), row.expected);
    }
}

TEST_F(PresetFlows, StartupLoadPassesOverEveryFailure)
{
    struct Row {
        const char *name;
        QByteArray slot1;
        QStringList expected;
        // Boxes that start at 1 show which ones the load writes and which it leaves as they were.
        CheckState boxesBefore;  // what every check box shows before the load
        QStringList unreachable; // folders whose medium is gone
    };
    const QString gone = tree.path("gone");
    const QByteArray full = formatRecord(cardToPhotos({1, 0, 1, 1, 0, 2}));
    // Traced from the rows: a flag of 5 or a preview of -1 is passed over and its box keeps 1
    // while later fields still apply; a flag "x" ends the read, so after the first flag's 1 the
    // remaining five boxes show 0; a gone medium leaves the source list on startFolder while its
    // text box still shows the card.
    const Row rows[] = {
        {"a complete slot", full, stateOf(cardToPhotos({1, 0, 1, 1, 0, 2}), card, photos), 0, {}},
        {"source folder missing",
         formatRecord(presetOf(gone, photos, "", "", {})),
         stateOf(presetOf(program, photos, "", "", {}), program, photos),
         0,
         {}},
        {"destination folder missing",
         formatRecord(presetOf(card, gone, "", "", {})),
         stateOf(presetOf(card, program, "", "", {}), card, program),
         0,
         {}},
        {"source medium gone", full, stateOf(cardToPhotos({1, 0, 1, 1, 0, 2}), startFolder, photos), 0, {card}},
        {"nine fields clear the preview",
         full.first(full.lastIndexOf(',')) + "\r\n",
         stateOf(cardToPhotos({1, 0, 1, 1, 0, 0}), card, photos),
         1,
         {}},
        {"a flag of 5 leaves its box as it was",
         QByteArray(full).replace(",1,0,1,1,0,2", ",0,0,5,0,0,0"),
         stateOf(cardToPhotos({0, 0, 1, 0, 0, 0}), card, photos),
         1,
         {}},
        {"a preview of -1 leaves its box as it was",
         formatRecord(cardToPhotos({})).replace(",0\r\n", ",-1\r\n"),
         stateOf(cardToPhotos({0, 0, 0, 0, 0, 1}), card, photos),
         1,
         {}},
        {"a flag that is not a number ends the read",
         formatRecord(cardToPhotos({1, 1, 1, 1, 1, 1})).replace(",1,1,1,", ",1,x,1,"),
         stateOf(cardToPhotos({1, 0, 0, 0, 0, 0}), card, photos),
         1,
         {}},
        {"an empty slot file", QByteArray(), stateOf(presetOf(program, program, "", "", {}), program, program), 1, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeSlot(1, row.slot1);
        FakePresetWindow fresh;
        // Every box starts at the row's value before the load.
        fresh.checks.fill(row.boxesBefore);
        fresh.unreachable = row.unreachable;

        startupLoad(fresh, program, program);

        EXPECT_EQ(fresh.state(), row.expected);
        EXPECT_EQ(fresh.log.last(), "pointer 0");
        // Startup never asks Retry/Cancel, whatever fails.
        EXPECT_EQ(fresh.prompts, 0);
    }
}

TEST_F(PresetFlows, AMissingSlotFileChangesNothing)
{
    writeSlot(1, cardToPhotos({1, 1, 1, 1, 1, 1}));
    startupLoad(window, program, program);
    // Clears startup's lines so only the flows' own lines are compared.
    window.log.clear();
    // Slot 2 has no file.
    window.slot = 2;
    const QStringList before = window.state();

    // An installed copy keeps its slots in a folder that only its first
    // save creates: before that, every slot is a missing file, not a disk
    // to be inserted.
    for (const QString &slotFolder : {program, tree.path("home/.config/Pakuro")}) {
        for (const NamedFlow &flow : kSlotFlows) {
            SCOPED_TRACE(std::string(flow.name) + " from " + slotFolder.toStdString());
            flow.run(window, slotFolder);
            EXPECT_EQ(window.state(), before);
            EXPECT_EQ(window.log, QStringList()); // no beep, no prompt
        }
    }
}

TEST_F(PresetFlows, RetryRunsTheFailedStepAgainAndGoesOn)
{
    const QString newCard = tree.path("newcard");
    // The card folder does not exist until the third prompt creates it.
    writeSlot(2, presetOf(newCard, photos, "trip", "###", {0, 0, 0, 1, 0, 1}));
    window.slot = 2;

    for (const NamedFlow &flow : kSlotFlows) {
        SCOPED_TRACE(flow.name);
        // Removes the folder the previous flow's run created, so each run starts without the card.
        QDir(newCard).removeRecursively();
        window = FakePresetWindow();
        window.slot = 2;
        // The user answers Retry three times and puts the card in before the third.
        window.answer = [&] {
            if (window.prompts == 3)
                tree.makeFolder("newcard");
            return true;
        };

        flow.run(window, program);

        const QString failed = "File1 → " + newCard + " fails 76";
        EXPECT_EQ(window.log.mid(0, 8), QStringList({failed, kNoDisk, failed, kNoDisk, failed, kNoDisk,
                                                     "File1 → " + newCard, "File1 refreshed"}));
        EXPECT_EQ(window.log.last(), "beep");
        // Reload applies the record's preview of 1; selection keeps the box's current 0.
        const CheckState preview = flow.run == reloadSlot ? 1 : 0;
        EXPECT_EQ(window.state(),
                  stateOf(presetOf(newCard, photos, "trip", "###", {0, 0, 0, 1, 0, preview}), newCard, photos));
    }
}

TEST_F(PresetFlows, CancelEndsTheFlowAndKeepsWhatWasDone)
{
    struct Row {
        const char *name;
        QString source;
        QString destination;
        QStringList unreachable;
        bool sourceListMoves; // the source list was pointed before the failing step
    };
    const QString gone = tree.path("gone");
    const Row rows[] = {
        {"source folder missing", gone, photos, {}, false},
        {"source medium gone", card, photos, {card}, false},
        {"destination folder missing", card, gone, {}, true},
    };
    for (const NamedFlow &flow : kSlotFlows) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(flow.name) + ", " + row.name);
            writeSlot(3, presetOf(row.source, row.destination, "x", "y", {1, 1, 1, 1, 1, 1}));
            window = FakePresetWindow();
            window.slot = 3;
            window.unreachable = row.unreachable;
            // A cancelled flow leaves every text and box as the fresh window had them, so only
            // list folders can change before the failing step.
            QStringList expected = window.state();
            if (row.sourceListMoves)
                expected[10] = card;

            flow.run(window, program);

            // One prompt, answered Cancel by the fake's default answer.
            EXPECT_EQ(window.prompts, 1);
            EXPECT_EQ(window.state(), expected);
            EXPECT_FALSE(window.log.contains("beep"));
        }
    }
}

TEST_F(PresetFlows, ANineFieldSlotThroughSelectionAndReload)
{
    const QByteArray full = formatRecord(cardToPhotos({1, 0, 1, 0, 1, 0}));
    // Cutting at the last comma drops the tenth field, the preview.
    writeSlot(2, full.first(full.lastIndexOf(',')) + "\r\n");
    window.slot = 2;
    // The preview box is switched on by hand before either flow runs.
    window.checks[5] = 1;
    const QStringList before = window.state();

    // Reload leaves a nine-field slot unapplied and logs nothing, while selection applies it and
    // keeps the hand-set preview.
    reloadSlot(window, program);
    EXPECT_EQ(window.state(), before);
    EXPECT_EQ(window.log, QStringList());

    selectTheSelectedSlot(window, program);
    EXPECT_EQ(window.state(), stateOf(cardToPhotos({1, 0, 1, 0, 1, 1}), card, photos));
    EXPECT_EQ(window.log.last(), "beep");
}

TEST_F(PresetFlows, PreviewSwitchedOnByHandSurvivesASelectionButNotAReload)
{
    writeSlot(1, cardToPhotos({0, 0, 0, 0, 0, 0}));
    window.checks[5] = 1;

    selectTheSelectedSlot(window, program);
    EXPECT_EQ(window.checks[5], 1);

    reloadSlot(window, program);
    EXPECT_EQ(window.checks[5], 0);
}

TEST_F(PresetFlows, ABadFlagEndsTheFlowSilentlyAtThatBox)
{
    // The third flag is 5.
    writeSlot(1, formatRecord(cardToPhotos({1, 1, 1, 1, 1, 1})).replace(",1,1,1,1,1,1", ",1,1,5,1,1,1"));

    for (const NamedFlow &flow : kSlotFlows) {
        SCOPED_TRACE(flow.name);
        window = FakePresetWindow();
        flow.run(window, program);
        // The flow stops at the bad box: the first two flags show 1, the rest keep the fresh 0,
        // and no beep or prompt follows, unlike startup, which passes over the bad flag.
        EXPECT_EQ(window.state(), stateOf(cardToPhotos({1, 1, 0, 0, 0, 0}), card, photos));
        EXPECT_FALSE(window.log.contains("beep"));
        EXPECT_EQ(window.prompts, 0);
    }
}

TEST_F(PresetFlows, SaveWritesWhatTheWindowShowsIntoTheSelectedSlot)
{
    window.texts = {"A:\\", "D:\\photo\\", "trip", "img###"};
    window.checks = {0, 1, 0, 1, 0, 1};
    window.slot = 3;

    saveSlot(window, program);

    // Four quoted texts, backslashes kept as they are, then six flag numbers, comma-separated and
    // ended by CRLF.
    EXPECT_EQ(tree.read("program/vemli3.ini"), "\"A:\\\",\"D:\\photo\\\",\"trip\",\"img###\",0,1,0,1,0,1\r\n");
    // No temporary file is left beside the slot.
    EXPECT_EQ(tree.entries("program"), QStringList({"vemli3.ini"}));
    EXPECT_EQ(window.log, QStringList({"beep"}));
}

TEST_F(PresetFlows, ASlotThatDoesNotExistYetIsFilledBySaving)
{
    writeSlot(1, cardToPhotos({0, 1, 0, 2, 1, 1}));
    startupLoad(window, program, program);
    window.slot = 2;
    // Selecting the missing slot 2 changes nothing, so the save writes what slot 1 showed.
    selectTheSelectedSlot(window, program);
    const QStringList shown = window.state();

    saveSlot(window, program);
    // Boxes cleared so the reload must bring them back from the file.
    window.checks.fill(0);
    reloadSlot(window, program);

    EXPECT_EQ(window.state(), shown);
    EXPECT_EQ(tree.read("program/vemli2.ini"), tree.read("program/vemli1.ini"));
}

TEST_F(PresetFlows, AFailedSaveKeepsTheOldSlotFileAndDoesNotBeep)
{
    struct Row {
        const char *name;
        QString programFolder;
        QString folderName;
        int number;
    };
    const Row rows[] = {
        {"a double quote in a text", program, "say \"cheese\"", err::InvalidPropertyValue},
        {"the program folder is gone", tree.path("gone"), "trip", err::PathNotFound},
    };
    writeSlot(1, cardToPhotos({1, 1, 1, 1, 1, 1}));
    const QByteArray old = tree.read("program/vemli1.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The third text is the new folder name.
        window.texts[2] = row.folderName;
        try {
            saveSlot(window, row.programFolder);
            ADD_FAILURE() << "the save did not fail";
        } catch (const ProgramError &failure) {
            EXPECT_EQ(failure.number(), row.number);
            // The message names the slot file even when its folder is gone.
            EXPECT_TRUE(failure.message().contains(row.programFolder + "/vemli1.ini"));
        }
        EXPECT_EQ(tree.read("program/vemli1.ini"), old);
        // No temporary file is left behind by the failed save.
        EXPECT_EQ(tree.entries("program"), QStringList({"vemli1.ini"}));
        EXPECT_FALSE(window.log.contains("beep"));
    }
}
