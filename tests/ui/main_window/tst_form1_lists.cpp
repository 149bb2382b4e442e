// The main window's file lists: what they show, how they select, pointing
// them at folders that are not there, choosing their folders with the
// folder browser, and opening an entry with its program.

#include "card_fixture.h"
#include "faulty_file_system.h"
#include "form1.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "temp_tree.h"
#include "tst_form1_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <QtTest>

using namespace pakuro;

namespace {

// Stands in for the desktop when a file is opened.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // As the file URL handler, this object receives every file URL that QDesktopServices is asked
    // to open, in place of the desktop; the destructor removes it, so no later test opens real
    // files.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Q_INVOKABLE because the handler is called by name through the meta-object; it records only
    // the local path.
    Q_INVOKABLE void open(const QUrl &url) { paths << url.toLocalFile(); }
    QStringList paths;
};

// A folder browser that answers with a given folder and remembers how it
// was asked.
struct ScriptedBrowser {
    QString answer;
    QWidget *owner = nullptr;
    QString title;
    QString folderText;
    int calls = 0;
    FolderChooser function()
    {
        return [this](QWidget *ownerWindow, const QString &shownTitle, const QString &shownFolderText) {
            // Each call records who asked, the title and the box text it was given, so a test can
            // check them afterwards.
            ++calls;
            owner = ownerWindow;
            title = shownTitle;
            folderText = shownFolderText;
            // An empty answer stands for a cancelled browser, as the data rows use it.
            return answer;
        };
    }
};

QPlainTextEdit *folderText(TestWindow &form, bool source)
{
    // true picks the source box and list, false the destination ones.
    return source ? form.ui.Text1 : form.ui.Text2;
}

FileListBox *listOf(TestWindow &form, bool source)
{
    return source ? form.ui.File1 : form.ui.File2;
}

} // namespace

// Each private slot is one Qt Test case, and a _data slot feeds rows to its namesake.
class TestForm1Lists : public QObject {
    Q_OBJECT
private slots:
    void listsShowPlainVisibleFilesSorted();
    void aCardIsListedWhole();
    void listsStartAtTheCurrentFolder();
    void selectionByClicks();
    void aListPointedAtAFolderStartsAtTheTop_data();
    void aListPointedAtAFolderStartsAtTheTop();
    void cutNamesShowWholeOnHover();
    void namesShowWhatTheyAre_data();
    void namesShowWhatTheyAre();
    void failedPointingKeepsTheList_data();
    void failedPointingKeepsTheList();
    void choosingAFolder_data();
    void choosingAFolder();
    void openingAnEntry_data();
    void openingAnEntry();
};

void TestForm1Lists::listsShowPlainVisibleFilesSorted()
{
    TempTree tree;
    // The tree mixes plain files, a hidden file, a plain and a hidden folder, a link to a file and
    // a link to nothing; only the plain visible files and the working link are expected in the
    // lists.
    for (const char *name : {"b.txt", "A.JPG", "c.jpg", ".hidden.jpg", "写真 1.JPG", "DSC_0002.jpg"})
        tree.write(QString::fromUtf8(name), "x");
    tree.makeFolder(QStringLiteral("Pictures"));
    tree.makeFolder(QStringLiteral(".thumbnails"));
    QVERIFY(QFile::link(tree.path(QStringLiteral("c.jpg")), tree.path(QStringLiteral("link.jpg"))));
    QVERIFY(QFile::link(tree.path(QStringLiteral("gone")), tree.path(QStringLiteral("dangling.jpg"))));

    TestWindow form;
    form.pointSourceList(tree.path());
    form.pointDestinationList(tree.path());
    // The order ignores case (A, b, c, D), and the Japanese name comes last.
    const QStringList expected = {"A.JPG", "b.txt", "c.jpg", "DSC_0002.jpg", "link.jpg", "写真 1.JPG"};
    QCOMPARE(namesOf(form.ui.File1), expected);
    QCOMPARE(namesOf(form.ui.File2), expected);
    QCOMPARE(form.ui.File1->folder(), tree.path());

    // The program selects every source entry; the destination list is left alone.
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({0, 1, 2, 3, 4, 5}));
    QVERIFY(selectedRows(form.ui.File2).isEmpty());
    // sourceEntries mirrors the list: six entries in the same order, each marked selected.
    const SourceList entries = form.sourceEntries();
    QCOMPARE(entries.size(), size_t(6));
    for (size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].name, expected[qsizetype(i)]);
        QVERIFY(entries[i].selected);
    }
}

