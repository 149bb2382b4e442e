// The main window's flows end to end: a transfer started from the window,
// the preset slots, the about box and the help viewer.

#include "card_fixture.h"
#include "dialog.h"
#include "faulty_file_system.h"
#include "frm_about.h"
#include "help_viewer.h"
#include "mouse_pointer.h"
#include "posix_file_system.h"
#include "preset_record.h"
#include "program_error.h"
#include "program_folder.h"
#include "slot_files.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "top_level_windows.h"
#include "tst_form1_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>

#include <atomic>
#include <memory>

using namespace pakuro;

// Qt Test runs each private slot as one test case; a slot ending in _data fills a table of rows,
// and its namesake is run once per row, reading the row's values with QFETCH.
class TestForm1Flows : public QObject {
    Q_OBJECT
private slots:
    void transferFromTheWindow();
    void transferWithNothingSelected();
    void stoppingATransfer();
    void aMoveFromACardSaysWhatStaysOnIt_data();
    void aMoveFromACardSaysWhatStaysOnIt();
    void aPhotoAKilledMoveLeftHeldComesBackIntoTheList();
    void failedTransferSaysWhatFailed_data();
    void failedTransferSaysWhatFailed();
    void aBoxNamingNoFolderIsRefused_data();
    void aBoxNamingNoFolderIsRefused();
    void aNamePointingOutsideIsRefused_data();
    void aNamePointingOutsideIsRefused();
    void namesCannotForgeTheMessage();
    void slotSelectionReloadAndSave();
    void aNeverSavedInstalledCopyHasNoSlotsYet();
    void ctrlCInAFolderBoxSavesThePreset();
    void versionAndHelpMenus();
};

namespace {

// Presses Start and waits until the transfer has ended and its closing box came up.
void startAndWait(TestWindow &form, RecordingPrompts &prompts)
{
    // The transfer runs while events keep flowing, so the wait polls until either prompt list
    // gains an entry; which list got it is left to each caller to check.
    QTest::mouseClick(form.ui.Command1, Qt::LeftButton);
    QTRY_VERIFY(!prompts.informed.isEmpty() || !prompts.warned.isEmpty());
    // A progress window still loaded once the closing box has come up fails here, so every caller
    // also proves that the window went away.
    QVERIFY(Dialog::loaded() == nullptr);
}

} // namespace

void TestForm1Flows::transferFromTheWindow()
{
    // The disk already holds trip(1), so the new folder is expected as trip(2), the next number
    // not yet taken.
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.write("card/DSC0003.JPG", "three");
    tree.makeFolder("disk/trip(1)");
    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    form.ui.Text3->setText("trip");
    setCheck(form.ui.Check1, 1); // delete after transfer
    setCheck(form.ui.Check2, 1); // numbered folder
    setCheck(form.ui.Check4, 1); // rename
    setCheck(form.ui.Check5, 1); // upper case
    // Two # stand for two digits, and with upper case on the copies are expected as TRIP01.JPG and
    // TRIP02.JPG.
    form.ui.Text4->setText("Trip##");
    // A plain click on row 0 replaces the select-all that the list starts with, so only rows 0 and
    // 2 take part.
    clickEntry(form.ui.File1, 0);
    clickEntry(form.ui.File1, 2, Qt::ControlModifier); // DSC0002.JPG stays behind

    startAndWait(form, prompts);
    QCOMPARE(prompts.informed, QStringList{"処理が終了しました。"});
    QVERIFY(prompts.warned.isEmpty());
    QCOMPARE(tree.entries("disk/trip(2)"), QStringList({"TRIP01.JPG", "TRIP02.JPG"}));
    // TRIP02.JPG holding "three" shows that numbers follow the selected files in list order, and
    // the skipped middle file takes none.
    QCOMPARE(tree.read("disk/trip(2)/TRIP02.JPG"), QByteArray("three"));
    // Check1 deletes each source once it is transferred, so only the unselected file is left on
    // the card.
    QCOMPARE(tree.entries("card"), QStringList{"DSC0002.JPG"});
    // The lists show the new state, every remaining source selected.
    QCOMPARE(namesOf(form.ui.File1), QStringList{"DSC0002.JPG"});
    QCOMPARE(selectedRows(form.ui.File1), QList<int>{0});
    QCOMPARE(form.ui.Text1->toPlainText(), tree.folder("card"));
    QCOMPARE(form.ui.Text2->toPlainText(), tree.folder("disk"));
    // The pointer must be back to the arrow once the transfer has ended.
    QCOMPARE(mousePointer(), MousePointer::Arrow);
}

