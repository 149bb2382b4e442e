// The main window as built: its controls, menus, routing, the reactions of
// its check boxes, and how the program ends.

#include "form1.h"
#include "state_check_box.h"
#include "platform_error.h"
#include "temp_tree.h"
#include "tst_form1_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace pakuro;

namespace {

// Returns the text a control shows, by trying each kind of widget that carries a caption; any
// other kind (frames, lists) gives an empty string, which is why those rows in controls_data
// expect "".
QString captionOf(const QWidget *control)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (auto *box = qobject_cast<const QPlainTextEdit *>(control))
        return box->toPlainText();
    return {};
}

// Counts the flows the window starts instead of running them.
class RoutedForm : public Form1 {
public:
    // Each overridden flow appends its name here in call order; routing compares the whole list,
    // so a flow that runs twice, or an extra flow, fails the route just as a missing one does.
    QStringList calls;
    void startTransfer() override { calls << QStringLiteral("startTransfer"); }
    void reloadPreset() override { calls << QStringLiteral("reloadPreset"); }
    void savePreset() override { calls << QStringLiteral("savePreset"); }
    // The slot number goes into the record, so "selectSlot 2" shows that Option2 chose slot 2 and
    // not merely some slot.
    void selectSlot(int slot) override { calls << QStringLiteral("selectSlot %1").arg(slot); }
    void showAbout() override { calls << QStringLiteral("showAbout"); }
    void showHelp() override { calls << QStringLiteral("showHelp"); }
};

// Runs the application's event loop until something ends it; a stuck loop
// ends with 1 after a generous wait.
int runEventLoopAfter(const std::function<void()> &action)
{
    // A zero-delay timer fires only once exec below has started the loop, so an exit requested by
    // the action reaches a running loop.
    QTimer::singleShot(0, action);
    QTimer safety;
    safety.setSingleShot(true);
    // Exit code 1 marks that the safety timer ended the loop, which tells it apart from an exit
    // made by the window, expected to give 0.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(10000);
    // Returns the code passed to exit; safety is local and is destroyed on return, so a later
    // test's loop never sees its timeout.
    return QCoreApplication::exec();
}

