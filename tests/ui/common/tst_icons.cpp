// The program icon as the windows use it and as the icon theme gets it:
// every size crisp, the small ones made of the drawings' own pixels, the
// large ones drawn from the scalable art.

#include "program_icon.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace pakuro;

namespace {

QImage art(const char *name)
{
    return QImage(QStringLiteral(PAKURO_DATA_DIR "/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
}

// picture enlarged factor times, pixel for pixel, with its top left corner at origin.
bool showsEnlarged(const QImage &shown, const QImage &picture, int factor, QPoint origin)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inside = x >= origin.x() && y >= origin.y();
            // Whole pixels of the picture: QPoint's own division would round.
            const QPoint source((x - origin.x()) / factor, (y - origin.y()) / factor);
            const bool covered = inside && picture.rect().contains(source);
            const QRgb expected = covered ? picture.pixel(source) : qRgba(0, 0, 0, 0);
            const QRgb got = shown.pixel(x, y);
            if (qAlpha(expected) == 0 ? qAlpha(got) != 0 : got != expected)
                return false;
        }
    }
    return true;
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void windowIconIsTheSixteenColourArt();
    void themeSizesAreWholeEnlargements_data();
    void themeSizesAreWholeEnlargements();
    void largeThemeSizesAreDrawnFromTheScalableArt();

private:
    QImage themeIcon(int size);

    QTemporaryDir made_;
    bool drawn_ = false;
};

void TestIcons::windowIconIsTheSixteenColourArt()
{
    const QIcon icon = programIcon();
    for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)})
        QVERIFY2(icon.availableSizes().contains(size), qPrintable(QString::number(size.width())));
    const QImage program = art("pakuro.xpm");
    QCOMPARE(program.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            colours.insert(program.pixel(x, y));
    }
    QVERIFY(colours.size() <= 16);
    QImage shown = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(showsEnlarged(shown, program, 1, {0, 0}));
    // Twice the density: the 32 × 32 art doubled, not blurred.
    shown = icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(64, 64));
    QVERIFY(showsEnlarged(shown, program, 2, {0, 0}));
}

void TestIcons::themeSizesAreWholeEnlargements_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("offset"); // of the drawing's corner; negative: an empty border cut off
    QTest::newRow("16") << 16 << "pakuro-16.xpm" << 1 << 0;
    QTest::newRow("22") << 22 << "pakuro-24.xpm" << 1 << -1;
    QTest::newRow("24") << 24 << "pakuro-24.xpm" << 1 << 0;
    QTest::newRow("32") << 32 << "pakuro.xpm" << 1 << 0;
}

// The sizes make_icons draws for the icon theme, drawn once for all.
QImage TestIcons::themeIcon(int size)
{
    if (!drawn_) {
        QProcess makeIcons;
        makeIcons.start(QStringLiteral(PAKURO_MAKE_ICONS), {made_.path(), QStringLiteral(PAKURO_DATA_DIR "/pakuro.svg"),
                                                            QStringLiteral(PAKURO_DATA_DIR "/pakuro-16.xpm"),
                                                            QStringLiteral(PAKURO_DATA_DIR "/pakuro-24.xpm"),
                                                            QStringLiteral(PAKURO_DATA_DIR "/pakuro.xpm")});
        drawn_ = makeIcons.waitForFinished(60000) && makeIcons.exitCode() == 0;
    }
    return QImage(made_.path() + QStringLiteral("/%1x%1/pakuro.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
}

void TestIcons::themeSizesAreWholeEnlargements()
{
    QFETCH(int, size);
    QFETCH(QString, drawing);
    QFETCH(int, factor);
    QFETCH(int, offset);
    const QImage shown = themeIcon(size);
    QVERIFY(drawn_);
    QCOMPARE(shown.size(), QSize(size, size));
    QVERIFY(showsEnlarged(shown, art(drawing.toLatin1().constData()), factor, {offset, offset}));
}

// From 48 pixels up the icon is drawn at its size, with smooth edges, not
// the small art's pixels grown into blocks.
void TestIcons::largeThemeSizesAreDrawnFromTheScalableArt()
{
    for (int size : {48, 64, 128, 256}) {
        const QImage shown = themeIcon(size);
        QVERIFY(drawn_);
        QCOMPARE(shown.size(), QSize(size, size));
        for (const char *drawing : {"pakuro-16.xpm", "pakuro-24.xpm", "pakuro.xpm"}) {
            const QImage small = art(drawing);
            for (int factor = 1; factor * small.width() <= size; ++factor) {
                const int offset = (size - factor * small.width()) / 2;
                QVERIFY2(!showsEnlarged(shown, small, factor, {offset, offset}), drawing);
            }
        }
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                colours.insert(shown.pixel(x, y));
        }
        QVERIFY2(colours.size() > 64, qPrintable(QString("%1 colours at %2").arg(colours.size()).arg(size)));
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
