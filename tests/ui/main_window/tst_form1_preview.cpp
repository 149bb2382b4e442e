// Previews: the picture loader on its own, and the preview frames of the
// main window as a press on a list entry fills them.

#include "file_list_box.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "picture_box.h"
#include "picture_loader.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "tst_form1_support.h"
#include "tst_picture_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

using namespace pakuro;

namespace {

// A 1 × 1 GIF holding one red pixel (Qt reads GIF but does not write it).
QByteArray redGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      35);
}

bool isReddish(QRgb colour)
{
    return qRed(colour) > 180 && qBlue(colour) < 80;
}

bool isBluish(QRgb colour)
{
    return qBlue(colour) > 180 && qRed(colour) < 80;
}

const QSize kFrame(177, 141);

} // namespace

class TestForm1Preview : public QObject {
    Q_OBJECT
private slots:
    void loader_data();
    void loader();
    void pressShowsTheEntry_data();
    void pressShowsTheEntry();
    void unreadableFileKeepsTheOldPicture();
    void switchingPreviewOffClearsBothFrames();
    void slowPictureDoesNotHoldUpTheWindow();
};

void TestForm1Preview::loader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("layout"); // "left-right", "top-bottom", "red", "any" or "" for no picture

    const QImage halves = twoColourPicture(400, 200);
    QTest::newRow("PNG stretched to the frame") << "a.png" << encoded(halves, "PNG") << "left-right";
    QTest::newRow("JPEG") << "a.jpg" << encoded(halves, "JPG") << "left-right";
    QTest::newRow("JPEG turned a quarter by EXIF") << "b.JPG" << jpegWithOrientation(halves, 6) << "top-bottom";
    QTest::newRow("JPEG upright by EXIF") << "c.jpg" << jpegWithOrientation(halves, 1) << "left-right";
    QTest::newRow("BMP") << "a.bmp" << encoded(halves, "BMP") << "left-right";
    QTest::newRow("ICO") << "a.ico" << encoded(twoColourPicture(32, 32), "ICO") << "left-right";
    QTest::newRow("GIF") << "a.gif" << redGif() << "red";
    QTest::newRow("Japanese name") << "桜 の 写真.jpg" << encoded(halves, "JPG") << "left-right";
    QTest::newRow("picture under a wrong suffix") << "a.txt" << encoded(halves, "PNG") << "left-right";
    // WBMP has no signature: only its own suffix makes a file one, lest a
    // video or a sound file show as noise.
    QTest::newRow("WBMP") << "a.wbmp" << encoded(halves, "WBMP") << "any";
    QTest::newRow("WBMP under another suffix") << "clip.mov" << encoded(halves, "WBMP") << "";

    QTest::newRow("text") << "memo.jpg" << QByteArray("not a picture\n") << "";
    QTest::newRow("empty file") << "empty.jpg" << QByteArray() << "";
    QTest::newRow("JPEG cut after its header") << "cut.jpg" << encoded(halves, "JPG").left(20) << "";
    // Small enough at an eighth to decode, were it not refused first.
    QTest::newRow("declares too many pixels") << "huge.jpg" << jpegDeclaring(20000, 10000) << "";
    QTest::newRow("missing file") << "" << QByteArray() << "";
}

void TestForm1Preview::loader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, layout);

    TempTree tree;
    if (!name.isEmpty())
        tree.write(name, content);
    const QImage picture = loadPicture(tree.path(name.isEmpty() ? QStringLiteral("missing.jpg") : name), kFrame);

    QCOMPARE(picture.isNull(), layout.isEmpty());
    if (layout.isEmpty())
        return;
    QCOMPARE(picture.size(), kFrame);
    if (layout == QLatin1String("any"))
        return;
    const QRgb topLeft = picture.pixel(10, 10);
    const QRgb topRight = picture.pixel(kFrame.width() - 10, 10);
    const QRgb bottomLeft = picture.pixel(10, kFrame.height() - 10);
    if (layout == QLatin1String("red")) {
        QVERIFY(isReddish(topLeft) && isReddish(topRight) && isReddish(bottomLeft));
    } else if (layout == QLatin1String("left-right")) {
        QVERIFY(isReddish(topLeft) && isBluish(topRight) && isReddish(bottomLeft));
    } else {
        // Turned clockwise: the left half is now on top.
        QVERIFY(isReddish(topLeft) && isReddish(topRight) && isBluish(bottomLeft));
    }
}

void TestForm1Preview::pressShowsTheEntry_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<CheckState>("preview");
    QTest::addColumn<bool>("finalSeparator");
    QTest::addColumn<bool>("shown");

    QTest::newRow("source, on, no final separator") << true << CheckState(1) << false << true;
    QTest::newRow("source, on, final separator") << true << CheckState(1) << true << true;
    QTest::newRow("destination, on") << false << CheckState(1) << false << true;
    QTest::newRow("source, off") << true << CheckState(0) << false << false;
    QTest::newRow("destination, off") << false << CheckState(0) << true << false;
    QTest::newRow("source, grayed") << true << CheckState(2) << false << false;
}