// Clicks and Ctrl shortcuts are only checked against an active window; a QVERIFY failure here
// marks the test failed but returns only from this helper.
void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void window();
    void controlsFitTheClientArea();
    void menus_data();
    void menus();
    void routing();
    void focusOrder();
    void patternBoxFollowsCheck4_data();
    void patternBoxFollowsCheck4();
    void clicksGiveOnlyClearAndChecked();
    void invalidCheckStateIsRefused();
    void settingsReadEveryControl();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void closingTheLastWindowEndsTheProgram();
    void screenshot();
};

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    // A point size of 0 skips both the size and the family check in controls().
    QTest::addColumn<qreal>("pointSize"); // 0: the window's own font
    QTest::addColumn<bool>("visible");
    // An empty name means the window's central widget holds the control.
    QTest::addColumn<QString>("inside"); // the picture box holding it

    // The row's name is also the object name controls() looks the widget up by; visible defaults
    // to true and inside to the central widget.
    const auto row = [](const char *name, const char *kind, const QString &caption, QRect geometry,
                        qreal pointSize, bool visible = true, const char *inside = "") {
        QTest::newRow(name) << QString::fromLatin1(kind) << caption << geometry << pointSize << visible
                            << QString::fromLatin1(inside);
    };
    row("Command5", "QPushButton", "読み込み先", {40, 8, 121, 25}, 12);
    row("Command6", "QPushButton", "書き込み先", {256, 8, 121, 25}, 12);
    row("Check6", "QCheckBox", "プレビュー", {520, 16, 153, 17}, 0);
    row("Text1", "QPlainTextEdit", "", {8, 40, 193, 52}, 11.25);
    row("Text2", "QPlainTextEdit", "", {216, 40, 193, 52}, 11.25);
    row("Picture1", "QFrame", "", {416, 42, 179, 132}, 0);
    row("Image1", "QLabel", "", {0, 0, 177, 141}, 0, true, "Picture1");
    row("Label1", "QLabel", "読込先画像", {48, 56, 81, 17}, 12, true, "Picture1");
    row("File1", "QListView", "", {8, 104, 193, 102}, 0);
    row("File2", "QListView", "", {216, 104, 193, 102}, 0);
    row("Picture2", "QFrame", "", {416, 192, 179, 135}, 0);
    row("Image2", "QLabel", "", {0, 0, 177, 133}, 0, true, "Picture2");
    row("Label2", "QLabel", "書込先画像", {48, 56, 81, 17}, 12, true, "Picture2");
    row("Check1", "QCheckBox", "転送後、ファイルを削除する。", {16, 221, 169, 13}, 0);
    row("Label3", "QLabel", "作成ﾌｫﾙﾀﾞ", {216, 224, 73, 17}, 11.25);
    row("Text3", "QLineEdit", "", {288, 217, 121, 22}, 11.25);
    row("Check2", "QCheckBox", "フォルダﾞを自動作成する。", {16, 241, 177, 17}, 0);
    row("Label8", "QLabel", "ファイル名", {216, 251, 65, 17}, 11.25);
    // Text4 starts hidden because Check4 starts clear, and patternBoxFollowsCheck4 shows the box
    // only for state 1.
    row("Text4", "QLineEdit", "###", {288, 248, 121, 22}, 11.25, false);
    row("Check3", "QCheckBox", "ファイルを上書きする。", {16, 264, 161, 17}, 0);
    row("Option1", "QRadioButton", "設定１", {208, 280, 65, 12}, 0);
    row("Option2", "QRadioButton", "設定２", {277, 280, 65, 12}, 0);
    row("Option3", "QRadioButton", "設定３", {344, 280, 57, 12}, 0);
    row("Check4", "QCheckBox", "ファイル名を自動変更する。", {16, 288, 161, 17}, 0);
    row("Command3", "QPushButton", "更新(R)", {184, 304, 53, 25}, 0);
    row("Command4", "QPushButton", "保存(C)", {240, 304, 53, 25}, 0);
    row("Command1", "QPushButton", "開始(S)", {296, 304, 53, 25}, 0);
    row("Command2", "QPushButton", "終了(Q)", {352, 304, 53, 25}, 0);
    row("Check5", "QCheckBox", "ファイル名を大文字にする。", {16, 312, 161, 17}, 0);
}

void TestForm1::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(qreal, pointSize);
    QFETCH(bool, visible);
    QFETCH(QString, inside);

    Form1 form;
    // Looks the control up by the data tag, so each tag in controls_data must equal an objectName.
    const auto *control = form.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // inherits accepts subclasses, so a check box derived from QCheckBox still passes as
    // "QCheckBox".
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
    // The form is never shown in this test; isVisibleTo reports whether the control would be
    // visible once the form is.
    QCOMPARE(control->isVisibleTo(&form), visible);
    const QWidget *holder = inside.isEmpty() ? form.centralWidget() : form.findChild<QWidget *>(inside);
    // isAncestorOf also accepts grandparents, so a control nested deeper inside the picture box
    // passes too.
    QVERIFY(holder->isAncestorOf(control));
    if (pointSize > 0) {
        QCOMPARE(control->font().pointSizeF(), pointSize);
        QCOMPARE(control->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    }
    // Every check box starts clear; a check box that starts grayed would fail here.
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        QCOMPARE(box->checkState(), Qt::Unchecked);
}

void TestForm1::window()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Pakuro Ver2.1"));
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form.Option1->isChecked());
    QVERIFY(!form.Option2->isChecked() && !form.Option3->isChecked());
    // 602 × 337 is the client area, not counting frame or menu bar.
    QCOMPARE(form.centralWidget()->size(), QSize(602, 337));
    QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center());

    // Growing the frame leaves every control where it was.
    const QRect before = form.Command2->geometry();
    // Growing by 200 × 100 should give 802 × 437; QTRY_COMPARE waits because the resize arrives
    // through events.
    form.resize(form.size() + QSize(200, 100));
    QTRY_COMPARE(form.centralWidget()->size(), QSize(802, 437));
    // Controls keep their fixed geometry, so nothing lays them out again on resize.
    QCOMPARE(form.Command2->geometry(), before);
}