void TestForm1Flows::transferWithNothingSelected()
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    setCheck(form.ui.Check2, 1);
    // With nothing selected, nothing is copied, yet the numbered folder is still made: the disk is
    // expected to hold an empty (1), with no name before the number.
    form.ui.File1->clearSelection();

    startAndWait(form, prompts);
    QCOMPARE(prompts.informed, QStringList{"処理が終了しました。"});
    QCOMPARE(tree.entries("disk"), QStringList{"(1)"});
    QVERIFY(tree.entries("disk/(1)").isEmpty());
    // After the run the list is read again and its one entry is selected again, like every other
    // reload of the source list.
    QCOMPARE(selectedRows(form.ui.File1), QList<int>{0});
}

// Esc on the progress window stops a move: what was taken is settled and
// its sources deleted, the rest stays on the card, and the window says so.
void TestForm1Flows::stoppingATransfer()
{
    TempTree tree;
    // Five photos, one with a Japanese name, so that two remain behind the third, where the run is
    // held.
    const QStringList photos = {"DSC0001.JPG", "DSC0002.JPG", "DSC0003.JPG", "DSC0004.JPG", "写真５.JPG"};
    for (const QString &photo : photos)
        tree.write("card/" + photo, photo.toUtf8());
    tree.makeFolder("disk");
    PosixFileSystem real;
    FaultyFileSystem faulty(real);
    std::atomic<bool> held = false;
    QSemaphore go;
    // When the third photo is staged, the hook raises held and blocks on the semaphore. The test
    // thread keeps polling meanwhile, so the hook must run on another thread; the atomic flag and
    // the semaphore carry the signal between the two.
    faulty.before = [&](FaultyFileSystem::Op op, const QString &path) {
        if (op == FaultyFileSystem::Op::Stage && path.endsWith("DSC0003.JPG")) {
            held = true;
            go.acquire();
        }
    };
    RecordingPrompts prompts;
    // The question asked on Esc is answered yes, so the stop goes ahead and the closing message is
    // the one for a stop.
    prompts.yes = true;
    TestWindow form(TestWindowOptions().files(faulty));
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    setCheck(form.ui.Check1, 1); // delete after transfer

    QTest::mouseClick(form.ui.Command1, Qt::LeftButton);
    QTRY_VERIFY(held);
    // Esc goes to the loaded progress window while the worker is still held inside the third
    // photo.
    QTest::keyClick(Dialog::loaded(), Qt::Key_Escape);
    QTRY_COMPARE(prompts.asked, QStringList{"転送を中止しますか？"});
    // The worker is released only after the question was asked, so the third photo completes and
    // counts among the three transferred.
    go.release();
    QTRY_VERIFY(!prompts.informed.isEmpty() || !prompts.warned.isEmpty());

    // Three files transferred, the held one included, and two left on the card, both counted as
    // stopped before their turn.
    QCOMPARE(prompts.informed,
             QStringList{"転送を中止しました。\n\n転送したファイル: 3 件\n読込先に残ったファイル: 2 件\n"
                         "・転送が途中で止まったため、転送していません: 2 件"});
    // Check5 is off, so the copies are expected in lower case.
    QCOMPARE(tree.entries("disk"), QStringList({"dsc0001.jpg", "dsc0002.jpg", "dsc0003.jpg"}));
    QCOMPARE(tree.read("disk/dsc0003.jpg"), QByteArray("DSC0003.JPG"));
    QCOMPARE(tree.entries("card"), QStringList({"DSC0004.JPG", "写真５.JPG"}));
    QCOMPARE(namesOf(form.ui.File1), QStringList({"DSC0004.JPG", "写真５.JPG"}));
    // Both files left on the card come back into the list selected.
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({0, 1}));
    QCOMPARE(namesOf(form.ui.File2), QStringList({"dsc0001.jpg", "dsc0002.jpg", "dsc0003.jpg"}));
    QCOMPARE(mousePointer(), MousePointer::Arrow);
    // A stop leaves the main window open.
    QVERIFY(form.isVisible());
}

