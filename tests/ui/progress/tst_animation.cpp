// The clip player: AVI files of every kind it plays, made here with the
// clip tool's writer, and files it must turn away without a fuss.

#include "animation.h"
#include "avi_clip.h"
#include "avi_writer.h"
#include "bitmap_frames.h"
#include "hang_guard.h"
#include "heap_usage.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace pakuro;

namespace {

const QList<QRgb> kPalette{qRgb(10, 20, 30), qRgb(250, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 240), qRgb(255, 255, 255)};
constexpr quint32 kMicroseconds = 50000;

// Rows of runs of random length and colour: long runs, single pixels and
// everything between, so that each kind of RLE8 code is needed.
void paintRuns(QImage &frame, QRect area, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right();) {
            const int length = random.bounded(2) ? 1 : random.bounded(1, 12);
            const uint colour = random.bounded(5);
            for (int i = 0; i < length && x <= area.right(); ++i, ++x)
                frame.setPixel(x, y, colour);
        }
    }
}

// Three frames, 301 × 4 (an odd width, wider than one RLE8 count): the
// second changes a patch and one corner pixel, the third paints a row of
// one colour across the whole width.
std::vector<QImage> sourceFrames()
{
    QImage first(301, 4, QImage::Format_Indexed8);
    first.setColorTable(kPalette);
    paintRuns(first, first.rect(), 1);
    QImage second = first.copy();
    paintRuns(second, QRect(10, 1, 31, 2), 2);
    second.setPixel(300, 3, (second.pixelIndex(300, 3) + 1) % 5);
    QImage third = second.copy();
    for (int x = 0; x < third.width(); ++x)
        third.setPixel(x, 0, 3);
    return {first, second, third};
}

QImage asRgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The offset of a BITMAPINFOHEADER field in a written file.
qsizetype formatField(const QByteArray &avi, int offset)
{
    return avi.indexOf("strf") + 8 + offset;
}

QByteArray patched(QByteArray avi, qsizetype at, qint32 value)
{
    qToLittleEndian(value, avi.data() + at);
    return avi;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One stored frame of a 1 × 1 clip: a row of one palette index, padded to four bytes.
QByteArray onePixelFrame(uchar index)
{
    return "00db" + le32(4) + QByteArray(1, char(index)) + QByteArray(3, '\0');
}

// A 1 × 1 clip of the palette kPalette whose movie list holds movie.
QByteArray onePixelClip(const QByteArray &movie)
{
    QImage pixel(1, 1, QImage::Format_Indexed8);
    pixel.setColorTable(kPalette);
    pixel.fill(0);
    QByteArray avi = writeAvi({pixel}, FrameCoding::Raw8, kMicroseconds);
    avi.truncate(avi.indexOf("movi") - 8);
    avi += "LIST" + le32(quint32(4 + movie.size())) + "movi" + movie;
    qToLittleEndian(quint32(avi.size() - 8), avi.data() + 4);
    return avi;
}

// inner inside depth 'rec ' lists, each the only chunk of the one around it.
QByteArray inRecLists(const QByteArray &inner, int depth)
{
    QByteArray nested;
    nested.reserve(qsizetype(depth) * 12 + inner.size());
    for (int level = 0; level < depth; ++level)
        nested += "LIST" + le32(quint32(4 + 12 * (depth - 1 - level) + inner.size())) + "rec ";
    return nested + inner;
}

constexpr int kWidthField = 4;
constexpr int kHeightField = 8;
constexpr int kCompressionField = 16;

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryFrame_data();
    void decodesEveryFrame();
    void rle8Codes_data();
    void rle8Codes();
    void turnsAwayWhatItCannotPlay_data();
    void turnsAwayWhatItCannotPlay();
    void truncatedFilePlaysTheFramesItHolds();
    void hugeClipStopsAtTheMemoryLimit();
    void nestedRecLists_data();
    void nestedRecLists();
    void millionsOfTinyFramesStayWithinTheMemoryLimit();
    void playsLoopsAndStops();
    void clipBesideTheProgram();
    void clipThatIsNoFileIsTurnedAway();

private:
    QString writeFile(const QByteArray &bytes);
    QTemporaryDir dir_;
    int files_ = 0;
};

