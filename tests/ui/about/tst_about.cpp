/*
 * Checks the about box that showAboutBox() opens: each control's place, text, font and colour from
 * a table, the window's title, flags, fixed size and centring, accessible names, colours under a
 * dark palette, every way of closing it, that only one box exists at a time, and that it keeps the
 * event loop alive after the main window closes. cleanup deletes any box left over, so each test
 * and each data row starts with none.
 */
#include "accessible_tree.h"
#include "frm_about.h"
#include "top_level_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace pakuro;

namespace {

QList<frmAbout *> openAboutBoxes()
{
    return topLevelWindowsOf<frmAbout>();
}

frmAbout *theAboutBox()
{
    const QList<frmAbout *> boxes = openAboutBoxes();
    // Null unless exactly one box is open, so a duplicate box fails the QVERIFY that follows each
    // call.
    return boxes.size() == 1 ? boxes.first() : nullptr;
}

// The first font family every control must carry.
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void controls_data();
    void controls();
    void window();
    void everyControlIsNamed();
    void textsReadOnADarkTheme();
    void closing_data();
    void closing();
    void oneInstanceOnly();
    void keepsTheProgramRunningAfterTheMainWindow();
};

void TestAbout::cleanup()
{
    for (frmAbout *box : openAboutBoxes())
        delete box;
}

void TestAbout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<qreal>("points"); // 0: the window's own 9 pt
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: not set

    const QColor none;
    // The icon row checks the pixmap's size rather than a text, so its text column stays empty.
    QTest::newRow("picIcon sized to the 32 x 32 icon")
        << "picIcon" << QString() << QRect(16, 16, 32, 32) << 0.0 << false << none;
    QTest::newRow("lblTitle") << "lblTitle"
                              << "Pakuro" << QRect(70, 8, 227, 32) << 18.0 << true << none;
    QTest::newRow("lblVersion") << "lblVersion"
                                << "ﾊﾞｰｼﾞｮﾝ 2.1.0" << QRect(70, 48, 211, 15) << 11.25 << false << none;
    // The four line breaks belong to the expected text and are compared exactly.
    QTest::newRow("lblDescription") << "lblDescription"
                                    << "FLASH PATHやPCカードアダプターなどで、ハードディスクなどに転送する場合、"
                                       "わずらわしい前処理を省く事が出来るソフトです。\n\n\n\n"
                                    << QRect(70, 72, 227, 46) << 0.0 << false << QColor(Qt::black);
    // Line1 is neither label nor button, so only its geometry and font are checked.
    QTest::newRow("Line1") << "Line1" << QString() << QRect(8, 128, 371, 2) << 0.0 << false << none;
    QTest::newRow("lblDisclaimer") << "lblDisclaimer"
                                   << "最新版は、「ミルネ屋！」でダウンロードする事が出来ます。"
                                   << QRect(16, 136, 218, 29) << 0.0 << false << QColor(Qt::black);
    QTest::newRow("Label1") << "Label1"
                            << "https://www.example.com/pakuro/" << QRect(16, 168, 225, 17) << 9.75 << false
                            << QColor(Qt::blue);
    QTest::newRow("cmdOK") << "cmdOK"
                           << "OK" << QRect(256, 160, 87, 23) << 0.0 << false << none;
}

void TestAbout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    showAboutBox();
    frmAbout *box = theAboutBox();
    QVERIFY(box);
    auto *control = box->findChild<QWidget *>(name);
    QVERIFY(control);
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), geometry);
    // A label with a pixmap is checked by pixmap size alone; one without by its text and plain
    // format; a button by its text and being the default, which lets Enter press it.
    if (auto *label = qobject_cast<QLabel *>(control); label && !label->pixmap().isNull()) {
        QCOMPARE(label->pixmap().size(), geometry.size());
    } else if (label) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText); // an address shown, never a link
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(button->isDefault());
    }
    // value(0) yields an empty string when no family is set, which then fails the comparison
    // rather than crashing.
    QCOMPARE(control->font().families().value(0), kGothic);
    // A row's 0 stands for the window's own 9 pt, so for example picIcon must report 9.0.
    QCOMPARE(control->font().pointSizeF(), points == 0 ? 9.0 : points);
    QCOMPARE(control->font().bold(), bold);
    if (colour.isValid())
        QCOMPARE(control->palette().color(QPalette::WindowText), colour);
}