// A card's root or its DCIM folder as the source: every camera and video
// folder in one list, each file under its folder, all selected; preview and
// open find the very file of an entry, whichever folder it is in.
void TestForm1Lists::aCardIsListedWhole()
{
    TempTree tree;
    writeCameraCard(tree);
    // This IMG_0001.JPG is given a real picture, so selecting it with preview on loads an image.
    tree.write("card/DCIM/101CANON/IMG_0001.JPG", encoded(twoColourPicture(40, 20), "JPG"));
    OpenedFiles desktop;
    TestWindow form;
    showActive(form);
    // Check6 on, so clicking an entry shows its picture in Image1.
    setCheck(form.ui.Check6, 1);
    const QStringList shown = {"100CANON/IMG_0001.JPG", "100CANON/IMG_0002.JPG", "101CANON/IMG_0001.JPG",
                               "101CANON/IMG_0003.CR2", "PRIVATE/M4ROOT/CLIP/C0001.MP4"};
    // The card root and its DCIM folder must both give the same whole list.
    for (const QString &given : {tree.path("card"), tree.folder("card/DCIM")}) {
        // Image1 is cleared on each pass, so the preview check sees a fresh load.
        form.ui.Image1->clear();
        typeFolders(form, given, tree.path("card"));
        QStringList texts;
        // Collects the text each row displays, a path that includes its folder, to compare apart
        // from the names that namesOf returns.
        for (int row = 0; row < form.ui.File1->count(); ++row)
            texts << form.ui.File1->model()->index(row, 0).data().toString();
        QCOMPARE(texts, shown);
        QCOMPARE(namesOf(form.ui.File1), cardEntries());
        QCOMPARE(selectedRows(form.ui.File1), QList<int>({0, 1, 2, 3, 4}));
        // The destination list still shows the files of its folder alone.
        QCOMPARE(namesOf(form.ui.File2), QStringList());

        // Row 2 is the 101CANON file just given a real picture, so a loaded pixmap shows that
        // preview read that very file.
        clickEntry(form.ui.File1, 2);
        QVERIFY(!form.ui.Image1->pixmap().isNull());
        desktop.paths.clear();
        // Row 4 is the clip under PRIVATE; opening it must give its full path on the card, not a
        // path under the typed folder.
        const QPoint where = form.ui.File1->visualRect(form.ui.File1->model()->index(4, 0)).center();
        // Click, double-click, then release, the order in which the desktop delivers a
        // double-click.
        QTest::mouseClick(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(desktop.paths, QStringList({tree.path("card/PRIVATE/M4ROOT/CLIP/C0001.MP4")}));
    }
}

void TestForm1Lists::listsStartAtTheCurrentFolder()
{
    TempTree tree;
    tree.write(QStringLiteral("here.jpg"), "x");
    // The current folder is changed only while the window is built and is then put back, so the
    // lists must have read it at build time.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tree.path()));
    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt()); // the window as built, before the startup load
    QDir::setCurrent(before);
    QCOMPARE(namesOf(form.ui.File1), QStringList({"here.jpg"}));
    QCOMPARE(namesOf(form.ui.File2), QStringList({"here.jpg"}));
    // No row is current at the start.
    QCOMPARE(form.ui.File1->currentRow(), -1);
}