QString TestAnimation::writeFile(const QByteArray &bytes)
{
    const QString path = dir_.filePath(QString("clip%1.avi").arg(++files_));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestAnimation::decodesEveryFrame_data()
{
    QTest::addColumn<QByteArray>("avi");
    QTest::addColumn<bool>("storedTopDown");

    const std::vector<QImage> frames = sourceFrames();
    std::vector<QImage> rgbFrames;
    for (const QImage &frame : frames)
        rgbFrames.push_back(asRgb(frame));
    const QByteArray raw8 = writeAvi(frames, FrameCoding::Raw8, kMicroseconds);

    QTest::newRow("uncompressed 8-bit") << raw8 << false;
    QTest::newRow("uncompressed 24-bit") << writeAvi(rgbFrames, FrameCoding::Raw24, kMicroseconds) << false;
    QTest::newRow("RLE8, later frames coding changes only")
        << writeAvi(frames, FrameCoding::Rle8, kMicroseconds) << false;
    QTest::newRow("uncompressed 8-bit, rows stored top down")
        << patched(raw8, formatField(raw8, kHeightField), -4) << true;
}

void TestAnimation::decodesEveryFrame()
{
    QFETCH(QByteArray, avi);
    QFETCH(bool, storedTopDown);

    const std::optional<AviClip> clip = readAviClip(avi);
    QVERIFY(clip);
    QCOMPARE(clip->size, QSize(301, 4));
    QCOMPARE(clip->frameIntervalMs, 50);
    const std::vector<QImage> expected = sourceFrames();
    QCOMPARE(clip->frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const QImage want = storedTopDown ? expected[i].mirrored() : expected[i];
        QVERIFY2(asRgb(clip->frames[i]) == asRgb(want), qPrintable(QString("frame %1").arg(i)));
    }
}

void TestAnimation::rle8Codes_data()
{
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QStringList>("rows"); // palette indexes, top row first, of a 5 × 3 frame drawn over 9s

    // Rows are coded from the bottom up.
    QTest::newRow("runs and end of line")
        << QByteArray::fromHex("0301 0202 0000 0503 0001") << QStringList{"99999", "33333", "11122"};
    QTest::newRow("literal, padded to even length")
        << QByteArray::fromHex("0003 040506 00 0207 0001") << QStringList{"99999", "99999", "45677"};
    QTest::newRow("pen moves across and up")
        << QByteArray::fromHex("0101 0002 0201 0102 0001") << QStringList{"99999", "99929", "19999"};
    QTest::newRow("pixels past the edge are dropped")
        << QByteArray::fromHex("0701 0102 0000 0103") << QStringList{"99999", "39999", "11111"};
    QTest::newRow("codes cut short") << QByteArray::fromHex("0201 0004 0506") << QStringList{"99999", "99999", "11569"};
    QTest::newRow("end of frame stops the rest")
        << QByteArray::fromHex("0201 0001 0303") << QStringList{"99999", "99999", "11999"};
}

void TestAnimation::rle8Codes()
{
    QFETCH(QByteArray, codes);
    QFETCH(QStringList, rows);

    QImage canvas = blankCanvas(FrameCoding::Rle8, QSize(5, 3), kPalette);
    canvas.fill(9);
    QVERIFY(decodeFrame(FrameCoding::Rle8, codes, false, canvas));
    QStringList got;
    for (int y = 0; y < canvas.height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.width(); ++x)
            row += QString::number(canvas.pixelIndex(x, y));
        got << row;
    }
    QCOMPARE(got, rows);
}