void TestAbout::window()
{
    showAboutBox();
    frmAbout *box = theAboutBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Pakuroのﾊﾞｰｼﾞｮﾝ情報"));
    // Its own top-level window, so that the main window cannot take it along.
    QVERIFY(box->isWindow());
    QVERIFY(!box->parent());
    QVERIFY(!box->isModal());
    // Fixed frame without minimise and maximise buttons.
    QCOMPARE(box->minimumSize(), QSize(351, 201));
    QCOMPARE(box->maximumSize(), QSize(351, 201));
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Masking keeps only the window type, so hint flags elsewhere do not disturb the comparison.
    QCOMPARE(box->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centred up to the width of the frame, which is not known before showing.
    const QSize frame = box->frameGeometry().size() - box->size();
    // The tolerance is the frame's total thickness: a frame adding 10 px in width and 30 px in
    // height allows the centres to lie up to 40 px apart, measured as |dx| + |dy|.
    QVERIFY2((box->geometry().center() - screenCentre).manhattanLength() <= frame.width() + frame.height(),
             "centred on the screen");
}

void TestAbout::everyControlIsNamed()
{
    showAboutBox();
    frmAbout *box = theAboutBox();
    QVERIFY(box);
    // The texts are read as they stand; the icon has a name of its own.
    const QStringList wrong = controlsNamedWrongly(box, [](const QString &name) { return !name.isEmpty(); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY(isJapanese(QAccessible::queryAccessibleInterface(box->findChild<QLabel *>(QStringLiteral("picIcon")))
                           ->text(QAccessible::Name)));
}

void TestAbout::textsReadOnADarkTheme()
{
    // Restores the application palette in its destructor, which also runs when a failing QVERIFY
    // or QCOMPARE returns early, so later tests keep their palette.
    struct PaletteBack {
        QPalette before = QApplication::palette();
        ~PaletteBack() { QApplication::setPalette(before); }
    } paletteBack;
    QPalette dark = paletteBack.before;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    QApplication::setPalette(dark);
    showAboutBox();
    frmAbout *box = theAboutBox();
    QVERIFY(box);
    // The box takes the window colour from the theme rather than fixing one of its own.
    QCOMPARE(box->palette().color(QPalette::Window), QColor(0x35, 0x35, 0x35));
    // The box's black and blue would vanish here: the theme's colours stand in.
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblDescription"))->palette().color(QPalette::WindowText),
             QColor(0xee, 0xee, 0xee));
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblDisclaimer"))->palette().color(QPalette::WindowText),
             QColor(0xee, 0xee, 0xee));
    // Label1 must take the theme's link colour in place of its fixed blue.
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("Label1"))->palette().color(QPalette::WindowText),
             QColor(0x6c, 0xb4, 0xff));
}

void TestAbout::closing_data()
{
    QTest::addColumn<int>("key"); // 0: the frame's close button
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("close button") << 0;
}

void TestAbout::closing()
{
    QFETCH(int, key);
    showAboutBox();
    QPointer<frmAbout> box = theAboutBox();
    QVERIFY(box);
    auto *cmdOK = box->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // Whichever way the box is closed, it must count as exactly one press of cmdOK.
    QSignalSpy pressed(cmdOK, &QPushButton::clicked);
    if (key == 0) {
        box->close();
    } else {
        // The key goes where the keyboard focus is, as typed.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    QCOMPARE(pressed.count(), 1);
    // QTRY_VERIFY keeps the event loop running, since the deletion may happen only once control
    // returns to it.
    QTRY_VERIFY(box.isNull()); // unloaded, not just hidden
}

void TestAbout::oneInstanceOnly()
{
    showAboutBox();
    QPointer<frmAbout> first = theAboutBox();
    QVERIFY(first);
    showAboutBox();
    // A second call must bring up the same box, not open another one.
    QCOMPARE(openAboutBoxes().size(), 1);
    QCOMPARE(theAboutBox(), first.data());
    QVERIFY(first->isVisible());

    // After OK the next call loads a fresh box.
    first->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QTRY_VERIFY(first.isNull());
    showAboutBox();
    frmAbout *second = theAboutBox();
    QVERIFY(second);
    QVERIFY(second->isVisible());
    // The reopened box shows the version again, like a newly loaded one.
    QCOMPARE(second->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 2.1.0"));
}

// Runs the application's event loop, which ends when its last window
// closes: closing a stand-in main window must leave the about box (and the
// loop) running until the box is closed too. Last in this class, as it
// ends the loop.
void TestAbout::keepsTheProgramRunningAfterTheMainWindow()
{
    QWidget mainWindow;
    mainWindow.show();
    showAboutBox();
    QPointer<frmAbout> box = theAboutBox();
    QVERIFY(box);

    bool runningAfterMainWindowClosed = false;
    // The box is checked in a second pass of the loop, after the close of the main window has
    // taken effect; with box as its context that inner timer is dropped if the box is destroyed
    // first, leaving the flag false.
    QTimer::singleShot(0, &mainWindow, [&] {
        mainWindow.close();
        QTimer::singleShot(0, box, [&] {
            runningAfterMainWindowClosed = box && box->isVisible();
            box->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    });
    // A guard for the loop: a program that never ended would hang here.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 1 marks the guard, so the 0 checked below shows the loop ended by itself when its
    // last window closed.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(30000);

    const int exitCode = QApplication::exec();
    QCOMPARE(exitCode, 0);
    QVERIFY(runningAfterMainWindowClosed);
    QTRY_VERIFY(box.isNull());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