void TestForm1Lists::selectionByClicks()
{
    TempTree tree;
    for (const char *name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"})
        tree.write(QString::fromLatin1(name), "x");
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.pointSourceList(tree.path());
    form.pointDestinationList(tree.path());

    clickEntry(form.ui.File1, 1);
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({1}));
    QCOMPARE(form.ui.File1->currentRow(), 1);
    // Shift extends the selection from the current row 1 to row 3.
    clickEntry(form.ui.File1, 3, Qt::ShiftModifier);
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({1, 2, 3}));
    // Ctrl toggles row 2 off, which leaves rows 1 and 3.
    clickEntry(form.ui.File1, 2, Qt::ControlModifier);
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({1, 3}));
    const SourceList entries = form.sourceEntries();
    QCOMPARE(entries[1].selected && !entries[2].selected && entries[3].selected, true);

    // Pointing the list again selects every entry again.
    form.pointSourceList(tree.path());
    QCOMPARE(selectedRows(form.ui.File1).size(), 5);

    // In the destination list only one entry is ever selected: even after Ctrl- and Shift-clicks,
    // only the last row clicked stays selected.
    clickEntry(form.ui.File2, 0);
    clickEntry(form.ui.File2, 2, Qt::ControlModifier);
    clickEntry(form.ui.File2, 4, Qt::ShiftModifier);
    QCOMPARE(selectedRows(form.ui.File2), QList<int>({4}));
}

void TestForm1Lists::aListPointedAtAFolderStartsAtTheTop_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("source, another folder") << true << false;
    QTest::newRow("source, the same folder again") << true << true;
    QTest::newRow("destination, another folder") << false << false;
    QTest::newRow("destination, the same folder again") << false << true;
}

void TestForm1Lists::aListPointedAtAFolderStartsAtTheTop()
{
    QFETCH(bool, source);
    QFETCH(bool, sameFolder);
    TempTree first, second;
    // Sixty entries in each folder, enough for the list to scroll.
    for (int i = 0; i < 60; ++i) {
        first.write(QStringLiteral("DSC%1.JPG").arg(i, 5, 10, QLatin1Char('0')), "x");
        second.write(QStringLiteral("IMG%1.JPG").arg(i, 5, 10, QLatin1Char('0')), "x");
    }
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FileListBox *list = listOf(form, source);
    // Points the list of the side under test.
    const auto point = [&](const QString &folder) {
        source ? form.pointSourceList(folder) : form.pointDestinationList(folder);
    };
    point(first.path());
    list->scrollToBottom();
    // Waits until the list has really scrolled away from the top.
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0);

    // Pointing again, at the same folder or at another, must bring the list back to the top.
    point(sameFolder ? first.path() : second.path());
    QTRY_COMPARE(list->verticalScrollBar()->value(), 0);
    // A later layout could move the bar again, so the value is checked once more after pending
    // events have run.
    QApplication::processEvents(); // the list lays itself out again afterwards
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    // Row 0 must also lie inside the visible viewport, not only the bar at zero.
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0))));
}

