// Previews of what cameras and phones write: each format shows in the
// main window's frame at its size and the right way up, and a broken file
// of each leaves the frame as it was, in bounded time. The files are made
// here: DNG by our own writer, HEIC through libheif's encoder, the rest
// through Qt.

#include "dng_writer.h"
#include "file_list_box.h"
#include "form1.h"
#include "hang_guard.h"
#include "heap_usage.h"
#include "heif_writer.h"
#include "hevc_coded_size.h"
#include "jpeg_working_memory.h"
#include "mouse_pointer.h"
#include "picture_family.h"
#include "picture_loader.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "tst_form1_support.h"
#include "tst_picture_support.h"

#include <QImageWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtEndian>
#include <QtTest>

using namespace pakuro;

namespace {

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
        return little ? qFromLittleEndian<quint16>(tiff.constData() + at)
                      : qFromBigEndian<quint16>(tiff.constData() + at);
    };
    const qsizetype directory =
        little ? qFromLittleEndian<quint32>(tiff.constData() + 4) : qFromBigEndian<quint32>(tiff.constData() + 4);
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
    QString bits = QStringLiteral("0100001000000001");      // NAL unit header of type 33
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

// The first headers of a JPEG: a frame of that kind (0xc0 baseline, 0xc2
// progressive) with components of the sampling factors given (0x22 for
// 2 × 2), and a scan holding the first scanComponents of them.
QByteArray jpegHeaders(uchar frameMarker, quint16 width, quint16 height, QList<uchar> sampling, int scanComponents)
{
    const auto segment = [](uchar marker, const QByteArray &body) {
        QByteArray bytes("\xff");
        bytes += char(marker);
        bytes += char((body.size() + 2) >> 8);
        bytes += char((body.size() + 2) & 0xff);
        return bytes + body;
    };
    QByteArray frame(1, 8); // bits per sample
    frame += char(height >> 8);
    frame += char(height & 0xff);
    frame += char(width >> 8);
    frame += char(width & 0xff);
    frame += char(sampling.size());
    for (int i = 0; i < sampling.size(); ++i) {
        frame += char(i + 1);
        frame += char(sampling[i]);
        frame += char(0);
    }
    QByteArray scan(1, char(scanComponents));
    for (int i = 0; i < scanComponents; ++i) {
        scan += char(i + 1);
        scan += char(0);
    }
    scan += QByteArray("\0\x3f\0", 3);
    return QByteArray("\xff\xd8", 2) + segment(0xe1, QByteArray(1000, 'x')) + segment(frameMarker, frame) +
           segment(0xda, scan);
}

// A lossless WebP whose header declares width × height.
QByteArray losslessWebpDeclaring(quint32 width, quint32 height)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100); // lossless
    if (!writer.write(twoColourPicture(16, 16)))
        return {};
    QByteArray webp = buffer.data();
    const qsizetype header = webp.indexOf("VP8L");
    if (header < 0)
        return {};
    // 14 bits of width - 1, 14 of height - 1, then the flags, little-endian.
    const quint32 flags = qFromLittleEndian<quint32>(webp.constData() + header + 9) & 0xf0000000u;
    qToLittleEndian<quint32>(flags | (width - 1) | (height - 1) << 14, webp.data() + header + 9);
    return webp;
}

// The main window with preview on and its source list at folder.
void previewFrom(TestWindow &form, const QString &folder)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ui.Text1->setPlainText(folder);
    form.pointSourceList(folder);
    setCheck(form.ui.Check6, 1);
}

const QSize kFrame(177, 141);

} // namespace

class TestPreviewFormats : public QObject {
    Q_OBJECT
private slots:
    void firstBytesChooseTheDecoder_data();
    void firstBytesChooseTheDecoder();
    void formatsShowTurnedAndStretched_data();
    void formatsShowTurnedAndStretched();
    void brokenFileKeepsTheOldPicture_data();
    void brokenFileKeepsTheOldPicture();
    void readsFromAnOpenDevice();
    void codedHeifSizeIsReadBeforeDecoding_data();
    void jpegWholePictureMemory_data();
    void jpegWholePictureMemory();
    void decodersStayWithinTheMemoryLimit_data();
    void decodersStayWithinTheMemoryLimit();
    void codedHeifSizeIsReadBeforeDecoding();
};

