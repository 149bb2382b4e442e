// Previews: the picture loader on its own, and the preview frames of the
// main window as a press on a list entry fills them.

#include "dng_writer.h"
#include "file_list_box.h"
#include "form1.h"
#include "heif_writer.h"
#include "hevc_coded_size.h"
#include "mouse_pointer.h"
#include "picture_box.h"
#include "picture_loader.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "tst_form1_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QtEndian>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace pakuro;

namespace {

// A JPEG of picture carrying an EXIF orientation tag (1 to 8).
QByteArray jpegWithOrientation(const QImage &picture, quint16 orientation)
{
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    exif += QByteArray("\0\x01", 2);                           // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);         // orientation, SHORT, 1 value
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0\0\0\0\0", 6);                     // padding, no next IFD
    QByteArray segment("\xff\xe1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    segment += exif;
    QByteArray jpeg = encoded(picture, "JPG");
    return jpeg.insert(2, segment); // right after the start-of-image marker
}

// A JPEG whose frame header declares width × height; nothing else of it is sound.
QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = encoded(twoColourPicture(16, 16), "JPG");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}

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

// A DNG whose embedded JPEG preview is picture, turned by orientation.
QByteArray dngShowing(const QImage &picture, quint16 orientation = 1)
{
    return makeDng({QSize(128, 96), encoded(picture, "JPG"), picture.size(), {}, orientation});
}

// A HEIC of picture, or empty where libheif cannot encode one here.
QByteArray heicShowing(const QImage &picture, quint16 orientation = 1, const QImage &thumbnail = {})
{
    return encodeHeic(picture, orientation, thumbnail).value_or(QByteArray());
}

QImage filled(int width, int height, Qt::GlobalColor colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// content with the 32-bit big-endian fields after the first marker set to values.
QByteArray patchedAfter(QByteArray content, QByteArrayView marker, std::initializer_list<quint32> values)
{
    qsizetype at = content.indexOf(marker);
    if (at < 0)
        return {};
    at += marker.size();
    for (quint32 value : values) {
        qToBigEndian(value, content.data() + at);
        at += 4;
    }
    return content;
}

// A TIFF of picture whose directory declares width × height instead.
QByteArray tiffDeclaring(const QImage &picture, quint32 width, quint32 height)
{
    QByteArray tiff = encoded(picture, "TIFF");
    const bool little = tiff.startsWith("II");
    const auto read16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(tiff.constData() + at) : qFromBigEndian<quint16>(tiff.constData() + at);
    };
    const qsizetype directory = little ? qFromLittleEndian<quint32>(tiff.constData() + 4)
                                       : qFromBigEndian<quint32>(tiff.constData() + 4);
    for (int i = 0; i < read16(directory); ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        const quint16 tag = read16(entry);
        if (tag != 256 && tag != 257)
            continue;
        const quint32 value = tag == 256 ? width : height;
        const bool isShort = read16(entry + 2) == 3;
        if (isShort)
            little ? qToLittleEndian<quint16>(quint16(value), tiff.data() + entry + 8)
                   : qToBigEndian<quint16>(quint16(value), tiff.data() + entry + 8);
        else
            little ? qToLittleEndian<quint32>(value, tiff.data() + entry + 8)
                   : qToBigEndian<quint32>(value, tiff.data() + entry + 8);
    }
    return tiff;
}

// A sequence parameter set of length bytes that declares a coded picture of
// width × height and nothing sound besides.
QByteArray spsDeclaring(quint32 width, quint32 height, qsizetype length)
{
    const auto expGolomb = [](quint32 value) {
        const QString binary = QString::number(qulonglong(value) + 1, 2);
        return QString(binary.size() - 1, u'0') + binary;
    };
    QString bits = QStringLiteral("0100001000000001"); // NAL unit header of type 33
    bits += QStringLiteral("00000001") + QString(96, u'0'); // no sub-layers; profile, tier and level
    bits += expGolomb(0) + expGolomb(1) + expGolomb(width) + expGolomb(height) + u'1';
    bits = bits.leftJustified(length * 8, u'0');
    QByteArray bytes;
    for (qsizetype at = 0; at < bits.size(); at += 8)
        bytes += char(bits.mid(at, 8).toUInt(nullptr, 2));
    return bytes;
}

// heic with the sequence parameter set of its decoder set-up (hvcC)
// replaced by one declaring width × height, of the same length so that
// nothing else in the file moves.
QByteArray heicCoding(QByteArray heic, quint32 width, quint32 height)
{
    if (heic.isEmpty())
        return {}; // no HEVC encoder here
    const qsizetype config = heic.indexOf("hvcC") + 4;
    qsizetype at = config + 23;
    for (int array = 0; array < uchar(heic[config + 22]); ++array) {
        const int nalType = heic[at] & 0x3f;
        const int count = qFromBigEndian<quint16>(heic.constData() + at + 1);
        at += 3;
        for (int n = 0; n < count; ++n) {
            const qsizetype length = qFromBigEndian<quint16>(heic.constData() + at);
            at += 2;
            if (nalType == 33)
                return heic.replace(at, length, spsDeclaring(width, height, length));
            at += length;
        }
    }
    return {};
}

QByteArray withGarbage(QByteArray content, qsizetype from, qsizetype length)
{
    return content.replace(from, length, patternBytes(length, 7));
}

// Red, green or blue at the top left, top right and bottom left of
// picture: "rbr" is red on the left and blue on the right.
QString corners(const QImage &picture)
{
    const auto colourAt = [&](int x, int y) {
        const QRgb c = picture.pixel(x, y);
        if (qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80)
            return QLatin1Char('r');
        if (qGreen(c) > 100 && qRed(c) < 80 && qBlue(c) < 80)
            return QLatin1Char('g');
        if (qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80)
            return QLatin1Char('b');
        return QLatin1Char('?');
    };
    const int right = picture.width() - 10, bottom = picture.height() - 10;
    return QString() + colourAt(10, 10) + colourAt(right, 10) + colourAt(10, bottom);
}

// Ends the test program when what it guards has not finished in time: a
// decoder that loops forever on a broken file fails the test instead of
// holding up the whole run.
class Watchdog {
public:
    explicit Watchdog(const char *what, std::chrono::seconds limit)
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; }))
                  qFatal("%s did not finish within %lld s", what, qlonglong(limit.count()));
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