void TestForm1Flows::aMoveFromACardSaysWhatStaysOnIt_data()
{
    // Each row gives the card's layout, an optional row to unselect, the message up to its first
    // blank line, and the source list expected afterwards.
    QTest::addColumn<bool>("wholeFixture"); // else three files in three folders, nothing besides
    QTest::addColumn<int>("unselectedRow"); // -1: all stay selected
    QTest::addColumn<QString>("closing");   // the message up to its summary
    QTest::addColumn<QStringList>("left");  // the source list afterwards
    // Three files in three folders, all moved: the card ends empty, so the done message stands
    // alone.
    QTest::newRow("card emptied") << false << -1 << "処理が終了しました。" << QStringList();
    // A Ctrl-click drops row 1, so B.JPG stays on the card and is counted as not selected.
    QTest::newRow("unselected file") << false << 1
                                     << "処理が終了しました。\nカードには、まだ 1 件のファイルが残っています"
                                        "（選択していないもの 1 件）。"
                                     << QStringList{"DCIM/101CANON/B.JPG"};
    // The message counts one file not transferred and two outside the camera folders, yet only the
    // untransferred file is expected in the list.
    QTest::newRow("a name met twice, files outside the camera folders")
        << true << -1
        << "処理が終了しました。\nカードには、まだ 3 件のファイルが残っています"
           "（転送していないもの 1 件、カメラのフォルダの外にあるもの 2 件）。"
        << QStringList{"DCIM/101CANON/IMG_0001.JPG"};
}

// "Done" is said alone only when the card holds nothing more: whatever
// stays on it is counted, with why.
void TestForm1Flows::aMoveFromACardSaysWhatStaysOnIt()
{
    QFETCH(bool, wholeFixture);
    QFETCH(int, unselectedRow);
    QFETCH(QString, closing);
    QFETCH(QStringList, left);
    TempTree tree;
    if (wholeFixture) {
        writeCameraCard(tree);
    } else {
        tree.write("card/DCIM/100CANON/A.JPG", "a");
        tree.write("card/DCIM/101CANON/B.JPG", "b");
        tree.write("card/PRIVATE/M4ROOT/CLIP/C.MP4", "c");
    }
    tree.makeFolder("disk");
    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    setCheck(form.ui.Check1, 1);
    if (unselectedRow >= 0)
        clickEntry(form.ui.File1, unselectedRow, Qt::ControlModifier);

    startAndWait(form, prompts);
    QCOMPARE(prompts.informed.size(), 1);
    // section with a blank-line separator keeps the text up to the first blank line, so the
    // summary after it is left out of the comparison.
    QCOMPARE(prompts.informed[0].section(QStringLiteral("\n\n"), 0, 0), closing);
    QCOMPARE(namesOf(form.ui.File1), left);
    // Whatever is left in the list is expected to be selected in full.
    QCOMPARE(selectedRows(form.ui.File1).size(), left.size());
}

// A move killed while it checked DSC0002.JPG left it under a hidden name.
void TestForm1Flows::aPhotoAKilledMoveLeftHeldComesBackIntoTheList()
{
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    // The file under its hidden held name, as the killed move left it.
    tree.write("card/.pakuro-0123456789abcdef-DSC0002.JPG.held", "two");
    tree.makeFolder("disk");
    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    // Listing the folder alone brings the file back: the list shows its plain name, and the card
    // holds it under that name before any transfer.
    QCOMPARE(namesOf(form.ui.File1), QStringList({"DSC0001.JPG", "DSC0002.JPG"}));
    QCOMPARE(tree.read("card/DSC0002.JPG"), QByteArray("two"));
    setCheck(form.ui.Check1, 1);

    startAndWait(form, prompts);
    QVERIFY(prompts.warned.isEmpty());
    // Both files are moved, the recovered one with its content, and nothing is left on the card.
    QCOMPARE(tree.entries("disk"), QStringList({"dsc0001.jpg", "dsc0002.jpg"}));
    QCOMPARE(tree.read("disk/dsc0002.jpg"), QByteArray("two"));
    QCOMPARE(tree.entries("card"), QStringList());
    QCOMPARE(namesOf(form.ui.File1), QStringList());
}

