// The main window's reactions: which flow each control, menu item and
// shortcut starts, the check boxes and the pattern box, reading the
// settings, and how the program ends.

#include "form1.h"
#include "program_error.h"
#include "state_check_box.h"
#include "tst_form1_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace pakuro;

namespace {

// Counts the flows the window starts instead of running them.
class RoutedForm : public TestWindow {
public:
    // Each overridden flow only appends its name (selectSlot also appends its number) in the order
    // it is started, so a test compares this list with the flows it expects and the window's own
    // flows are not run.
    QStringList calls;
    void startTransfer() override { calls << QStringLiteral("startTransfer"); }
    void reloadPreset() override { calls << QStringLiteral("reloadPreset"); }
    void savePreset() override { calls << QStringLiteral("savePreset"); }
    // Slot 2 is recorded as "selectSlot 2", the exact text the routes below expect.
    void selectSlot(int slot) override { calls << QStringLiteral("selectSlot %1").arg(slot); }
    void showAbout() override { calls << QStringLiteral("showAbout"); }
    void showHelp() override { calls << QStringLiteral("showHelp"); }
};

// Runs the application's event loop until something ends it; a stuck loop
// ends with 1 after a generous wait.
int runEventLoopAfter(const std::function<void()> &action)
{
    // The action is queued with zero delay so that it runs only once exec below has started the
    // loop; an exit requested before a loop is running would be lost.
    QTimer::singleShot(0, action);
    // If nothing ends the loop within 10000 ms, this timer exits it with 1, so a hang turns into a
    // failed comparison with 0 rather than a stalled test run.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(10000);
    // Returns the code passed to QCoreApplication::exit, 0 for a plain quit.
    return QCoreApplication::exec();
}

} // namespace

class TestForm1Reactions : public QObject {
    Q_OBJECT
private slots:
    void routing();
    void f10OpensTheMenuBar();
    void patternBoxFollowsCheck4_data();
    void patternBoxFollowsCheck4();
    void clicksGiveOnlyClearAndChecked();
    void invalidCheckStateIsRefused();
    void settingsReadEveryControl();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void closingTheLastWindowEndsTheProgram();
};

// Every route gets a fresh window, so calls recorded under one route cannot leak into the next.
void TestForm1Reactions::routing()
{
    struct Route {
        const char *event;
        std::function<void(RoutedForm &)> trigger;
        QStringList calls;
    };
    // The helpers take pointers to members of Form1Controls, so a table entry names the control
    // and the helper reaches it through form.ui only when the route runs.
    const auto click = [](auto button) {
        return [button](RoutedForm &form) { QTest::mouseClick(form.ui.*button, Qt::LeftButton); };
    };
    const auto menu = [](QAction *const Form1Controls::*action) {
        return [action](RoutedForm &form) { (form.ui.*action)->trigger(); };
    };
    const auto keys = [](Qt::Key key) {
        return [key](RoutedForm &form) {
            form.ui.File1->setFocus(); // the lists leave Ctrl+C to the window
            QTest::keyClick(&form, key, Qt::ControlModifier);
        };
    };
    const auto press = [](auto button, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [button, key, modifiers](RoutedForm &form) {
            (form.ui.*button)->setFocus();
            QTest::keyClick(form.ui.*button, key, modifiers);
        };
    };
    // The key goes to whichever widget actually holds focus afterwards, so F1 is tried from a
    // list, a folder box and a button alike.
    const auto plainKey = [](Qt::Key key, auto focused) {
        return [key, focused](RoutedForm &form) {
            (form.ui.*focused)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key);
        };
    };
    // An empty expected list, as for Option1 clicked while already selected, asserts that no flow
    // starts at all.
    const Route routes[] = {
        {"Command3 click", click(&Form1Controls::Command3), {"reloadPreset"}},
        {"Command4 click", click(&Form1Controls::Command4), {"savePreset"}},
        {"Command1 click", click(&Form1Controls::Command1), {"startTransfer"}},
        {"Option2 click", click(&Form1Controls::Option2), {"selectSlot 2"}},
        {"Option3 click", click(&Form1Controls::Option3), {"selectSlot 3"}},
        {"Option1 click while selected", click(&Form1Controls::Option1), {}},
        {"Option1 selected by the program",
         [](RoutedForm &form) {
             // Option2 is chosen first so that Option1 really changes; clearing drops the
             // "selectSlot 2" that this switch records, leaving only the reaction to Option1 being
             // set by the program.
             form.ui.Option2->setChecked(true);
             form.calls.clear();
             form.ui.Option1->setChecked(true);
         },
         {"selectSlot 1"}},
        {"menu new", menu(&Form1Controls::menuNew), {"reloadPreset"}},
        {"menu save", menu(&Form1Controls::menuSave), {"savePreset"}},
        {"menu start", menu(&Form1Controls::menuStart), {"startTransfer"}},
        {"menu ver", menu(&Form1Controls::menuVer), {"showAbout"}},
        {"menu Help", menu(&Form1Controls::menuHelp), {"showHelp"}},
        {"Ctrl+R", keys(Qt::Key_R), {"reloadPreset"}},
        {"Ctrl+C", keys(Qt::Key_C), {"savePreset"}},
        {"Ctrl+S", keys(Qt::Key_S), {"startTransfer"}},
        {"Enter on Command3", press(&Form1Controls::Command3, Qt::Key_Return), {"reloadPreset"}},
        {"Enter on Command4", press(&Form1Controls::Command4, Qt::Key_Return), {"savePreset"}},
        {"keypad Enter on Command1",
         press(&Form1Controls::Command1, Qt::Key_Enter, Qt::KeypadModifier),
         {"startTransfer"}},
        {"Space on Command1", press(&Form1Controls::Command1, Qt::Key_Space), {"startTransfer"}},
        {"F1 on a list", plainKey(Qt::Key_F1, &Form1Controls::File1), {"showHelp"}},
        {"F1 in a folder box", plainKey(Qt::Key_F1, &Form1Controls::Text1), {"showHelp"}},
        {"F1 on a button", plainKey(Qt::Key_F1, &Form1Controls::Command1), {"showHelp"}},
    };
    for (const Route &route : routes) {
        RoutedForm form;
        showActive(form);
        // Cleared after showing, so anything the window records while it appears is not counted
        // against the route.
        form.calls.clear();
        route.trigger(form);
        // On a mismatch the message names the route and the calls actually recorded, joined by
        // commas.
        QVERIFY2(form.calls == route.calls,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(route.event), form.calls.join(u','))));
    }
}