// The main window with preview on and its source list at folder.
void previewFrom(Form1 &form, const QString &folder)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Text1->setPlainText(folder);
    form.pointSourceList(folder);
    form.setCheckState(form.Check6, 1);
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
    void formatsShowTurnedAndStretched_data();
    void formatsShowTurnedAndStretched();
    void brokenFileKeepsTheOldPicture_data();
    void brokenFileKeepsTheOldPicture();
    void readsFromAnOpenDevice();
    void codedHeifSizeIsReadBeforeDecoding_data();
    void codedHeifSizeIsReadBeforeDecoding();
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

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    source ? form.pointSourceList(listed.path()) : form.pointDestinationList(listed.path());
    (source ? form.Text1 : form.Text2)->setPlainText(finalSeparator ? typed.folder() : typed.path());
    form.setCheckState(form.Check6, preview);

    FileListBox *list = source ? form.File1 : form.File2;
    QLabel *image = source ? form.Image1 : form.Image2;
    QLabel *placeholder = source ? form.Label1 : form.Label2;
    clickEntry(list, 0);

    QCOMPARE(form.entryPath(list), typed.folder() + QStringLiteral("a.jpg"));
    QCOMPARE(image->pixmap().isNull(), !shown);
    QCOMPARE(placeholder->isVisible(), !shown);
    if (shown)
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), image->size());
    QCOMPARE(mousePointer(), MousePointer::Default);
    // The other frame is untouched.
    QVERIFY((source ? form.Image2 : form.Image1)->pixmap().isNull());
}

void TestForm1Preview::unreadableFileKeepsTheOldPicture()
{
    TempTree tree;
    tree.write(QStringLiteral("1.jpg"), encoded(twoColourPicture(64, 48), "JPG"));
    tree.write(QStringLiteral("2.jpg"), encoded(twoColourPicture(64, 48), "JPG").left(20));
    tree.write(QStringLiteral("3.txt"), "text");

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Text1->setPlainText(tree.path());
    form.pointSourceList(tree.path());
    form.setCheckState(form.Check6, 1);
    clickEntry(form.File1, 0);
    const qint64 shown = form.Image1->pixmap().cacheKey();
    QVERIFY(!form.Image1->pixmap().isNull());

    for (int row : {1, 2}) {
        clickEntry(form.File1, row);
        QCOMPARE(form.Image1->pixmap().cacheKey(), shown);
        QVERIFY(!form.Label1->isVisible());
        QCOMPARE(mousePointer(), MousePointer::Default);
    }
    // A file removed after the list was read is no picture either.
    QVERIFY(QFile::remove(tree.path(QStringLiteral("1.jpg"))));
    clickEntry(form.File1, 0);
    QCOMPARE(form.Image1->pixmap().cacheKey(), shown);
}