void TestForm1Flows::failedTransferSaysWhatFailed_data()
{
    QTest::addColumn<bool>("destinationMissing");
    QTest::addColumn<int>("number");
    // The destination box names a folder that is not there.
    QTest::newRow("destination folder missing") << true << int(err::PathNotFound);
    // The second Stage call fails, so A may have got through while B has not.
    QTest::newRow("disk full on the second copy") << false << int(err::DiskFull);
}

void TestForm1Flows::failedTransferSaysWhatFailed()
{
    QFETCH(bool, destinationMissing);
    QFETCH(int, number);
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.write("card/B.JPG", "b");
    tree.makeFolder("disk");
    PosixFileSystem real;
    FaultyFileSystem faulty(real);
    // Only the copy is made to fail here; the destination folder exists.
    if (!destinationMissing)
        faulty.failCall(FaultyFileSystem::Op::Stage, 2, err::DiskFull);
    RecordingPrompts prompts;
    TestWindow form(TestWindowOptions().files(faulty));
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    if (destinationMissing)
        form.ui.Text2->setPlainText(tree.path("gone"));
    setCheck(form.ui.Check1, 1);

    startAndWait(form, prompts);
    QVERIFY(prompts.informed.isEmpty());
    QCOMPARE(prompts.warned.size(), 1);
    // The warning must carry the expected error number; if it does not, QVERIFY2 prints the whole
    // warning.
    QVERIFY2(prompts.warned[0].contains(QStringLiteral("(エラー %1)").arg(number)), qPrintable(prompts.warned[0]));
    // A failed run must not leave the hourglass pointer behind.
    QVERIFY(mousePointer() != MousePointer::Hourglass);
    // Nothing lost: A is on the disk or still on the card, B on the card.
    QVERIFY(tree.exists("card/B.JPG"));
    // Where A ends up depends on when the fault struck, but it must still be on the card or on the
    // disk with its content.
    QVERIFY(tree.exists("card/A.JPG") || tree.read("disk/a.jpg") == "a");
    // In both rows the box is expected to end with a separator after the run, the missing folder's
    // row included.
    QVERIFY(form.ui.Text2->toPlainText().endsWith('/'));
}

void TestForm1Flows::aBoxNamingNoFolderIsRefused_data()
{
    QTest::addColumn<bool>("sourceBox"); // which box names no folder
    QTest::addColumn<QString>("text");
    // Empty text and white space alone each count as no folder, for either box.
    QTest::newRow("destination cleared") << false << "";
    QTest::newRow("destination of white space") << false << " \n";
    QTest::newRow("source cleared") << true << "";
    QTest::newRow("source of white space") << true << "  ";
}

