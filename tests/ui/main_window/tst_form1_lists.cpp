// The main window's file lists: what they show, how they select, pointing
// them at folders that are not there, choosing their folders with the
// folder browser, and opening an entry with its program.

#include "faulty_file_system.h"
#include "form1.h"
#include "program_error.h"
#include "posix_file_system.h"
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
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl &url) { paths << url.toLocalFile(); }
    QStringList paths;
};

// A folder browser that answers with a given folder and remembers how it
// was asked.
struct ScriptedBrowser {
    QString answer;
    QWidget *owner = nullptr;
    QString title;
    int calls = 0;
    std::function<QString(QWidget *, const QString &)> function()
    {
        return [this](QWidget *ownerWindow, const QString &shownTitle) {
            ++calls;
            owner = ownerWindow;
            title = shownTitle;
            return answer;
        };
    }
};

QPlainTextEdit *folderText(Form1 &form, bool source)
{
    return source ? form.Text1 : form.Text2;
}

FileListBox *listOf(Form1 &form, bool source)
{
    return source ? form.File1 : form.File2;
}

} // namespace

class TestForm1Lists : public QObject {
    Q_OBJECT
private slots:
    void listsShowPlainVisibleFilesSorted();
    void listsStartAtTheCurrentFolder();
    void selectionByClicks();
    void aListPointedAtAFolderStartsAtTheTop_data();
    void aListPointedAtAFolderStartsAtTheTop();
    void cutNamesShowWholeOnHover();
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
    for (const char *name : {"b.txt", "A.JPG", "c.jpg", ".hidden.jpg", "写真 1.JPG", "DSC_0002.jpg"})
        tree.write(QString::fromUtf8(name), "x");
    tree.makeFolder(QStringLiteral("DCIM"));
    tree.makeFolder(QStringLiteral(".thumbnails"));
    QVERIFY(QFile::link(tree.path(QStringLiteral("c.jpg")), tree.path(QStringLiteral("link.jpg"))));
    QVERIFY(QFile::link(tree.path(QStringLiteral("gone")), tree.path(QStringLiteral("dangling.jpg"))));

    TestWindow form;
    form.pointSourceList(tree.path());
    form.pointDestinationList(tree.path());
    const QStringList expected = {"A.JPG", "b.txt", "c.jpg", "DSC_0002.jpg", "link.jpg", "写真 1.JPG"};
    QCOMPARE(namesOf(form.File1), expected);
    QCOMPARE(namesOf(form.File2), expected);
    QCOMPARE(form.File1->folder(), tree.path());

    // The program selects every source entry; the destination list is left alone.
    QCOMPARE(selectedRows(form.File1), QList<int>({0, 1, 2, 3, 4, 5}));
    QVERIFY(selectedRows(form.File2).isEmpty());
    const SourceList entries = form.sourceEntries();
    QCOMPARE(entries.size(), size_t(6));
    for (size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].name, expected[qsizetype(i)]);
        QVERIFY(entries[i].selected);
    }
}