void TestForm1Preview::switchingPreviewOffClearsBothFrames()
{
    TempTree tree;
    tree.write(QStringLiteral("1.jpg"), encoded(twoColourPicture(64, 48), "JPG"));
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, tree.path(), tree.path());

    const auto showBoth = [&] {
        clickEntry(form.File1, 0);
        clickEntry(form.File2, 0);
    };
    const auto framesEmpty = [&] {
        return form.Image1->pixmap().isNull() && form.Image2->pixmap().isNull() && form.Label1->isVisible() &&
               form.Label2->isVisible();
    };
    form.setCheckState(form.Check6, 1);
    showBoth();
    QVERIFY(!form.Image1->pixmap().isNull() && !form.Image2->pixmap().isNull());

    // Grayed is not off: the pictures stay.
    form.setCheckState(form.Check6, 2);
    QVERIFY(!form.Image1->pixmap().isNull() && !form.Image2->pixmap().isNull());

    // Off by the user's click.
    form.setCheckState(form.Check6, 1);
    QTest::mouseClick(form.Check6, Qt::LeftButton, {}, QPoint(6, form.Check6->height() / 2));
    QCOMPARE(form.settings().preview, CheckState(0));
    QVERIFY(framesEmpty());

    // On again: the frames stay empty until the next press.
    form.setCheckState(form.Check6, 1);
    QVERIFY(framesEmpty());
    showBoth();
    QVERIFY(!form.Image1->pixmap().isNull() && !form.Label1->isVisible());

    // Off by the program (a preset): the same reaction.
    form.setCheckState(form.Check6, 0);
    QVERIFY(framesEmpty());
}

void TestForm1Preview::formatsShowTurnedAndStretched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("corners"); // see corners()

    const QImage halves = twoColourPicture(400, 200);
    QTest::newRow("TIFF") << "a.tif" << encoded(halves, "TIFF") << "rbr";
    QTest::newRow("WebP") << "a.webp" << encoded(halves, "WEBP") << "rbr";
    QTest::newRow("DNG upright") << "a.dng" << dngShowing(halves, 1) << "rbr";
    QTest::newRow("DNG turned clockwise") << "b.DNG" << dngShowing(halves, 6) << "rrb";
    QTest::newRow("DNG upside down") << "c.dng" << dngShowing(halves, 3) << "brb";
    QTest::newRow("DNG turned anticlockwise") << "d.dng" << dngShowing(halves, 8) << "bbr";
    QTest::newRow("DNG mirrored") << "e.dng" << dngShowing(halves, 2) << "brb";
    QTest::newRow("DNG named .jpg") << "IMG_0001.jpg" << dngShowing(halves, 6) << "rrb";
    QTest::newRow("DNG under a Japanese name") << "桜.NEF" << dngShowing(halves, 1) << "rbr";
    QTest::newRow("DNG with an uncompressed preview, turned clockwise")
        << "f.dng" << makeDng({QSize(128, 96), {}, {}, halves, 6}) << "rrb";

    const QImage large = twoColourPicture(640, 480);
    QTest::newRow("HEIC") << "a.heic" << heicShowing(halves) << "rbr";
    QTest::newRow("HEIC turned clockwise") << "b.HEIC" << heicShowing(halves, 6) << "rrb";
    QTest::newRow("HEIC named .jpg") << "c.jpg" << heicShowing(halves, 8) << "bbr";
    // A thumbnail that covers the frame is shown in place of the picture;
    // one too small for it is not.
    QTest::newRow("HEIC with a thumbnail covering the frame")
        << "d.heic" << heicShowing(large, 1, filled(320, 240, Qt::green)) << "ggg";
    QTest::newRow("HEIC with a thumbnail smaller than the frame")
        << "e.heic" << heicShowing(large, 1, filled(64, 48, Qt::green)) << "rbr";
}

void TestForm1Preview::formatsShowTurnedAndStretched()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, corners);
    if (content.isEmpty())
        QSKIP("this system's libheif has no HEVC encoder to make the HEIC fixture");

    TempTree tree;
    tree.write(name, content);
    Form1 form;
    previewFrom(form, tree.path());
    clickEntry(form.File1, 0);

    const QImage shown = form.Image1->pixmap().toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(form.Image1->pixmap().deviceIndependentSize().toSize(), form.Image1->size());
    QCOMPARE(::corners(shown), corners);
    QCOMPARE(mousePointer(), MousePointer::Default);
}