void TestForm1Preview::pressShowsTheEntry()
{
    QFETCH(bool, source);
    QFETCH(CheckState, preview);
    QFETCH(bool, finalSeparator);
    QFETCH(bool, shown);

    // The folder text, not the list's own folder, says where the picture is.
    TempTree listed;
    listed.write(QStringLiteral("a.jpg"), "not a picture");
    TempTree typed;
    typed.write(QStringLiteral("a.jpg"), encoded(twoColourPicture(64, 48), "JPG"));

    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    source ? form.pointSourceList(listed.path()) : form.pointDestinationList(listed.path());
    (source ? form.ui.Text1 : form.ui.Text2)->setPlainText(finalSeparator ? typed.folder() : typed.path());
    setCheck(form.ui.Check6, preview);

    FileListBox *list = source ? form.ui.File1 : form.ui.File2;
    QLabel *image = source ? form.ui.Image1 : form.ui.Image2;
    QLabel *placeholder = source ? form.ui.Label1 : form.ui.Label2;
    clickEntry(list, 0);

    QCOMPARE(image->pixmap().isNull(), !shown);
    QCOMPARE(placeholder->isVisible(), !shown);
    if (shown)
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), image->size());
    QCOMPARE(mousePointer(), MousePointer::Default);
    // The other frame is untouched.
    QVERIFY((source ? form.ui.Image2 : form.ui.Image1)->pixmap().isNull());
}

void TestForm1Preview::unreadableFileKeepsTheOldPicture()
{
    TempTree tree;
    tree.write(QStringLiteral("1.jpg"), encoded(twoColourPicture(64, 48), "JPG"));
    tree.write(QStringLiteral("2.jpg"), encoded(twoColourPicture(64, 48), "JPG").left(20));
    tree.write(QStringLiteral("3.txt"), "text");

    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ui.Text1->setPlainText(tree.path());
    form.pointSourceList(tree.path());
    setCheck(form.ui.Check6, 1);
    clickEntry(form.ui.File1, 0);
    const qint64 shown = form.ui.Image1->pixmap().cacheKey();
    QVERIFY(!form.ui.Image1->pixmap().isNull());

    for (int row : {1, 2}) {
        clickEntry(form.ui.File1, row);
        QCOMPARE(form.ui.Image1->pixmap().cacheKey(), shown);
        QVERIFY(!form.ui.Label1->isVisible());
        QCOMPARE(mousePointer(), MousePointer::Default);
    }
    // A file removed after the list was read is no picture either.
    QVERIFY(QFile::remove(tree.path(QStringLiteral("1.jpg"))));
    clickEntry(form.ui.File1, 0);
    QCOMPARE(form.ui.Image1->pixmap().cacheKey(), shown);
}

void TestForm1Preview::switchingPreviewOffClearsBothFrames()
{
    TempTree tree;
    tree.write(QStringLiteral("1.jpg"), encoded(twoColourPicture(64, 48), "JPG"));
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, tree.path(), tree.path());

    const auto showBoth = [&] {
        clickEntry(form.ui.File1, 0);
        clickEntry(form.ui.File2, 0);
    };
    const auto framesEmpty = [&] {
        return form.ui.Image1->pixmap().isNull() && form.ui.Image2->pixmap().isNull() && form.ui.Label1->isVisible() &&
               form.ui.Label2->isVisible();
    };
    setCheck(form.ui.Check6, 1);
    showBoth();
    QVERIFY(!form.ui.Image1->pixmap().isNull() && !form.ui.Image2->pixmap().isNull());

    // Grayed is not off: the pictures stay.
    setCheck(form.ui.Check6, 2);
    QVERIFY(!form.ui.Image1->pixmap().isNull() && !form.ui.Image2->pixmap().isNull());

    // Off by the user's click.
    setCheck(form.ui.Check6, 1);
    QTest::mouseClick(form.ui.Check6, Qt::LeftButton, {}, QPoint(6, form.ui.Check6->height() / 2));
    QCOMPARE(form.settings().preview, CheckState(0));
    QVERIFY(framesEmpty());

    // On again: the frames stay empty until the next press.
    setCheck(form.ui.Check6, 1);
    QVERIFY(framesEmpty());
    showBoth();
    QVERIFY(!form.ui.Image1->pixmap().isNull() && !form.ui.Label1->isVisible());

    // Off by the program (a preset): the same reaction.
    setCheck(form.ui.Check6, 0);
    QVERIFY(framesEmpty());
}

void TestForm1Preview::slowPictureDoesNotHoldUpTheWindow()
{
    TempTree tree;
    // Within the memory limit, but long to decode: a progressive JPEG
    // declaring 64 million pixels, whose coefficients (near 200 MB) are
    // allocated and filled before the first row comes.
    tree.write(QStringLiteral("1.jpg"), progressiveJpegDeclaring(8000, 8000));
    tree.write(QStringLiteral("2.gif"), redGif());
    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, tree.path(), tree.path());
    setCheck(form.ui.Check6, 1);

    // The press returns at once, the picture still on its way.
    const QPoint slow = form.ui.File1->visualRect(form.ui.File1->model()->index(0, 0)).center();
    QTest::mouseClick(form.ui.File1->viewport(), Qt::LeftButton, {}, slow);
    QCOMPARE(mousePointer(), MousePointer::Hourglass);
    QVERIFY(!form.ui.Label1->isVisible());
    // The window takes the next press: that entry's picture is the one
    // shown, whenever the slow one ends.
    clickEntry(form.ui.File1, 1);
    QVERIFY(isReddish(form.ui.Image1->pixmap().toImage().pixel(10, 10)));
    QCOMPARE(form.ui.File1->currentIndex().row(), 1);

    // Switched off while a picture is on its way, the frame stays empty.
    QTest::mouseClick(form.ui.File1->viewport(), Qt::LeftButton, {}, slow);
    setCheck(form.ui.Check6, 0);
    QTRY_VERIFY_WITH_TIMEOUT(mousePointer() != MousePointer::Hourglass, 120000);
    QVERIFY(form.ui.Image1->pixmap().isNull());
    QVERIFY(form.ui.Label1->isVisible());
}

QTEST_MAIN(TestForm1Preview)
#include "tst_form1_preview.moc"