void TestForm1Lists::listsStartAtTheCurrentFolder()
{
    TempTree tree;
    tree.write(QStringLiteral("here.jpg"), "x");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tree.path()));
    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt()); // the window as built, before the startup load
    QDir::setCurrent(before);
    QCOMPARE(namesOf(form.File1), QStringList({"here.jpg"}));
    QCOMPARE(namesOf(form.File2), QStringList({"here.jpg"}));
    QCOMPARE(form.File1->currentRow(), -1);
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

    clickEntry(form.File1, 1);
    QCOMPARE(selectedRows(form.File1), QList<int>({1}));
    QCOMPARE(form.File1->currentRow(), 1);
    clickEntry(form.File1, 3, Qt::ShiftModifier);
    QCOMPARE(selectedRows(form.File1), QList<int>({1, 2, 3}));
    clickEntry(form.File1, 2, Qt::ControlModifier);
    QCOMPARE(selectedRows(form.File1), QList<int>({1, 3}));
    const SourceList entries = form.sourceEntries();
    QCOMPARE(entries[1].selected && !entries[2].selected && entries[3].selected, true);

    // Pointing the list again selects every entry again.
    form.pointSourceList(tree.path());
    QCOMPARE(selectedRows(form.File1).size(), 5);

    clickEntry(form.File2, 0);
    clickEntry(form.File2, 2, Qt::ControlModifier);
    clickEntry(form.File2, 4, Qt::ShiftModifier);
    QCOMPARE(selectedRows(form.File2), QList<int>({4}));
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
    for (int i = 0; i < 60; ++i) {
        first.write(QStringLiteral("DSC%1.JPG").arg(i, 5, 10, QLatin1Char('0')), "x");
        second.write(QStringLiteral("IMG%1.JPG").arg(i, 5, 10, QLatin1Char('0')), "x");
    }
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FileListBox *list = listOf(form, source);
    const auto point = [&](const QString &folder) {
        source ? form.pointSourceList(folder) : form.pointDestinationList(folder);
    };
    point(first.path());
    list->scrollToBottom();
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0);

    point(sameFolder ? first.path() : second.path());
    QTRY_COMPARE(list->verticalScrollBar()->value(), 0);
    QApplication::processEvents(); // the list lays itself out again afterwards
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0))));
}

void TestForm1Lists::cutNamesShowWholeOnHover()
{
    TempTree tree;
    const QString longName = QStringLiteral("2026年12月 家族旅行 北海道 小樽運河と雪あかりの路 夜景 %1.JPG")
                                 .arg(QStringLiteral("とても長い名前").repeated(3));
    tree.write(longName, "x");
    tree.write(QStringLiteral("0.JPG"), "x");
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.pointSourceList(tree.path());
    QCOMPARE(namesOf(form.File1), QStringList({"0.JPG", longName}));

    const auto hover = [&](int row) {
        const QPoint where = form.File1->visualRect(form.File1->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, where, form.File1->viewport()->mapToGlobal(where));
        QApplication::sendEvent(form.File1->viewport(), &help);
    };
    hover(1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);
    // A name shown whole needs no tooltip.
    hover(0);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestForm1Lists::failedPointingKeepsTheList_data()
{
    QTest::addColumn<QString>("target");       // relative to the tree
    QTest::addColumn<int>("mediumGoneAtCall"); // 0: the real file services answer
    QTest::addColumn<int>("number");

    QTest::newRow("missing folder") << "gone" << 0 << err::PathNotFound;
    QTest::newRow("a file, not a folder") << "a.jpg" << 0 << err::PathNotFound;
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
    clickEntry(form.File1, 1);
    if (mediumGoneAtCall > 0)
        fs.failCall(FaultyFileSystem::Op::ReadFolder, fs.calls(FaultyFileSystem::Op::ReadFolder) + 1, number);

    for (bool source : {true, false}) {
        try {
            source ? form.pointSourceList(tree.path(target)) : form.pointDestinationList(tree.path(target));
            QFAIL("pointing at a folder that cannot be read succeeded");
        } catch (const ProgramError &error) {
            QCOMPARE(error.number(), number);
            QCOMPARE(error.path(), tree.path(target));
        }
        if (mediumGoneAtCall > 0) // the medium is back for the other list
            fs.failCall(FaultyFileSystem::Op::ReadFolder, fs.calls(FaultyFileSystem::Op::ReadFolder) + 1, number);
    }
    for (FileListBox *list : {form.File1, form.File2}) {
        QCOMPARE(list->folder(), tree.path());
        QCOMPARE(namesOf(list), QStringList({"a.jpg", "b.jpg"}));
    }
    QCOMPARE(selectedRows(form.File1), QList<int>({1}));
}

void TestForm1Lists::choosingAFolder_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("textBefore");    // relative to the tree
    QTest::addColumn<QString>("browserAnswer"); // relative to the tree; empty: cancelled
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("warned");

    const QStringList card = {"DSC00001.JPG", "DSC00002.JPG", "new.jpg"};
    const QStringList disk = {"old.jpg"};
    for (bool source : {true, false}) {
        const char *side = source ? "source" : "destination";
        QTest::addRow("%s: chosen", side) << source << "disk"
                                          << "card"
                                          << "card" << card << false;
        QTest::addRow("%s: cancelled, text with separator", side) << source << "card/"
                                                                  << ""
                                                                  << "card/" << card << false;
        QTest::addRow("%s: cancelled, Japanese folder", side) << source << "カード"
                                                              << ""
                                                              << "カード" << QStringList({"桜.jpg"}) << false;
        QTest::addRow("%s: cancelled, kept folder gone", side) << source << "gone"
                                                               << ""
                                                               << "gone" << disk << true;
    }
}