void TestForm1Lists::cutNamesShowWholeOnHover()
{
    TempTree tree;
    // A name long enough to be cut off at the list's width.
    const QString longName = QStringLiteral("2026年12月 家族旅行 北海道 小樽運河と雪あかりの路 夜景 %1.JPG")
                                 .arg(QStringLiteral("とても長い名前").repeated(3));
    tree.write(longName, "x");
    tree.write(QStringLiteral("0.JPG"), "x");
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.pointSourceList(tree.path());
    QCOMPARE(namesOf(form.ui.File1), QStringList({"0.JPG", longName}));

    const auto hover = [&](int row) {
        const QPoint where = form.ui.File1->visualRect(form.ui.File1->model()->index(row, 0)).center();
        // A ToolTip help event at the row's centre, as the viewport gets when the pointer rests
        // there.
        QHelpEvent help(QEvent::ToolTip, where, form.ui.File1->viewport()->mapToGlobal(where));
        QApplication::sendEvent(form.ui.File1->viewport(), &help);
    };
    hover(1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);
    // A name shown whole needs no tooltip.
    hover(0);
    // Hovering the short name must close the tooltip.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestForm1Lists::failedPointingKeepsTheList_data()
{
    // Each row gives a target, the ReadFolder call to fail (zero for none) and the error number
    // expected.
    QTest::addColumn<QString>("target");       // relative to the tree
    QTest::addColumn<int>("mediumGoneAtCall"); // 0: the real file services answer
    QTest::addColumn<int>("number");

    QTest::newRow("missing folder") << "gone" << 0 << err::PathNotFound;
    // A box cleared by hand names no folder: not the root, not the current one.
    QTest::newRow("empty text") << "" << 0 << err::PathNotFound;
    QTest::newRow("white space") << " \n" << 0 << err::PathNotFound;
    // A file is no folder either, and gives the same error.
    QTest::newRow("a file, not a folder") << "a.jpg" << 0 << err::PathNotFound;
    // The folder exists, but the next ReadFolder call is made to fail, as if the medium had been
    // pulled out.
    QTest::newRow("medium pulled out") << "other" << 1 << err::DeviceUnavailable;
}

void TestForm1Lists::failedPointingKeepsTheList()
{
    QFETCH(QString, target);
    QFETCH(int, mediumGoneAtCall);
    QFETCH(int, number);

    TempTree tree;
    tree.write(QStringLiteral("a.jpg"), "x");
    tree.write(QStringLiteral("b.jpg"), "x");
    tree.write(QStringLiteral("other/c.jpg"), "x");
    PosixFileSystem real;
    FaultyFileSystem fs(real);
    TestWindow form(TestWindowOptions().files(fs));
    form.pointSourceList(tree.path());
    form.pointDestinationList(tree.path());
    clickEntry(form.ui.File1, 1);
    if (mediumGoneAtCall > 0)
        fs.failCall(FaultyFileSystem::Op::ReadFolder, fs.calls(FaultyFileSystem::Op::ReadFolder) + 1, number);

    // Blank text is passed unchanged, so the window sees the blank itself and not the tree path.
    const QString folder = target.trimmed().isEmpty() ? target : tree.path(target);
    for (bool source : {true, false}) {
        // Each pointing must throw a ProgramError that carries the row's number and exactly the
        // text given.
        try {
            source ? form.pointSourceList(folder) : form.pointDestinationList(folder);
            QFAIL("pointing at a folder that cannot be read succeeded");
        } catch (const ProgramError &error) {
            QCOMPARE(error.number(), number);
            QCOMPARE(error.path(), folder);
        }
        if (mediumGoneAtCall > 0) // the medium is back for the other list
            fs.failCall(FaultyFileSystem::Op::ReadFolder, fs.calls(FaultyFileSystem::Op::ReadFolder) + 1, number);
    }
    // Both lists keep their folder and their entries, and File1 keeps the single selection made by
    // the click.
    for (FileListBox *list : {form.ui.File1, form.ui.File2}) {
        QCOMPARE(list->folder(), tree.path());
        QCOMPARE(namesOf(list), QStringList({"a.jpg", "b.jpg"}));
    }
    QCOMPARE(selectedRows(form.ui.File1), QList<int>({1}));
}

void TestForm1Lists::choosingAFolder_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("browserAnswer"); // relative to the tree; empty: cancelled
    QTest::addColumn<QString>("textAfter");     // relative to the tree
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<int>>("selectedAfter"); // in File1
    QTest::addColumn<bool>("warned");

    // Before, both boxes hold "disk/" and both lists show it, File1 narrowed
    // to its second entry; then a file arrives in card and in disk.
    const QStringList card = {"DSC00001.JPG", "DSC00002.JPG", "new.jpg"};
    const QStringList disk = {"a.jpg", "b.jpg"}; // as listed before: c.jpg came later
    for (bool source : {true, false}) {
        const char *side = source ? "source" : "destination";
        // Choosing the source reads File1 again with card's three files all selected; choosing the
        // destination leaves File1 on its row 1.
        const QList<int> chosenSelection = source ? QList<int>{0, 1, 2} : QList<int>{1};
        QTest::addRow("%s: chosen", side) << source << "card"
                                          << "card" << card << chosenSelection << false;
        // The Japanese folder holds a single file.
        QTest::addRow("%s: Japanese folder chosen", side)
            << source << "カード"
            << "カード" << QStringList({"桜.jpg"}) << (source ? QList<int>{0} : QList<int>{1}) << false;
        // Cancelling changes nothing: the text, the list, the narrowed selection.
        QTest::addRow("%s: cancelled", side) << source << ""
                                             << "disk/" << disk << QList<int>{1} << false;
        // The answer names a folder that is not there: the box takes the text, but the list keeps
        // its old listing and a warning names the path.
        QTest::addRow("%s: chosen folder gone meanwhile", side) << source << "gone"
                                                                << "gone" << disk << QList<int>{1} << true;
    }
}