void TestForm1::controlsFitTheClientArea()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.centralWidget()->rect();
    // Only direct children are checked; Image1 and the labels inside the picture boxes are covered
    // by their box's rectangle.
    for (QWidget *control : form.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRect used = control->geometry();
        // The preview box reaches past the window's edge, as it always
        // did; what it shows (the box and its caption) must not.
        if (control == form.Check6)
            used.setWidth(control->sizeHint().width());
        QVERIFY2(area.contains(used), qPrintable(control->objectName()));
    }
}

void TestForm1::menus_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("onTheBar");

    QTest::newRow("new") << "更新" << QKeySequence(Qt::CTRL | Qt::Key_R) << false;
    QTest::newRow("save") << "保存" << QKeySequence(Qt::CTRL | Qt::Key_C) << false;
    QTest::newRow("start") << "開始" << QKeySequence(Qt::CTRL | Qt::Key_S) << false;
    QTest::newRow("end") << "終了" << QKeySequence(Qt::CTRL | Qt::Key_Q) << false;
    QTest::newRow("ver") << "ﾊﾞｰｼﾞｮﾝ" << QKeySequence() << true;
    QTest::newRow("Help") << "ヘルプ" << QKeySequence() << true;
}

void TestForm1::menus()
{
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, onTheBar);

    Form1 form;
    const QList<QAction *> bar = form.menuBar()->actions();
    // Three entries on the bar: the file menu plus the ver and Help actions, which sit on the bar
    // with no menu.
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("ファイル"));
    QCOMPARE(bar[0]->menu(), form.menuFile);

    const QList<QAction *> fileItems = form.menuFile->actions();
    QCOMPARE(fileItems.size(), 5);
    // Four actions and a separator at index 3: new, save and start come first, then the separator,
    // then end.
    QVERIFY(fileItems[3]->isSeparator());

    const QList<QAction *> &holder = onTheBar ? bar : fileItems;
    // Matches on objectName against the data tag, so a tag such as "Help" must equal the action's
    // object name exactly.
    const auto found = std::find_if(holder.begin(), holder.end(), [](const QAction *action) {
        return action->objectName() == QLatin1String(QTest::currentDataTag());
    });
    QVERIFY(found != holder.end());
    QCOMPARE((*found)->text(), caption);
    QCOMPARE((*found)->shortcut(), shortcut);
}

void TestForm1::routing()
{
    struct Route {
        const char *event;
        std::function<void(RoutedForm &)> trigger;
        QStringList calls;
    };
    // The pointer-to-member names a Form1 field and applies to RoutedForm because it derives from
    // Form1.
    const auto click = [](auto button) {
        return [button](RoutedForm &form) { QTest::mouseClick(form.*button, Qt::LeftButton); };
    };
    const auto menu = [](QAction *Form1::*action) {
        return [action](RoutedForm &form) { (form.*action)->trigger(); };
    };
    const auto keys = [](Qt::Key key) {
        return [key](RoutedForm &form) {
            form.File1->setFocus(); // the lists leave Ctrl+C to the window
            // The key goes to the window, not the list, so each Ctrl shortcut must work across the
            // whole window.
            QTest::keyClick(&form, key, Qt::ControlModifier);
        };
    };
    // An empty expected list means no flow may run; clicking the already selected Option1 leaves
    // it checked, so it must not reselect slot 1.
    const Route routes[] = {
        {"Command3 click", click(&Form1::Command3),
         {"reloadPreset"}},
        {"Command4 click", click(&Form1::Command4),
         {"savePreset"}},
        {"Command1 click", click(&Form1::Command1),
         {"startTransfer"}},
        {"Option2 click", click(&Form1::Option2),
         {"selectSlot 2"}},
        {"Option3 click", click(&Form1::Option3),
         {"selectSlot 3"}},
        {"Option1 click while selected",
         click(&Form1::Option1), {}},
        {"Option1 selected by the program", [](RoutedForm &form) {
             // Option2 is selected first so that Option1 really changes state; clearing drops the
             // "selectSlot 2" this causes, leaving only the programmatic selection of slot 1 in
             // the record.
             form.Option2->setChecked(true);
             form.calls.clear();
             form.Option1->setChecked(true);
         }, {"selectSlot 1"}},
        {"menu new", menu(&Form1::menuNew), {"reloadPreset"}},
        {"menu save", menu(&Form1::menuSave), {"savePreset"}},
        {"menu start", menu(&Form1::menuStart), {"startTransfer"}},
        {"menu ver", menu(&Form1::menuVer), {"showAbout"}},
        {"menu Help", menu(&Form1::menuHelp), {"showHelp"}},
        {"Ctrl+R", keys(Qt::Key_R), {"reloadPreset"}},
        {"Ctrl+C", keys(Qt::Key_C), {"savePreset"}},
        {"Ctrl+S", keys(Qt::Key_S), {"startTransfer"}},
    };
    for (const Route &route : routes) {
        // A new form for each route keeps recorded calls and radio state from leaking into the
        // next route.
        RoutedForm form;
        showActive(form);
        // Calls made while showing the window are dropped, so only the trigger's effect is
        // compared.
        form.calls.clear();
        route.trigger(form);
        QVERIFY2(form.calls == route.calls,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(route.event), form.calls.join(u','))));
    }
}