void TestPreviewFormats::firstBytesChooseTheDecoder_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<PictureFamily>("family");

    const auto ftyp = [](const auto &brands) { // a string literal: its size counts the zeros inside
        const QByteArray payload(brands, sizeof brands - 1);
        QByteArray box(4, '\0');
        qToBigEndian<quint32>(quint32(8 + payload.size()), box.data());
        return box + "ftyp" + payload;
    };
    QTest::newRow("HEIC of a phone") << ftyp("heic\0\0\0\0mif1heic") << PictureFamily::Heif;
    QTest::newRow("HEIF known by a compatible brand") << ftyp("xxxx\0\0\0\0mif1") << PictureFamily::Heif;
    QTest::newRow("AVIF") << ftyp("avif\0\0\0\0avifmif1") << PictureFamily::Heif;
    QTest::newRow("CR3") << ftyp("crx \0\0\0\1crx isom") << PictureFamily::CameraRaw;
    QTest::newRow("MP4 video") << ftyp("isom\0\0\2\0isomiso2mp41") << PictureFamily::Other;
    QTest::newRow("QuickTime video") << ftyp("qt  \0\0\0\0qt  ") << PictureFamily::Other;
    // A brand past the box's own end does not count.
    QTest::newRow("brand after the box") << ftyp("isom").append("mif1") << PictureFamily::Other;
    QTest::newRow("TIFF, little-endian") << QByteArray("II*\0\x08\0\0\0", 8) << PictureFamily::CameraRaw;
    QTest::newRow("TIFF, big-endian") << QByteArray("MM\0*\0\0\0\x08", 8) << PictureFamily::CameraRaw;
    QTest::newRow("ORF") << QByteArray("IIRO\x08\0\0\0", 8) << PictureFamily::CameraRaw;
    QTest::newRow("RW2") << QByteArray("IIU\0\x08\0\0\0", 8) << PictureFamily::CameraRaw;
    QTest::newRow("RAF") << QByteArray("FUJIFILMCCD-RAW 0201") << PictureFamily::CameraRaw;
    QTest::newRow("CRW") << QByteArray("II\x1a\0\0\0HEAPCCDR", 14) << PictureFamily::CameraRaw;
    QTest::newRow("JPEG") << encoded(twoColourPicture(8, 8), "JPG").left(64) << PictureFamily::Other;
    QTest::newRow("two bytes") << QByteArray("II") << PictureFamily::Other;
    QTest::newRow("nothing") << QByteArray() << PictureFamily::Other;
}

void TestPreviewFormats::firstBytesChooseTheDecoder()
{
    QFETCH(QByteArray, head);
    QFETCH(PictureFamily, family);
    QCOMPARE(detectPictureFamily(head), family);
}

void TestPreviewFormats::formatsShowTurnedAndStretched_data()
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

void TestPreviewFormats::formatsShowTurnedAndStretched()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, corners);
    if (content.isEmpty())
        QSKIP("this system's libheif has no HEVC encoder to make the HEIC fixture");

    TempTree tree;
    tree.write(name, content);
    TestWindow form;
    previewFrom(form, tree.path());
    clickEntry(form.ui.File1, 0);

    const QImage shown = form.ui.Image1->pixmap().toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(form.ui.Image1->pixmap().deviceIndependentSize().toSize(), form.ui.Image1->size());
    QCOMPARE(::corners(shown), corners);
    QCOMPARE(mousePointer(), MousePointer::Default);
}

void TestPreviewFormats::brokenFileKeepsTheOldPicture_data()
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
    QTest::newRow("HEIF signature and nothing else") << QByteArray("\0\0\0\x18"
                                                                   "ftypheic\0\0\0\0mif1heic",
                                                                   24);

    const QByteArray heic = heicShowing(halves);
    if (!heic.isEmpty()) {
        QTest::newRow("HEIC cut in half") << heic.left(heic.size() / 2);
        QTest::newRow("HEIC cut inside its boxes") << heic.left(200);
        QTest::newRow("HEIC with garbage for its decoder set-up") << withGarbage(heic, heic.indexOf("hvcC"), 60);
        QTest::newRow("HEIC with garbage for its boxes") << withGarbage(heic, 40, 200);
        // A decompression bomb: a few bytes that claim 200 million pixels.
        QTest::newRow("HEIC coded larger than it declares")
            << patchedAfter(heic, QByteArrayView("ispe\0\0\0\0", 8), {40, 20});
        QTest::newRow("HEIC declaring too many pixels")
            << patchedAfter(heic, QByteArrayView("ispe\0\0\0\0", 8), {20000, 10000});
    }
}

void TestPreviewFormats::brokenFileKeepsTheOldPicture()
{
    QFETCH(QByteArray, content);

    TempTree tree;
    tree.write(QStringLiteral("1.png"), encoded(twoColourPicture(64, 48), "PNG"));
    // A name that says nothing: the content alone decides.
    tree.write(QStringLiteral("2.jpg"), content);
    TestWindow form;
    previewFrom(form, tree.path());
    clickEntry(form.ui.File1, 0);
    const qint64 shown = form.ui.Image1->pixmap().cacheKey();
    QVERIFY(!form.ui.Image1->pixmap().isNull());

    {
        Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(60));
        clickEntry(form.ui.File1, 1);
    }
    QCOMPARE(form.ui.Image1->pixmap().cacheKey(), shown);
    QVERIFY(!form.ui.Label1->isVisible());
    QCOMPARE(mousePointer(), MousePointer::Default);
}