void TestForm1Preview::brokenFileKeepsTheOldPicture_data()
{
    QTest::addColumn<QByteArray>("content");

    const QImage halves = twoColourPicture(400, 200);
    const QByteArray jpeg = encoded(halves, "JPG");
    const QByteArray dng = dngShowing(halves, 6);
    const qsizetype previewAt = dng.size() - jpeg.size();
    QTest::newRow("DNG cut inside its preview") << dng.left(previewAt + jpeg.size() / 2);
    QTest::newRow("DNG cut inside its directory") << dng.left(100);
    QTest::newRow("DNG cut before its preview") << dng.left(previewAt);
    QTest::newRow("DNG with garbage for a preview") << withGarbage(dng, previewAt, jpeg.size());
    QTest::newRow("DNG with garbage for a directory") << withGarbage(dng, 8, 200);
    QTest::newRow("DNG without a preview") << makeDng({QSize(128, 96), {}, {}, {}, 1});
    QTest::newRow("DNG whose preview declares too many pixels")
        << makeDng({QSize(128, 96), jpegDeclaring(20000, 10000), QSize(400, 200), {}, 1});
    QTest::newRow("TIFF signature and nothing else") << QByteArray("II*\0\x08\0\0\0", 8);
    QTest::newRow("TIFF cut after its header") << encoded(halves, "TIFF").left(40);
    QTest::newRow("TIFF declaring too many pixels") << tiffDeclaring(halves, 20000, 10000);
    QTest::newRow("WebP cut in half") << encoded(halves, "WEBP").left(encoded(halves, "WEBP").size() / 2);
    QTest::newRow("HEIF signature and nothing else") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);

    const QByteArray heic = heicShowing(halves);
    if (!heic.isEmpty()) {
        QTest::newRow("HEIC cut in half") << heic.left(heic.size() / 2);
        QTest::newRow("HEIC cut inside its boxes") << heic.left(200);
        QTest::newRow("HEIC with garbage for its decoder set-up") << withGarbage(heic, heic.indexOf("hvcC"), 60);
        QTest::newRow("HEIC with garbage for its boxes") << withGarbage(heic, 40, 200);
        // A decompression bomb: a few bytes that claim 200 million pixels.
        QTest::newRow("HEIC coded larger than it declares") << patchedAfter(heic, QByteArrayView("ispe\0\0\0\0", 8), {40, 20});
        QTest::newRow("HEIC declaring too many pixels") << patchedAfter(heic, QByteArrayView("ispe\0\0\0\0", 8), {20000, 10000});
    }
}

void TestForm1Preview::brokenFileKeepsTheOldPicture()
{
    QFETCH(QByteArray, content);

    TempTree tree;
    tree.write(QStringLiteral("1.png"), encoded(twoColourPicture(64, 48), "PNG"));
    // A name that says nothing: the content alone decides.
    tree.write(QStringLiteral("2.jpg"), content);
    Form1 form;
    previewFrom(form, tree.path());
    clickEntry(form.File1, 0);
    const qint64 shown = form.Image1->pixmap().cacheKey();
    QVERIFY(!form.Image1->pixmap().isNull());

    {
        Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(60));
        clickEntry(form.File1, 1);
    }
    QCOMPARE(form.Image1->pixmap().cacheKey(), shown);
    QVERIFY(!form.Label1->isVisible());
    QCOMPARE(mousePointer(), MousePointer::Default);
}

void TestForm1Preview::readsFromAnOpenDevice()
{
    // No name at all: the first bytes choose the decoder.
    const QImage halves = twoColourPicture(400, 200);
    const QList<QPair<QByteArray, QString>> pictures = {
        {jpegWithOrientation(halves, 6), "rrb"},
        {dngShowing(halves, 8), "bbr"},
        {encoded(halves, "TIFF"), "rbr"},
        {heicShowing(halves, 3), "brb"},
    };
    for (const auto &[content, expected] : pictures) {
        if (content.isEmpty())
            continue; // no HEVC encoder here
        QBuffer device;
        device.setData(content);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const QImage picture = loadPicture(device, kFrame);
        QCOMPARE(picture.size(), kFrame);
        QCOMPARE(corners(picture), expected);
    }
}

void TestForm1Preview::codedHeifSizeIsReadBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("pixels");

    const QByteArray heic = heicShowing(twoColourPicture(400, 200));
    QTest::newRow("HEIC") << heic << qint64(400 * 200);
    // Coded in whole blocks of 8 × 8, the rest cut off when shown.
    QTest::newRow("HEIC of an odd size") << heicShowing(twoColourPicture(333, 77)) << qint64(336 * 80);
    QTest::newRow("HEIC with a thumbnail")
        << heicShowing(twoColourPicture(640, 480), 1, filled(320, 240, Qt::green)) << qint64(640 * 480);
    QTest::newRow("HEIC coding far more than it shows") << heicCoding(heic, 20000, 10000) << qint64(20000) * 10000;
    QTest::newRow("HEIC cut inside its boxes") << heic.left(100) << qint64(0);
    QTest::newRow("DNG") << dngShowing(twoColourPicture(400, 200)) << qint64(0);
}

void TestForm1Preview::codedHeifSizeIsReadBeforeDecoding()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, pixels);
    if (content.isEmpty())
        QSKIP("this system's libheif has no HEVC encoder to make the HEIC fixture");

    QBuffer device;
    device.setData(content);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QCOMPARE(largestHevcPicturePixels(device), pixels);
    // Such a file is refused before its decoder allocates anything.
    if (pixels > kMaxPicturePixels)
        QVERIFY(loadPicture(device, kFrame).isNull());
}

QTEST_MAIN(TestForm1Preview)
#include "tst_form1_preview.moc"
