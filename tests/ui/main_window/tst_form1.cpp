// The main window as built: its controls, menus, size and focus order, and
// a picture of it.

#include "form1.h"
#include "posix_file_system.h"
#include "state_check_box.h"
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
#include <QtTest>

using namespace pakuro;

namespace {

// The text a user reads on the control: a button caption, label text, or a field's content. Other
// kinds, such as list views and frames, give an empty string.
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
    void focusOrder();
    void screenshot();
};

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<qreal>("pointSize"); // 0: the window's own font
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("inside"); // the picture box holding it

    // The row name is the control's object name; visible and inside default to shown and placed on
    // the central widget.
    const auto row = [](const char *name, const char *kind, const QString &caption, QRect geometry, qreal pointSize,
                        bool visible = true, const char *inside = "") {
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
    // The file-name pattern box holds ### and is hidden in the window as built.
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

    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt()); // the window as built, before the startup load
    // The data tag doubles as the object name to look up.
    const auto *control = form.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // inherits() takes a class name, so a subclass of the expected kind passes too.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(captionOf(control), caption);
    // Geometry is relative to the parent, so rows inside a picture box give positions within that
    // box.
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisibleTo(&form), visible);
    // An empty inside means the control sits somewhere under the central widget, not necessarily
    // as a direct child.
    const QWidget *holder = inside.isEmpty() ? form.centralWidget() : form.findChild<QWidget *>(inside);
    QVERIFY(holder->isAncestorOf(control));
    // Rows with point size 0 keep the window's font and skip both font checks.
    if (pointSize > 0) {
        QCOMPARE(control->font().pointSizeF(), pointSize);
        QCOMPARE(control->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    }
    // Every check box starts cleared in the window as built.
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        QCOMPARE(box->checkState(), Qt::Unchecked);
}

void TestForm1::window()
{
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Pakuro Ver2.1"));
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form.ui.Option1->isChecked());
    QVERIFY(!form.ui.Option2->isChecked() && !form.ui.Option3->isChecked());
    // The client area is 602 by 337, and the frame is centred on the screen's available area.
    QCOMPARE(form.centralWidget()->size(), QSize(602, 337));
    QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center());

    // Growing the frame leaves every control where it was.
    const QRect before = form.ui.Command2->geometry();
    // Growing by 200 by 100 makes the client area 802 by 437 once the resize is processed, while
    // Command2 must keep its rectangle.
    form.resize(form.size() + QSize(200, 100));
    QTRY_COMPARE(form.centralWidget()->size(), QSize(802, 437));
    QCOMPARE(form.ui.Command2->geometry(), before);
}

void TestForm1::controlsFitTheClientArea()
{
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.centralWidget()->rect();
    // Only direct children are measured; controls inside the picture boxes are covered by their
    // box.
    for (QWidget *control : form.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRect used = control->geometry();
        // The preview box reaches past the window's edge, as it always
        // did; what it shows (the box and its caption) must not.
        if (control == form.ui.Check6)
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
    // The two rows marked onTheBar sit on the menu bar itself beside the File menu and have no
    // shortcut.
    QTest::newRow("ver") << "ﾊﾞｰｼﾞｮﾝ" << QKeySequence() << true;
    QTest::newRow("Help") << "ヘルプ" << QKeySequence() << true;
}

void TestForm1::menus()
{
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, onTheBar);

    TestWindow form;
    const QList<QAction *> bar = form.menuBar()->actions();
    // Three bar entries: the File menu and the two actions found on the bar.
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("ファイル"));
    QCOMPARE(bar[0]->menu(), form.ui.menuFile);

    const QList<QAction *> fileItems = form.ui.menuFile->actions();
    // Four named items and one separator, the separator fourth.
    QCOMPARE(fileItems.size(), 5);
    QVERIFY(fileItems[3]->isSeparator());

    const QList<QAction *> &holder = onTheBar ? bar : fileItems;
    const auto found = std::find_if(holder.begin(), holder.end(), [](const QAction *action) {
        // Actions are found by object name equal to the data tag, so captions are checked apart
        // from the lookup.
        return action->objectName() == QLatin1String(QTest::currentDataTag());
    });
    QVERIFY(found != holder.end());
    QCOMPARE((*found)->text(), caption);
    QCOMPARE((*found)->shortcut(), shortcut);
}

void TestForm1::focusOrder()
{
    TestWindow form;
    showActive(form);
    // The list ends on Command5 again, so the last Tab must wrap from Command2 back to the start.
    const QStringList expected = {"Command5", "Command6", "Check6",   "Text1",    "Text2",   "File1", "File2",
                                  "Check1",   "Check2",   "Check3",   "Check4",   "Check5",  "Text3", "Option1",
                                  "Command3", "Command4", "Command1", "Command2", "Command5"};
    form.ui.Command5->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.ui.Command5));
    QStringList visited;
    // Eighteen presses of Tab, each recording where focus lands.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected.mid(1));
}

void TestForm1::screenshot()
{
    TempTree card;
    const QStringList names = {"DSC00001.JPG", "DSC00002.JPG", "DSC00003.JPG", "桜.jpg", "メモ.txt"};
    for (int i = 0; i < names.size(); ++i) {
        QImage picture(640, 480, QImage::Format_RGB32);
        // Hues 0, 60, 120, 180 and 240 give each file its own colour; every file, the .txt one
        // too, holds a JPEG.
        picture.fill(QColor::fromHsv(i * 60, 160, 230));
        card.write(names[i], encoded(picture, "JPG"));
    }
    TempTree disk;
    disk.write(QStringLiteral("IMG_0001.JPG"), encoded(twoColourPicture(64, 48), "JPG"));

    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, card.path(), disk.path());
    setCheck(form.ui.Check6, 1);
    setCheck(form.ui.Check2, 1);
    clickEntry(form.ui.File1, 0, Qt::ControlModifier); // shows the first entry, narrowing nothing
    clickEntry(form.ui.File1, 0, Qt::ControlModifier);

    // Saved in the build folder for a person to look at; the test only checks that saving worked.
    const QString target = QStringLiteral(PAKURO_BUILD_DIR "/form1.png");
    QVERIFY(form.grab().save(target));
    qInfo("window picture: %s", qPrintable(target));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