// F10 is pressed while a folder text box has focus, so the text box must not consume the key.
void TestForm1Reactions::f10OpensTheMenuBar()
{
    RoutedForm form;
    showActive(form);
    form.ui.Text1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(form.ui.menuFile->isVisible());
    // The File menu must be the one highlighted in the bar, not merely some open popup.
    QCOMPARE(form.menuBar()->activeAction(), form.ui.menuFile->menuAction());
    // From there the keys walk the menu as after Alt: Down and Enter take
    // its first item.
    QTest::keyClick(form.ui.menuFile, Qt::Key_Down);
    QTest::keyClick(form.ui.menuFile, Qt::Key_Return);
    // Waited for, because the chosen item's action may run after the key event has returned.
    QTRY_COMPARE(form.calls, QStringList{QStringLiteral("reloadPreset")});
    QTRY_VERIFY(!form.ui.menuFile->isVisible());
}

void TestForm1Reactions::patternBoxFollowsCheck4_data()
{
    QTest::addColumn<CheckState>("state");
    QTest::addColumn<bool>("patternShown");
    QTest::newRow("clear") << CheckState(0) << false;
    QTest::newRow("checked") << CheckState(1) << true;
    QTest::newRow("grayed") << CheckState(2) << false;
}

void TestForm1Reactions::patternBoxFollowsCheck4()
{
    QFETCH(CheckState, state);
    QFETCH(bool, patternShown);

    TestWindow form;
    // Each target state is set starting from every one of the three states, so the pattern box
    // must depend only on the new state, never on the change; Label8 stays visible in every case.
    for (CheckState before : {CheckState(0), CheckState(1), CheckState(2)}) {
        setCheck(form.ui.Check4, before);
        setCheck(form.ui.Check4, state);
        QCOMPARE(form.ui.Text4->isVisibleTo(&form), patternShown);
        QVERIFY(form.ui.Label8->isVisibleTo(&form));
    }
}

// Starting grayed (2), four clicks give 1, 0, 1, 0: a click never returns to grayed, and the
// pattern box is shown only while the state is 1.
void TestForm1Reactions::clicksGiveOnlyClearAndChecked()
{
    TestWindow form;
    showActive(form);
    setCheck(form.ui.Check4, 2);
    QCOMPARE(form.ui.Check4->checkState(), Qt::PartiallyChecked); // drawn grayed
    const CheckState expected[] = {1, 0, 1, 0};
    for (CheckState state : expected) {
        QTest::mouseClick(form.ui.Check4, Qt::LeftButton, {}, QPoint(6, form.ui.Check4->height() / 2));
        QCOMPARE(form.settings().autoRename, state);
        QCOMPARE(form.ui.Text4->isVisible(), state == 1);
    }
    // After the fourth click the state is 0, so one Space must give 1, the same as a click.
    form.ui.Check4->setFocus();
    QTest::keyClick(form.ui.Check4, Qt::Key_Space);
    QCOMPARE(form.settings().autoRename, CheckState(1));
}