void TestAnimation::turnsAwayWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray avi = writeAvi(sourceFrames(), FrameCoding::Raw8, kMicroseconds);
    const QByteArray rle8 = writeAvi(sourceFrames(), FrameCoding::Rle8, kMicroseconds);
    QByteArray noise(4000, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not an AVI at all") << noise;
    QTest::newRow("a RIFF file of sound") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + noise.left(32);
    QTest::newRow("RIFF size smaller than its own header") << patched(avi, 4, 2);
    QTest::newRow("cut inside the header") << avi.left(avi.indexOf("strf") + 20);
    QTest::newRow("cut before the first frame") << avi.left(avi.indexOf("movi") + 4);
    QTest::newRow("RLE4 compression") << patched(avi, formatField(avi, kCompressionField), 2);
    QTest::newRow("wider than 4096 pixels") << patched(avi, formatField(avi, kWidthField), 5000);
    QTest::newRow("frames too short for their size") << patched(avi, formatField(avi, kWidthField), 600);
    QTest::newRow("RLE8 stored top down") << patched(rle8, formatField(rle8, kHeightField), -4);
}

void TestAnimation::turnsAwayWhatItCannotPlay()
{
    QFETCH(QByteArray, bytes);
    QTest::failOnWarning(QRegularExpression(".*"));

    QVERIFY(!readAviClip(bytes));
    Animation animation;
    animation.setAutoPlay(true);
    QVERIFY(!animation.open(writeFile(bytes)));
    QVERIFY(!animation.isOpen());
    QVERIFY(!animation.isPlaying());
    QCOMPARE(QApplication::topLevelWidgets().size(), 1); // only the animation itself: no message box
}

void TestAnimation::truncatedFilePlaysTheFramesItHolds()
{
    const QByteArray avi = writeAvi(sourceFrames(), FrameCoding::Rle8, kMicroseconds);
    // Cut in the middle of the third frame's codes.
    const qsizetype third = avi.indexOf("00dc", avi.indexOf("00dc", avi.indexOf("00dc") + 1) + 1);
    const std::optional<AviClip> clip = readAviClip(avi.left(third + 40));
    QVERIFY(clip);
    QCOMPARE(clip->frames.size(), size_t(2));
    QVERIFY(asRgb(clip->frames[1]) == asRgb(sourceFrames()[1]));
}

void TestAnimation::hugeClipStopsAtTheMemoryLimit()
{
    // One 4096 × 4096 frame takes the whole 64 MiB once painted: the second is left out.
    QImage frame(4096, 4096, QImage::Format_Indexed8);
    frame.setColorTable(kPalette);
    frame.fill(1);
    const std::optional<AviClip> clip = readAviClip(writeAvi({frame, frame}, FrameCoding::Rle8, kMicroseconds));
    QVERIFY(clip);
    QCOMPARE(clip->frames.size(), size_t(1));
}

void TestAnimation::nestedRecLists_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("plays");

    QTest::newRow("one level, as writers make them") << 1 << true;
    QTest::newRow("as deep as a clip may nest") << kMaxAviListDepth << true;
    QTest::newRow("one level deeper") << kMaxAviListDepth + 1 << false;
    QTest::newRow("100,000 levels") << 100000 << false;
}