// A box the user cleared is no folder: not the root, where a numbered
// folder would be made and the photos moved, nor any other. The transfer
// is refused with 76 before anything is made, as on the command line.
void TestForm1Flows::aBoxNamingNoFolderIsRefused()
{
    QFETCH(bool, sourceBox);
    QFETCH(QString, text);
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.makeFolder("disk");
    // A name of its own, so that a fault cannot meet anything already in the root.
    const QString folderName = QStringLiteral("pakuro-refused-%1").arg(QCoreApplication::applicationPid());
    // The places a mistaken run could create: the numbered and the plain folder in the root, and
    // the numbered folder under the box's raw text taken as a relative path.
    const QStringList mayNotExist = {"/" + folderName + "(1)", "/" + folderName, text + "/" + folderName + "(1)"};

    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    // blank is the box cleared for this row; other stays on its folder.
    QPlainTextEdit *blank = sourceBox ? form.ui.Text1 : form.ui.Text2;
    QPlainTextEdit *other = sourceBox ? form.ui.Text2 : form.ui.Text1;
    blank->setPlainText(text);
    form.ui.Text3->setText(folderName);
    setCheck(form.ui.Check1, 1); // delete after transfer
    setCheck(form.ui.Check2, 1); // numbered folder
    form.ui.File1->setFocus();
    // Ctrl+S on the window starts the transfer here in place of the Start button.
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!prompts.informed.isEmpty() || !prompts.warned.isEmpty());

    bool made = false;
    // Any folder that was made is removed before the check fails, so a fault does not leave
    // folders in the root for later runs.
    for (const QString &path : mayNotExist) {
        if (QFileInfo::exists(path)) {
            made = true;
            QDir(path).removeRecursively();
        }
    }
    QVERIFY2(!made, "a folder was made for a box that names no folder");
    QCOMPARE(prompts.informed, QStringList());
    QCOMPARE(prompts.warned.size(), 1);
    QVERIFY2(prompts.warned[0].contains(QStringLiteral("(エラー 76)")), qPrintable(prompts.warned[0]));
    // Check1 was on, yet both files are still on the card with their content, since nothing was
    // moved.
    QCOMPARE(tree.entries("card"), QStringList({"DSC0001.JPG", "DSC0002.JPG"}));
    QCOMPARE(tree.read("card/DSC0001.JPG"), QByteArray("one"));
    QCOMPARE(tree.entries("disk"), QStringList());
    // The boxes keep what they showed, and the lists what they listed.
    QCOMPARE(blank->toPlainText(), text);
    QCOMPARE(other->toPlainText(), tree.path(sourceBox ? "disk" : "card"));
    // The lists keep the folders set before, because the blank text never reached them.
    QCOMPARE(form.ui.File1->folder(), tree.path("card"));
    QCOMPARE(namesOf(form.ui.File1), QStringList({"DSC0001.JPG", "DSC0002.JPG"}));
    QCOMPARE(form.ui.File2->folder(), tree.path("disk"));
}

void TestForm1Flows::aNamePointingOutsideIsRefused_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("numbered");
    QTest::addColumn<int>("rename");
    // Text3 climbs out of the destination with .. and no numbering.
    QTest::newRow("folder up") << "../outside"
                               << "###" << 0 << 0;
    // The same climb with the numbered folder box checked.
    QTest::newRow("numbered folder up") << "../up"
                                        << "###" << 1 << 0;
    // No folder name; instead a rename pattern that climbs two levels.
    QTest::newRow("pattern up") << ""
                                << "../../x#" << 0 << 1;
    // A pattern naming a sub-folder is refused as well, even though it would stay under the
    // destination.
    QTest::newRow("pattern in a sub-folder") << ""
                                             << "sub/x##" << 0 << 1;
}

// A folder name or pattern, typed or loaded from a preset, that would put
// copies outside the destination: refused with 75 before anything is made.
void TestForm1Flows::aNamePointingOutsideIsRefused()
{
    QFETCH(QString, folderName);
    QFETCH(QString, pattern);
    QFETCH(int, numbered);
    QFETCH(int, rename);
    TempTree tree;
    // Card and disk sit inside work, so a climb of one level would land in the tree root, where
    // the checks below would see it.
    tree.write("work/card/DSC0001.JPG", "one");
    tree.makeFolder("work/disk");

    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("work/card"), tree.path("work/disk"));
    form.ui.Text3->setText(folderName);
    setCheck(form.ui.Check1, 1); // delete after transfer
    setCheck(form.ui.Check2, numbered);
    setCheck(form.ui.Check4, rename);
    form.ui.Text4->setText(pattern);
    startAndWait(form, prompts);

    QCOMPARE(prompts.informed, QStringList());
    QCOMPARE(prompts.warned.size(), 1);
    QVERIFY2(prompts.warned[0].contains(QStringLiteral("(エラー 75)")), qPrintable(prompts.warned[0]));
    // The tree root holds only work, and disk is still empty: nothing was made anywhere.
    QCOMPARE(tree.entries(), QStringList({"work"}));
    QCOMPARE(tree.entries("work"), QStringList({"card", "disk"}));
    QCOMPARE(tree.entries("work/disk"), QStringList());
    QCOMPARE(tree.entries("work/card"), QStringList({"DSC0001.JPG"}));
}