void TestPreviewFormats::readsFromAnOpenDevice()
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

void TestPreviewFormats::codedHeifSizeIsReadBeforeDecoding_data()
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

void TestPreviewFormats::codedHeifSizeIsReadBeforeDecoding()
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

void TestPreviewFormats::jpegWholePictureMemory_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("bytes"); // -1: unknown

    const QList<uchar> yuv420{0x22, 0x11, 0x11};
    QTest::newRow("baseline, one scan") << jpegHeaders(0xc0, 4000, 3000, yuv420, 3) << qint64(0);
    // Luma in 2 × 2 blocks of 8 × 8, each chroma in one block per 16 × 16;
    // 3000 rows make 188 rows of such blocks, the last one padded.
    const qint64 yuv420Bytes = qint64(250) * 188 * 6 * 128;
    QTest::newRow("progressive 4:2:0") << jpegHeaders(0xc2, 4000, 3000, yuv420, 1) << yuv420Bytes;
    QTest::newRow("baseline, a scan per component") << jpegHeaders(0xc0, 4000, 3000, yuv420, 1) << yuv420Bytes;
    QTest::newRow("progressive 4:4:4, padded to whole blocks")
        << jpegHeaders(0xc2, 12640, 12641, {0x11, 0x11, 0x11}, 1) << qint64(1580) * 1581 * 3 * 128;
    QTest::newRow("frame without a scan: counted as one to come")
        << jpegHeaders(0xc0, 16, 16, {0x11}, 1).chopped(10) << qint64(4 * 128);
    QTest::newRow("frame cut short") << jpegHeaders(0xc2, 4000, 3000, yuv420, 1).left(1010) << qint64(-1);
    QTest::newRow("no frame before the head ends")
        << QByteArray("\xff\xd8", 2) + QByteArray("\xff\xe1\xff\xff", 4) + QByteArray(70000, 'x') << qint64(-1);
    QTest::newRow("not a JPEG") << QByteArray("GIF89a") << qint64(-1);
}

void TestPreviewFormats::jpegWholePictureMemory()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, bytes);
    QCOMPARE(jpegWholePictureBytes(head).value_or(-1), bytes);
}

void TestPreviewFormats::decodersStayWithinTheMemoryLimit_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<qint64>("budget"); // the most the heap may grow while it is read

    // Pictures a decoder needs far more memory for than the picture it
    // delivers: each a few hundred bytes.
    const QByteArray jpegBomb = progressiveJpegDeclaring(12640, 12640);
    const qint64 limit = kPictureAllocationLimitBytes;
    QTest::newRow("progressive JPEG of 12640 × 12640") << jpegBomb << false << limit;
    QTest::newRow("DNG whose preview is that JPEG")
        << makeDng({QSize(128, 96), jpegBomb, QSize(400, 200), {}, 1}) << false << limit;
    QTest::newRow("lossless WebP of 7990 × 7990") << losslessWebpDeclaring(7990, 7990) << false << limit;
    const QByteArray heic = heicShowing(twoColourPicture(400, 200));
    QTest::newRow("HEIC of 9400 × 9400") << patchedAfter(heicCoding(heic, 9400, 9400),
                                                         QByteArrayView("ispe\0\0\0\0", 8), {9400, 9400})
                                         << false << limit;

    // Pictures within the limit show, taking no more than counted for them.
    const QSize camera(3000, 2000);
    const qint64 pixels = qint64(camera.width()) * camera.height();
    QTest::newRow("progressive JPEG of a camera's size")
        << progressiveJpeg(twoColourPicture(camera.width(), camera.height())) << true << pixels * 3 * 2;
    const QSize phone(1600, 1200);
    QTest::newRow("HEIC of a phone's size") << heicShowing(twoColourPicture(phone.width(), phone.height())) << true
                                            << qint64(phone.width()) * phone.height() * kHeifBytesPerPixel;
}

void TestPreviewFormats::decodersStayWithinTheMemoryLimit()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, shows);
    QFETCH(qint64, budget);
    if (content.isEmpty())
        QSKIP("this system cannot encode the fixture (no HEVC or WebP encoder)");

    QBuffer device;
    device.setData(content);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QImage picture;
    const std::optional<qint64> growth = finishedWithin(
        std::chrono::seconds(120), [&] { return heapGrowthDuring([&] { picture = loadPicture(device, kFrame); }); });
    QCOMPARE(!picture.isNull(), shows);
    if (!growth)
        QSKIP("the C library does not tell how much memory is in use");
    QVERIFY2(*growth <= budget, qPrintable(QString("the heap grew by %1 MB").arg(*growth >> 20)));
}

QTEST_MAIN(TestPreviewFormats)
#include "tst_preview_formats.moc"