void TestAnimation::nestedRecLists()
{
    QFETCH(int, depth);
    QFETCH(bool, plays);
    QTest::failOnWarning(QRegularExpression(".*"));

    // A frame before the lists, one inside the innermost and one after them.
    const QByteArray avi = onePixelClip(onePixelFrame(1) + inRecLists(onePixelFrame(2), depth) + onePixelFrame(3));
    const std::optional<AviClip> clip = finishedWithin(std::chrono::seconds(60), [&] { return readAviClip(avi); });
    QCOMPARE(clip.has_value(), plays);
    if (plays) {
        QCOMPARE(clip->frames.size(), size_t(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(clip->frames[size_t(i)].pixelIndex(0, 0), i + 1);
    }

    // The window's player turns it away as it does any clip it cannot play.
    Animation animation;
    animation.setAutoPlay(true);
    QCOMPARE(animation.open(writeFile(avi)), plays);
    QCOMPARE(animation.isPlaying(), plays);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1); // no message box
}

void TestAnimation::millionsOfTinyFramesStayWithinTheMemoryLimit()
{
    // 2,000,000 frames of one pixel each, their colours taking turns: 24 MB
    // of file whose frames, all kept, would hold some 500 MB.
    constexpr int kFrames = 2000000;
    const QByteArray first = onePixelFrame(1);
    const QByteArray second = onePixelFrame(2);
    QByteArray movie;
    movie.reserve(qsizetype(kFrames) * first.size());
    for (int i = 0; i < kFrames / 2; ++i)
        movie += first + second;
    const QByteArray avi = onePixelClip(movie);
    movie.clear();

    const std::optional<qint64> before = heapBytesInUse();
    const std::optional<AviClip> clip = finishedWithin(std::chrono::seconds(120), [&] { return readAviClip(avi); });
    const std::optional<qint64> after = heapBytesInUse();

    // The frames up to the limit are decoded, and are what the clip holds.
    QVERIFY(clip);
    QCOMPARE(qint64(clip->frames.size()), kMaxAviClipBytes / (4 + kAviFrameOverheadBytes));
    for (size_t i : {size_t(0), size_t(1), clip->frames.size() - 2, clip->frames.size() - 1})
        QCOMPARE(clip->frames[i].pixelIndex(0, 0), int(i % 2) + 1);
    if (!before)
        QSKIP("the C library does not tell how much memory is in use");
    QVERIFY2(*after - *before <= kMaxAviClipBytes,
             qPrintable(QString("the clip holds %1 bytes").arg(*after - *before)));
}

void TestAnimation::playsLoopsAndStops()
{
    const std::vector<QImage> frames = sourceFrames();
    Animation animation;
    animation.resize(301, 4);
    animation.setAutoPlay(true);
    QVERIFY(animation.open(writeFile(writeAvi(frames, FrameCoding::Rle8, kMicroseconds))));
    QVERIFY(animation.isPlaying());
    QCOMPARE(animation.frameCount(), 3);
    QCOMPARE(animation.frameInterval(), 50);
    QTRY_COMPARE(animation.currentFrame(), 2);
    QTRY_COMPARE(animation.currentFrame(), 0); // loops

    animation.stop();
    const int stoppedAt = animation.currentFrame();
    QTest::qWait(150);
    QCOMPARE(animation.currentFrame(), stoppedAt);

    // The clip is drawn at its own size; its background colour shows the window through.
    const QImage shown = animation.grab().toImage();
    const QImage &frame = frames[size_t(stoppedAt)];
    const QRgb background = frames.front().pixel(0, 0);
    const QRgb window = animation.palette().color(animation.backgroundRole()).rgb();
    for (QPoint p : {QPoint(0, 0), QPoint(150, 2), QPoint(300, 3)}) {
        const QRgb expected = frame.pixel(p) == background ? window : frame.pixel(p);
        QCOMPARE(shown.pixel(p), expected);
    }

    animation.close();
    QVERIFY(!animation.isOpen());
    QVERIFY(!animation.isPlaying());
}

void TestAnimation::clipBesideTheProgram()
{
    Animation animation;
    animation.setAutoPlay(true);
    QVERIFY(animation.open(QCoreApplication::applicationDirPath() + "/working.avi"));
    QVERIFY(animation.isPlaying());

    const std::optional<AviClip> clip = loadAviClip(QCoreApplication::applicationDirPath() + "/working.avi");
    QVERIFY(clip);
    QCOMPARE(clip->size, QSize(265, 33)); // the progress window's clip area
    // The paper moves: most frames differ from the one before.
    int changes = 0;
    for (size_t i = 1; i < clip->frames.size(); ++i)
        changes += clip->frames[i] != clip->frames[i - 1];
    QVERIFY(changes >= 10);
}

void TestAnimation::clipThatIsNoFileIsTurnedAway()
{
    // Opening a FIFO for reading waits for a writer, and a device may never
    // end: the progress window would freeze before the transfer starts.
    const QString fifo = dir_.filePath(QStringLiteral("fifo.avi"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), dir_.path()}) {
        QVERIFY2(!finishedWithin(std::chrono::seconds(30), [&] { return loadAviClip(path).has_value(); }),
                 qPrintable(path));
        Watchdog watchdog("opening a clip that is no file", std::chrono::seconds(30));
        Animation animation;
        QVERIFY(!animation.open(path));
        QVERIFY(!animation.isOpen());
    }
}

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