// A name holding line breaks shows them as symbols: it cannot add lines
// that read like the summary above the true one.
void TestForm1Flows::namesCannotForgeTheMessage()
{
    TempTree tree;
    // The name holds line breaks followed by a forged summary line, so that shown raw it would
    // read like the run's own result.
    const QString forged = QStringLiteral("a.jpg\n\n転送したファイル: 6 件 (すべて正常に転送しました)\n");
    tree.write("card/" + forged, "a");
    tree.write("card/b.jpg", "b");
    tree.makeFolder("disk");
    PosixFileSystem real;
    FaultyFileSystem faulty(real);
    // The fault on the first Stage call stops the run before anything is transferred, so the true
    // summary below counts zero.
    faulty.failCall(FaultyFileSystem::Op::Stage, 1, err::DiskFull); // the forged name comes first
    RecordingPrompts prompts;
    TestWindow form(TestWindowOptions().files(faulty));
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    setCheck(form.ui.Check1, 1);

    startAndWait(form, prompts);
    QCOMPARE(prompts.warned.size(), 1);
    const QStringList lines = prompts.warned[0].split('\n');
    // The whole name must sit on a single line, with its line feeds shown as the U+240A symbol.
    QVERIFY2(lines.contains(QStringLiteral("ファイル: a.jpg␊␊転送したファイル: 6 件 (すべて正常に転送しました)␊")),
             qPrintable(prompts.warned[0]));
    // Exactly one line starts like the summary, and it is the true one with zero files, so the
    // forged line did not break out.
    QCOMPARE(lines.filter(QRegularExpression("^転送したファイル")), QStringList({"転送したファイル: 0 件"}));
    // One line of details per file that stayed, each naming its file once.
    const QStringList details = prompts.details[0].split('\n');
    QCOMPARE(details.size(), 2);
    QVERIFY(details[0].startsWith(QStringLiteral("a.jpg␊␊")));
    // Both files are still on the card.
    QVERIFY(tree.exists("card/" + forged) && tree.exists("card/b.jpg"));
}

void TestForm1Flows::slotSelectionReloadAndSave()
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    RecordingPrompts prompts;
    // The preset slots live in the tree root, where vemli2.ini is written below.
    TestWindow form(TestWindowOptions().slotFolderAt(tree.path()));
    showActive(form);
    TransferSettings stored;
    stored.sourceFolder = tree.folder("card");
    stored.destinationFolder = tree.folder("disk");
    stored.newFolderName = "旅行";
    stored.namePattern = "img###";
    stored.autoRename = 1;
    stored.preview = 1;
    // The record is written after the window is shown, so only a later choice of slot can read it.
    tree.write("vemli2.ini", formatRecord(stored));

    // Choosing Option2 loads the slot: the folder name comes in and the source list is read again,
    // while preview is left as it was.
    QTest::mouseClick(form.ui.Option2, Qt::LeftButton);
    QCOMPARE(form.settings().newFolderName, QString("旅行"));
    // Text4 is shown because the record has autoRename on.
    QVERIFY(form.ui.Text4->isVisible());
    QCOMPARE(namesOf(form.ui.File1), QStringList{"A.JPG"});
    QCOMPARE(checkStateOf(form.ui.Check6), CheckState(0)); // selection leaves preview alone

    QTest::mouseClick(form.ui.Command3, Qt::LeftButton); // reload takes all ten fields
    // Only the reload brings preview on from the record.
    QCOMPARE(checkStateOf(form.ui.Check6), CheckState(1));

    form.ui.Text3->setText("home");
    // Command4 saves what is shown to the chosen slot; the file must equal the stored record with
    // only the folder name changed.
    QTest::mouseClick(form.ui.Command4, Qt::LeftButton);
    stored.newFolderName = "home";
    QCOMPARE(tree.read("vemli2.ini"), formatRecord(stored));
    QVERIFY(prompts.warned.isEmpty());
}

