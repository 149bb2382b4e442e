// The main window's flows end to end: a transfer started from the window,
// the preset slots, the about box and the help viewer.

#include "dialog.h"
#include "faulty_file_system.h"
#include "frm_about.h"
#include "help_viewer.h"
#include "mouse_pointer.h"
#include "program_error.h"
#include "posix_file_system.h"
#include "preset_record.h"
#include "slot_files.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "top_level_windows.h"
#include "tst_form1_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace pakuro;

class TestForm1Flows : public QObject {
    Q_OBJECT
private slots:
    void transferFromTheWindow();
    void transferWithNothingSelected();
    void failedTransferSaysWhatFailed_data();
    void failedTransferSaysWhatFailed();
    void slotSelectionReloadAndSave();
    void ctrlCInAFolderBoxSavesThePreset();
    void versionAndHelpMenus();
};

namespace {

// Presses Start and waits until the transfer has ended and its closing box came up.
void startAndWait(Form1 &form, RecordingPrompts &prompts)
{
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QTRY_VERIFY(!prompts.informed.isEmpty() || !prompts.warned.isEmpty());
    QVERIFY(Dialog::loaded() == nullptr);
}

} // namespace

void TestForm1Flows::transferFromTheWindow()
{
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.write("card/DSC0003.JPG", "three");
    tree.makeFolder("disk/trip(1)");
    RecordingPrompts prompts;
    TestWindow form;
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    form.Text3->setText("trip");
    form.setCheckState(form.Check1, 1); // delete after transfer
    form.setCheckState(form.Check2, 1); // numbered folder
    form.setCheckState(form.Check4, 1); // rename
    form.setCheckState(form.Check5, 1); // upper case
    form.Text4->setText("Trip##");
    clickEntry(form.File1, 0);
    clickEntry(form.File1, 2, Qt::ControlModifier); // DSC0002.JPG stays behind

    startAndWait(form, prompts);
    QCOMPARE(prompts.informed, QStringList{"処理が終了しました。"});
    QVERIFY(prompts.warned.isEmpty());
    QCOMPARE(tree.entries("disk/trip(2)"), QStringList({"TRIP01.JPG", "TRIP02.JPG"}));
    QCOMPARE(tree.read("disk/trip(2)/TRIP02.JPG"), QByteArray("three"));
    QCOMPARE(tree.entries("card"), QStringList{"DSC0002.JPG"});
    // The lists show the new state, every remaining source selected.
    QCOMPARE(namesOf(form.File1), QStringList{"DSC0002.JPG"});
    QCOMPARE(selectedRows(form.File1), QList<int>{0});
    QCOMPARE(form.Text1->toPlainText(), tree.folder("card"));
    QCOMPARE(form.Text2->toPlainText(), tree.folder("disk"));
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
    form.setCheckState(form.Check2, 1);
    form.File1->clearSelection();

    startAndWait(form, prompts);
    QCOMPARE(prompts.informed, QStringList{"処理が終了しました。"});
    QCOMPARE(tree.entries("disk"), QStringList{"(1)"});
    QVERIFY(tree.entries("disk/(1)").isEmpty());
    QCOMPARE(selectedRows(form.File1), QList<int>{0});
}

void TestForm1Flows::failedTransferSaysWhatFailed_data()
{
    QTest::addColumn<bool>("destinationMissing");
    QTest::addColumn<int>("number");
    QTest::newRow("destination folder missing") << true << int(err::PathNotFound);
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
    if (!destinationMissing)
        faulty.failCall(FaultyFileSystem::Op::Stage, 2, err::DiskFull);
    RecordingPrompts prompts;
    TestWindow form(TestWindowOptions().files(faulty));
    showActive(form);
    typeFolders(form, tree.path("card"), tree.path("disk"));
    if (destinationMissing)
        form.Text2->setPlainText(tree.path("gone"));
    form.setCheckState(form.Check1, 1);

    startAndWait(form, prompts);
    QVERIFY(prompts.informed.isEmpty());
    QCOMPARE(prompts.warned.size(), 1);
    QVERIFY2(prompts.warned[0].contains(QStringLiteral("(エラー %1)").arg(number)), qPrintable(prompts.warned[0]));
    QVERIFY(mousePointer() != MousePointer::Hourglass);
    // Nothing lost: A is on the disk or still on the card, B on the card.
    QVERIFY(tree.exists("card/B.JPG"));
    QVERIFY(tree.exists("card/A.JPG") || tree.read("disk/a.jpg") == "a");
    QVERIFY(form.Text2->toPlainText().endsWith('/'));
}

void TestForm1Flows::slotSelectionReloadAndSave()
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    RecordingPrompts prompts;
    TestWindow form(TestWindowOptions().slotFolderAt(tree.path()));
    showActive(form);
    TransferSettings stored;
    stored.sourceFolder = tree.folder("card");
    stored.destinationFolder = tree.folder("disk");
    stored.newFolderName = "旅行";
    stored.namePattern = "img###";
    stored.autoRename = 1;
    stored.preview = 1;
    tree.write("vemli2.ini", formatRecord(stored));

    QTest::mouseClick(form.Option2, Qt::LeftButton);
    QCOMPARE(form.settings().newFolderName, QString("旅行"));
    QVERIFY(form.Text4->isVisible());
    QCOMPARE(namesOf(form.File1), QStringList{"A.JPG"});
    QCOMPARE(checkStateOf(form.Check6), CheckState(0)); // selection leaves preview alone

    QTest::mouseClick(form.Command3, Qt::LeftButton); // reload takes all ten fields
    QCOMPARE(checkStateOf(form.Check6), CheckState(1));

    form.Text3->setText("home");
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    stored.newFolderName = "home";
    QCOMPARE(tree.read("vemli2.ini"), formatRecord(stored));
    QVERIFY(prompts.warned.isEmpty());
}

void TestForm1Flows::ctrlCInAFolderBoxSavesThePreset()
{
    TempTree tree;
    RecordingPrompts prompts;
    {
        TestWindow form(TestWindowOptions().slotFolderAt(tree.path()));
        showActive(form);
        form.Text1->setPlainText(tree.path());
        form.Text1->setFocus();
        QTest::keyClick(form.Text1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(tree.exists("vemli1.ini"), "Ctrl+C in a text box saves, as the window's shortcut");
    }

    TestWindow form(TestWindowOptions().slotFolderAt(tree.path("missing-folder")).asBuilt());
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    QCOMPARE(prompts.warned.size(), 1);
    QVERIFY(prompts.warned[0].contains("vemli1.ini"));
}

void TestForm1Flows::versionAndHelpMenus()
{
    TestWindow form;
    showActive(form);
    form.menuVer->trigger();
    std::unique_ptr<frmAbout> about(visibleTopLevel<frmAbout>());
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QString("Pakuroのﾊﾞｰｼﾞｮﾝ情報"));

    form.menuHelp->trigger();
    std::unique_ptr<HelpViewer> help(visibleTopLevel<HelpViewer>());
    QVERIFY(help);
}

QTEST_MAIN(TestForm1Flows)
#include "tst_form1_flows.moc"