void TestForm1Lists::choosingAFolder()
{
    QFETCH(bool, source);
    QFETCH(QString, textBefore);
    QFETCH(QString, browserAnswer);
    QFETCH(QString, textAfter);
    QFETCH(QStringList, listed);
    QFETCH(bool, warned);

    TempTree tree;
    tree.write(QStringLiteral("card/DSC00001.JPG"), "x");
    tree.write(QStringLiteral("card/DSC00002.JPG"), "x");
    tree.write(QStringLiteral("disk/old.jpg"), "x");
    tree.write(QStringLiteral("カード/桜.jpg"), "x");
    const auto full = [&](const QString &relative) {
        return relative.isEmpty() ? QString() : tree.folder() + relative;
    };

    RecordingPrompts prompts;
    ScriptedBrowser browser;
    browser.answer = full(browserAnswer);
    TestWindow form(TestWindowOptions().choosingWith(browser.function()));
    form.pointSourceList(tree.path(QStringLiteral("disk")));
    form.pointDestinationList(tree.path(QStringLiteral("disk")));
    folderText(form, source)->setPlainText(full(textBefore));
    // A file arrives after the list was last read: the list shows it afterwards.
    tree.write(QStringLiteral("card/new.jpg"), "x");

    QTest::mouseClick(source ? form.Command5 : form.Command6, Qt::LeftButton);

    QCOMPARE(browser.calls, 1);
    QCOMPARE(browser.owner, &form);
    QCOMPARE(browser.title, QStringLiteral("フォルダを選択してね"));
    QCOMPARE(folderText(form, source)->toPlainText(), full(textAfter));
    QCOMPARE(namesOf(listOf(form, source)), listed);
    QCOMPARE(prompts.warned.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(prompts.warned[0].contains(full(textAfter)));
    if (source)
        QCOMPARE(selectedRows(form.File1).size(), listed.size());
    // The other side is untouched.
    QCOMPARE(namesOf(listOf(form, !source)), QStringList({"old.jpg"}));
}

void TestForm1Lists::openingAnEntry_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("finalSeparator");
    QTest::addColumn<QString>("name");

    QTest::newRow("source, no final separator") << true << false << "DSC00001.JPG";
    QTest::newRow("destination, final separator") << false << true << "DSC00001.JPG";
    QTest::newRow("name that looks like a command") << true << false << "a b; $(touch x) `y` 'z'.jpg";
    QTest::newRow("Japanese name with percent") << false << false << "花見 100%.jpg";
}

void TestForm1Lists::openingAnEntry()
{
    QFETCH(bool, source);
    QFETCH(bool, finalSeparator);
    QFETCH(QString, name);

    TempTree tree;
    tree.write(QStringLiteral("0first.jpg"), "x");
    tree.write(name, "x");
    OpenedFiles desktop;
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    folderText(form, source)->setPlainText(finalSeparator ? tree.folder() : tree.path());
    source ? form.pointSourceList(tree.path()) : form.pointDestinationList(tree.path());

    // A double-click as the desktop delivers it: press, release, double-click, release.
    FileListBox *list = listOf(form, source);
    const QPoint where = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, where);

    QCOMPARE(desktop.paths, QStringList({tree.folder() + name}));
    QVERIFY(!tree.exists(QStringLiteral("x"))); // nothing was run
}

QTEST_MAIN(TestForm1Lists)
#include "tst_form1_lists.moc"