// An installed copy keeps its slots in ~/.config/Pakuro, which only its
// first save creates. Before that, choosing a slot or reloading finds no
// slot file: nothing to load, nothing to ask, no disk to insert.
void TestForm1Flows::aNeverSavedInstalledCopyHasNoSlotsYet()
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    tree.makeFolder("home");
    // The installed copy's config folder goes into the tree instead of the real home.
    qputenv("XDG_CONFIG_HOME", tree.path("home/.config").toUtf8());
    const PresetFolders folders = presetFoldersFor(tree.path("prefix/lib/pakuro"), Installation::Installed);
    // For an installed copy the preset folder is derived from XDG_CONFIG_HOME.
    QCOMPARE(folders.presets, tree.path("home/.config/Pakuro"));

    RecordingPrompts prompts;
    TestWindow form(TestWindowOptions().slotFolderAt(folders.presets));
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    form.ui.Text3->setText("旅行");
    // Kept so the test can prove that choosing a slot, reloading and the menu action below change
    // nothing the window shows.
    const TransferSettings shown = form.settings();

    QTest::mouseClick(form.ui.Option2, Qt::LeftButton);
    QTest::mouseClick(form.ui.Command3, Qt::LeftButton); // 更新(R)
    form.ui.menuNew->trigger();
    QCOMPARE(prompts.asked, QStringList());
    QCOMPARE(prompts.warned, QStringList());
    QVERIFY(form.settings() == shown);
    QCOMPARE(namesOf(form.ui.File1), QStringList({"A.JPG"}));
    // None of those steps created the config folder.
    QVERIFY(!tree.exists("home/.config"));

    // The first save makes the folder, and the slot is there from then on.
    QTest::mouseClick(form.ui.Command4, Qt::LeftButton);
    QCOMPARE(prompts.warned, QStringList());
    // The first save writes exactly what was shown.
    QCOMPARE(tree.read("home/.config/Pakuro/vemli2.ini"), formatRecord(shown));
    // Unset so that later tests do not see the tree's folder.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestForm1Flows::ctrlCInAFolderBoxSavesThePreset()
{
    TempTree tree;
    RecordingPrompts prompts;
    {
        // This window is destroyed when its block ends, before the second window is built.
        TestWindow form(TestWindowOptions().slotFolderAt(tree.path()));
        showActive(form);
        form.ui.Text1->setPlainText(tree.path());
        form.ui.Text1->setFocus();
        // Ctrl+C here must save the preset instead of copying text; the new vemli1.ini proves it.
        QTest::keyClick(form.ui.Text1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(tree.exists("vemli1.ini"), "Ctrl+C in a text box saves, as the window's shortcut");
    }

    // The window as built, before its startup load, with a slot folder that does not exist, so the
    // save must fail.
    TestWindow form(TestWindowOptions().slotFolderAt(tree.path("missing-folder")).asBuilt());
    QTest::mouseClick(form.ui.Command4, Qt::LeftButton);
    QCOMPARE(prompts.warned.size(), 1);
    // The warning names the slot file.
    QVERIFY(prompts.warned[0].contains("vemli1.ini"));
}

void TestForm1Flows::versionAndHelpMenus()
{
    TestWindow form;
    showActive(form);
    form.ui.menuVer->trigger();
    // unique_ptr takes the found about window and deletes it when the test ends.
    std::unique_ptr<frmAbout> about(visibleTopLevel<frmAbout>());
    QVERIFY(about);
    // The about window's title must match this text exactly.
    QCOMPARE(about->windowTitle(), QString("Pakuroのﾊﾞｰｼﾞｮﾝ情報"));

    form.ui.menuHelp->trigger();
    // The help viewer found shown is likewise deleted when the test ends.
    std::unique_ptr<HelpViewer> help(visibleTopLevel<HelpViewer>());
    QVERIFY(help);
}

// QTEST_MAIN supplies a main that builds the application and runs each test slot; the moc include
// provides the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestForm1Flows)
#include "tst_form1_flows.moc"