void TestForm1::focusOrder()
{
    Form1 form;
    showActive(form);
    // The list ends where it started, so after Command2 Tab must wrap to Command5; Text4, the
    // labels, the picture boxes, Option2 and Option3 must never take focus.
    const QStringList expected = {
        "Command5", "Command6", "Check6", "Text1",   "Text2",    "File1",    "File2",
        "Check1",   "Check2",   "Check3", "Check4",  "Check5",   "Text3",    "Option1",
        "Command3", "Command4", "Command1", "Command2", "Command5"};
    form.Command5->setFocus();
    // Focus changes arrive through events, so the check retries until Command5 has focus.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.Command5));
    QStringList visited;
    // Eighteen Tab presses for nineteen names: the first name is the start and is not pressed
    // into.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected.mid(1));
}

void TestForm1::patternBoxFollowsCheck4_data()
{
    // 0, 1 and 2 stand for clear, checked and grayed, as the row names say.
    QTest::addColumn<CheckState>("state");
    QTest::addColumn<bool>("patternShown");
    QTest::newRow("clear") << CheckState(0) << false;
    QTest::newRow("checked") << CheckState(1) << true;
    QTest::newRow("grayed") << CheckState(2) << false;
}

void TestForm1::patternBoxFollowsCheck4()
{
    QFETCH(CheckState, state);
    QFETCH(bool, patternShown);

    Form1 form;
    // Starting from each state, including the same one as the target, shows Text4 depends only on
    // the final state, not on the change that led to it.
    for (CheckState before : {CheckState(0), CheckState(1), CheckState(2)}) {
        form.setCheckState(form.Check4, before);
        form.setCheckState(form.Check4, state);
        QCOMPARE(form.Text4->isVisibleTo(&form), patternShown);
        // The caption Label8 stays visible whatever the state; only the box beside it follows
        // Check4.
        QVERIFY(form.Label8->isVisibleTo(&form));
    }
}

void TestForm1::clicksGiveOnlyClearAndChecked()
{
    Form1 form;
    showActive(form);
    form.setCheckState(form.Check4, 2);
    QCOMPARE(form.Check4->checkState(), Qt::PartiallyChecked); // drawn grayed
    // From grayed, the first click gives checked, and later clicks alternate 0, 1, 0; a click
    // never returns to grayed.
    const CheckState expected[] = {1, 0, 1, 0};
    for (CheckState state : expected) {
        // Pressing at x = 6, half-way down, hits the box rather than the caption.
        QTest::mouseClick(form.Check4, Qt::LeftButton, {}, QPoint(6, form.Check4->height() / 2));
        QCOMPARE(form.settings().autoRename, state);
        QCOMPARE(form.Text4->isVisible(), state == 1);
    }
    form.Check4->setFocus();
    // Space toggles as a click does: from the last clear state it gives checked.
    QTest::keyClick(form.Check4, Qt::Key_Space);
    QCOMPARE(form.settings().autoRename, CheckState(1));
}