void TestForm1Lists::choosingAFolder()
{
    QFETCH(bool, source);
    QFETCH(QString, browserAnswer);
    QFETCH(QString, textAfter);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, selectedAfter);
    QFETCH(bool, warned);

    TempTree tree;
    tree.write(QStringLiteral("card/DSC00001.JPG"), "x");
    tree.write(QStringLiteral("card/DSC00002.JPG"), "x");
    tree.write(QStringLiteral("disk/a.jpg"), "x");
    tree.write(QStringLiteral("disk/b.jpg"), "x");
    tree.write(QStringLiteral("カード/桜.jpg"), "x");

    RecordingPrompts prompts;
    ScriptedBrowser browser;
    // Kept empty so that the browser reports a cancel.
    browser.answer = browserAnswer.isEmpty() ? QString() : tree.path(browserAnswer);
    TestWindow form(TestWindowOptions().choosingWith(browser.function()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Both boxes point at disk with a final separator, and the click narrows File1 to row 1.
    typeFolders(form, tree.folder(QStringLiteral("disk")), tree.folder(QStringLiteral("disk")));
    clickEntry(form.ui.File1, 1);
    // Files written after the listing show whether a list was read again: new.jpg appears in a
    // fresh card listing, and c.jpg is absent from an untouched disk listing.
    tree.write(QStringLiteral("card/new.jpg"), "x");
    tree.write(QStringLiteral("disk/c.jpg"), "x");

    // Command5 browses for the source box, Command6 for the destination box.
    QTest::mouseClick(source ? form.ui.Command5 : form.ui.Command6, Qt::LeftButton);

    QCOMPARE(browser.calls, 1);
    QCOMPARE(browser.owner, &form);
    QCOMPARE(browser.title, QStringLiteral("フォルダを選択してね"));
    QCOMPARE(browser.folderText, tree.folder(QStringLiteral("disk"))); // it opens where the box points
    // The box holds the tree folder, with its separator, followed by the row's relative text.
    QCOMPARE(folderText(form, source)->toPlainText(), tree.folder() + textAfter);
    QCOMPARE(namesOf(listOf(form, source)), listed);
    QCOMPARE(selectedRows(form.ui.File1), selectedAfter);
    QCOMPARE(prompts.warned.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(prompts.warned[0].contains(tree.path(browserAnswer)));
    // The other side is untouched.
    QCOMPARE(namesOf(listOf(form, !source)), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(folderText(form, !source)->toPlainText(), tree.folder(QStringLiteral("disk")));
}

void TestForm1Lists::namesShowWhatTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // Direction controls become U+FFFD, and control characters become their visible symbols, line
    // feed as U+240A for example.
    QTest::newRow("right-to-left override")
        << QStringLiteral("IMG_0001\u202Egpj.sh") << QStringLiteral("IMG_0001\uFFFDgpj.sh");
    QTest::newRow("line breaks") << QStringLiteral("a\nb\r.jpg") << QStringLiteral("a\u240Ab\u240D.jpg");
    QTest::newRow("tab and escape") << QStringLiteral("a\tb\x1B.jpg") << QStringLiteral("a\u2409b\u241B.jpg");
    QTest::newRow("isolate and mark") << QStringLiteral("x\u2067y\u200F.jpg") << QStringLiteral("x\uFFFDy\uFFFD.jpg");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b.jpg") << QStringLiteral("a\uFFFDb.jpg");
    // Japanese text and spaces pass through unchanged.
    QTest::newRow("Japanese") << QStringLiteral("桜 の 写真.jpg") << QStringLiteral("桜 の 写真.jpg");
}

// The lists show what a name is, never what its characters lay out; the
// name itself is what the transfer takes and a double-click opens.
void TestForm1Lists::namesShowWhatTheyAre()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    TempTree tree;
    tree.write(name, "x");
    OpenedFiles desktop;
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, tree.path(), tree.path());

    for (FileListBox *list : {form.ui.File1, form.ui.File2}) {
        // The model displays the shown form, while name() returns the real name.
        QCOMPARE(list->model()->data(list->model()->index(0, 0)).toString(), shown);
        QCOMPARE(list->name(0), name);
    }
    // The transfer takes the real name.
    QCOMPARE(form.sourceEntries().at(0).name, name);

    const QPoint where = form.ui.File1->visualRect(form.ui.File1->model()->index(0, 0)).center();
    QTest::mouseClick(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
    // The double-click opens the file under its real name, joined to the folder.
    QCOMPARE(desktop.paths, QStringList({tree.folder() + name}));
}

void TestForm1Lists::openingAnEntry_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("boxText"); // "folder", "folder/" or what the box holds
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened");

    // The box text differs between rows, with or without a final separator, while the list always
    // points at the tree.
    QTest::newRow("source, no final separator") << true << "folder"
                                                << "DSC00001.JPG" << true;
    QTest::newRow("destination, final separator") << false << "folder/"
                                                  << "DSC00001.JPG" << true;
    QTest::newRow("name that looks like a command") << true << "folder"
                                                    << "a b; $(touch x) `y` 'z'.jpg" << true;
    QTest::newRow("Japanese name with percent") << false << "folder"
                                                << "花見 100%.jpg" << true;
    // A cleared box is no folder: the entry is not looked for in the root.
    QTest::newRow("source box cleared") << true << ""
                                        << "DSC00001.JPG" << false;
    QTest::newRow("destination box of white space") << false << " \n"
                                                    << "DSC00001.JPG" << false;
}