void TestForm1Reactions::invalidCheckStateIsRefused()
{
    TestWindow form;
    setCheck(form.ui.Check4, 1);
    // 3 and -1 lie outside 0 to 2; each must throw ProgramError with InvalidPropertyValue and
    // leave autoRename at 1 with the pattern box still shown.
    for (CheckState wrong : {CheckState(3), CheckState(-1)}) {
        try {
            setCheck(form.ui.Check4, wrong);
            QFAIL("a state out of range was taken");
        } catch (const ProgramError &error) {
            QCOMPARE(error.number(), err::InvalidPropertyValue);
        }
        QCOMPARE(form.settings().autoRename, CheckState(1));
        QVERIFY(form.ui.Text4->isVisibleTo(&form));
    }
}

void TestForm1Reactions::settingsReadEveryControl()
{
    TestWindow form;
    // Non-ASCII text, and a destination ending in a separator, must be read back exactly as typed.
    form.ui.Text1->setPlainText(QStringLiteral("/カード/DCIM"));
    form.ui.Text2->setPlainText(QStringLiteral("/home/写真/"));
    form.ui.Text3->setText(QStringLiteral("旅行"));
    form.ui.Text4->setText(QStringLiteral("Trip##"));
    const QCheckBox *boxes[] = {form.ui.Check1, form.ui.Check2, form.ui.Check3,
                                form.ui.Check4, form.ui.Check5, form.ui.Check6};
    // The six boxes mix all three states, so a field read as a fixed value or with a collapsed
    // grayed state would differ from the expected settings.
    const CheckState states[] = {1, 2, 0, 2, 1, 2};
    for (int i = 0; i < 6; ++i)
        setCheck(const_cast<QCheckBox *>(boxes[i]), states[i]);

    TransferSettings expected;
    expected.sourceFolder = QStringLiteral("/カード/DCIM");
    expected.destinationFolder = QStringLiteral("/home/写真/");
    expected.newFolderName = QStringLiteral("旅行");
    expected.namePattern = QStringLiteral("Trip##");
    expected.deleteAfterTransfer = 1;
    expected.autoCreateFolder = 2;
    expected.overwriteFiles = 0;
    expected.autoRename = 2;
    expected.upperCaseNames = 1;
    expected.preview = 2;
    // Every field is compared at once through the equality of TransferSettings.
    QVERIFY(form.settings() == expected);
}

void TestForm1Reactions::exitEndsAtOnce_data()
{
    // way picks the exit route: 0 a click on Command2, 1 the menu item, 2 Ctrl+Q.
    QTest::addColumn<int>("way");
    QTest::newRow("Command2 click") << 0;
    QTest::newRow("menu end") << 1;
    QTest::newRow("Ctrl+Q") << 2;
}

void TestForm1Reactions::exitEndsAtOnce()
{
    QFETCH(int, way);

    RoutedForm form;
    showActive(form);
    // The exit request runs inside the loop; result is the code the loop ended with, 1 if the
    // safety timer had to end it.
    const int result = runEventLoopAfter([&] {
        if (way == 0)
            QTest::mouseClick(form.ui.Command2, Qt::LeftButton);
        else if (way == 1)
            form.ui.menuEnd->trigger();
        else
            QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    });
    // 0 shows that the window ended the loop itself, before the 10000 ms safety.
    QCOMPARE(result, 0);
    // Nothing was closed on the way out and no other flow ran.
    QVERIFY(form.isVisible());
    QVERIFY(form.calls.isEmpty());
}

// With the only window closed, the loop is expected to end by itself with 0.
void TestForm1Reactions::closingTheLastWindowEndsTheProgram()
{
    TestWindow form;
    showActive(form);
    QCOMPARE(runEventLoopAfter([&] { form.close(); }), 0);
    QVERIFY(!form.isVisible());
}

// QTEST_MAIN creates the application object whose loop runEventLoopAfter starts; the moc include
// supplies the meta-object for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestForm1Reactions)
#include "tst_form1_reactions.moc"