void TestForm1::invalidCheckStateIsRefused()
{
    Form1 form;
    form.setCheckState(form.Check4, 1);
    // 3 lies above the range 0 to 2 and -1 below it; each must raise PlatformError with
    // InvalidPropertyValue.
    for (CheckState wrong : {CheckState(3), CheckState(-1)}) {
        try {
            form.setCheckState(form.Check4, wrong);
            QFAIL("a state out of range was taken");
        } catch (const PlatformError &error) {
            QCOMPARE(error.number(), err::InvalidPropertyValue);
        }
        // After a refusal the earlier state 1 and the visible Text4 remain, so a refused value
        // changes nothing.
        QCOMPARE(form.settings().autoRename, CheckState(1));
        QVERIFY(form.Text4->isVisibleTo(&form));
    }
}

void TestForm1::settingsReadEveryControl()
{
    Form1 form;
    // The default pattern equals Text4's starting caption "###".
    QCOMPARE(form.settings().namePattern, QStringLiteral("###"));

    form.Text1->setPlainText(QStringLiteral("/カード/DCIM"));
    form.Text2->setPlainText(QStringLiteral("/home/写真/"));
    form.Text3->setText(QStringLiteral("旅行"));
    form.Text4->setText(QStringLiteral("Trip##"));
    const QCheckBox *boxes[] = {form.Check1, form.Check2, form.Check3, form.Check4, form.Check5, form.Check6};
    // Grayed (2) comes back from settings as 2, so settings keep all three states rather than
    // folding grayed into clear or checked.
    const CheckState states[] = {1, 2, 0, 2, 1, 2};
    for (int i = 0; i < 6; ++i)
        form.setCheckState(const_cast<QCheckBox *>(boxes[i]), states[i]);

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
    // Comparing whole settings catches a field read from the wrong control, which single-field
    // checks would miss.
    QVERIFY(form.settings() == expected);
}

void TestForm1::exitEndsAtOnce_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Command2 click") << 0;
    QTest::newRow("menu end") << 1;
    QTest::newRow("Ctrl+Q") << 2;
}

void TestForm1::exitEndsAtOnce()
{
    QFETCH(int, way);

    RoutedForm form;
    showActive(form);
    const int result = runEventLoopAfter([&] {
        if (way == 0)
            QTest::mouseClick(form.Command2, Qt::LeftButton);
        else if (way == 1)
            form.menuEnd->trigger();
        else
            QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    });
    // 0 means the window ended the loop itself; the safety timer would give 1 after ten seconds.
    QCOMPARE(result, 0);
    // Nothing was closed on the way out and no other flow ran.
    QVERIFY(form.isVisible());
    QVERIFY(form.calls.isEmpty());
}

void TestForm1::closingTheLastWindowEndsTheProgram()
{
    Form1 form;
    showActive(form);
    // 0 here means closing the only window ended the loop rather than the safety timer.
    QCOMPARE(runEventLoopAfter([&] { form.close(); }), 0);
    QVERIFY(!form.isVisible());
}

void TestForm1::screenshot()
{
    TempTree card;
    const QStringList names = {"DSC00001.JPG", "DSC00002.JPG", "DSC00003.JPG", "桜.jpg", "メモ.txt"};
    for (int i = 0; i < names.size(); ++i) {
        QImage picture(640, 480, QImage::Format_RGB32);
        // Hues step by 60 (0 to 240), so each of the five files has its own fill colour.
        picture.fill(QColor::fromHsv(i * 60, 160, 230));
        card.write(names[i], encoded(picture, "JPG"));
    }
    TempTree disk;
    disk.write(QStringLiteral("IMG_0001.JPG"), encoded(twoColourPicture(64, 48), "JPG"));

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Text1->setPlainText(card.path());
    form.Text2->setPlainText(disk.path());
    form.pointSourceList(card.path());
    form.pointDestinationList(disk.path());
    // Preview and automatic folder creation are turned on so the picture shows them checked.
    form.setCheckState(form.Check6, 1);
    form.setCheckState(form.Check2, 1);
    clickEntry(form.File1, 0, Qt::ControlModifier); // shows the first entry, narrowing nothing
    clickEntry(form.File1, 0, Qt::ControlModifier);

    // The build directory comes from a macro joined to the literal at compile time; the saved path
    // is printed after the save.
    const QString target = QStringLiteral(PAKURO_BUILD_DIR "/form1.png");
    QVERIFY(form.grab().save(target));
    qInfo("window picture: %s", qPrintable(target));
}

// QTEST_MAIN supplies main with an application object; the moc include is needed because TestForm1
// is a Q_OBJECT class declared in this source file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
