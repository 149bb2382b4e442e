// The main window for a screen reader and on any theme: every control
// named in Japanese, the option indicators whole inside their controls,
// and the preview placeholders in the palette's colours.

#include "accessible_tree.h"
#include "form1.h"
#include "picture_box.h"
#include "posix_file_system.h"
#include "state_check_box.h"
#include "tst_form1_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

using namespace pakuro;

class TestForm1Access : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAJapaneseName();
    void labelsAreTheirBoxesBuddies();
    void indicatorsFitTheirControls();
    void placeholdersReadOnAnyPalette_data();
    void placeholdersReadOnAnyPalette();
};

void TestForm1Access::everyControlHasAJapaneseName()
{
    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt());
    setCheck(form.ui.Check4, 1); // the pattern box shows too
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window is shown first so that names are checked on the window as a user meets it.
    const QStringList wrong = controlsNamedWrongly(&form, isJapanese);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestForm1Access::labelsAreTheirBoxesBuddies()
{
    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt());
    QCOMPARE(form.ui.Label3->buddy(), form.ui.Text3);
    QCOMPARE(form.ui.Label8->buddy(), form.ui.Text4);
    // The captions stay plain text: no letter of theirs became an access key.
    QCOMPARE(form.ui.Label3->text(), QStringLiteral("作成ﾌｫﾙﾀﾞ"));
    QCOMPARE(form.ui.Label8->text(), QStringLiteral("ファイル名"));
    // The line edits take their accessible names from their buddy labels.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.ui.Text3)->text(QAccessible::Name),
             QStringLiteral("作成ﾌｫﾙﾀﾞ"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.ui.Text4)->text(QAccessible::Name),
             QStringLiteral("ファイル名"));
}

void TestForm1Access::indicatorsFitTheirControls()
{
    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QList<QAbstractButton *> buttons;
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        buttons << box;
    for (QRadioButton *option : form.findChildren<QRadioButton *>())
        buttons << option;
    // Six check boxes and three option buttons.
    QCOMPARE(buttons.size(), 9);
    for (QAbstractButton *button : buttons) {
        const bool option = qobject_cast<QRadioButton *>(button);
        QStyleOptionButton style;
        style.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            option ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &style, button);
        QVERIFY2(button->rect().contains(indicator),
                 qPrintable(QStringLiteral("%1: indicator %2,%3 %4×%5 in a control %6 high")
                                .arg(button->objectName())
                                .arg(indicator.x())
                                .arg(indicator.y())
                                .arg(indicator.width())
                                .arg(indicator.height())
                                .arg(button->height())));
        QCOMPARE(indicator.width(), indicator.height()); // square, not squashed
        // Shrunk only as far as the control needs.
        const int styleSize = QApplication::style()->pixelMetric(option ? QStyle::PM_ExclusiveIndicatorHeight
                                                                        : QStyle::PM_IndicatorHeight);
        // The indicator is the style's size or the control's height, whichever is less: Check1, 13
        // high, gets at most a 13-pixel square, and Option1, 12 high, at most 12.
        QCOMPARE(indicator.height(), std::min(styleSize, button->height()));
    }
    // Controls keep the rectangles they were given.
    QCOMPARE(form.ui.Check1->geometry(), QRect(16, 221, 169, 13));
    QCOMPARE(form.ui.Option1->geometry(), QRect(208, 280, 65, 12));
}

void TestForm1Access::placeholdersReadOnAnyPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("windowText");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x2a, 0x2a, 0x2a) << QColor(0xee, 0xee, 0xee);
}

void TestForm1Access::placeholdersReadOnAnyPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, windowText);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Text, windowText);
    // What a dark theme gives the other roles; none of them may show through.
    palette.setColor(QPalette::Window, window.lighter(130));
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));

    PosixFileSystem fs;
    TestWindow form(TestWindowOptions().files(fs).asBuilt());
    form.setPalette(palette);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QLabel *placeholder : {form.ui.Label1, form.ui.Label2}) {
        const QImage shown = placeholder->grab().toImage();
        // The bottom-right corner lies away from the caption and must show the Base colour.
        QCOMPARE(QColor(shown.pixel(shown.width() - 1, shown.height() - 1)), window);
        // Some of the caption is drawn in the window-text colour itself.
        bool textSeen = false;
        // The scan stops at the first pixel in the text colour.
        for (int y = 0; y < shown.height() && !textSeen; ++y) {
            for (int x = 0; x < shown.width() && !textSeen; ++x)
                textSeen = QColor(shown.pixel(x, y)) == windowText;
        }
        QVERIFY2(textSeen, qPrintable(placeholder->objectName()));
        const QImage frame = placeholder->parentWidget()->grab().toImage();
        // The picture box around the placeholder must show Base too, just inside its edge at (1,
        // 1).
        QCOMPARE(QColor(frame.pixel(1, 1)), window);
    }
}

QTEST_MAIN(TestForm1Access)
#include "tst_form1_access.moc"