void TestForm1Lists::openingAnEntry()
{
    QFETCH(bool, source);
    QFETCH(QString, boxText);
    QFETCH(QString, name);
    QFETCH(bool, opened);

    TempTree tree;
    tree.write(QStringLiteral("0first.jpg"), "x");
    tree.write(name, "x");
    OpenedFiles desktop;
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // "folder" and "folder/" become the tree path without and with a final separator; any other
    // text goes into the box as it stands.
    const QString typed = boxText == QLatin1String("folder")    ? tree.path()
                          : boxText == QLatin1String("folder/") ? tree.folder()
                                                                : boxText;
    folderText(form, source)->setPlainText(typed);
    // The list is pointed at the tree directly, so the rows differ only in the box text, and
    // opening is expected to follow the box: a blank box opens nothing.
    source ? form.pointSourceList(tree.path()) : form.pointDestinationList(tree.path());

    // A double-click as the desktop delivers it: press, release, double-click, release.
    FileListBox *list = listOf(form, source);
    // Row 1 is the name under test, since 0first.jpg sorts before each of them.
    const QPoint where = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);

    QCOMPARE(desktop.paths, opened ? QStringList({tree.folder() + name}) : QStringList());
    // A file x in the tree would show that part of the name had been run as a command.
    QVERIFY(!tree.exists(QStringLiteral("x"))); // nothing was run
}

// QTEST_MAIN supplies main, and the moc include provides the Q_OBJECT code for the classes
// declared in this .cpp.
QTEST_MAIN(TestForm1Lists)
#include "tst_form1_lists.moc"
