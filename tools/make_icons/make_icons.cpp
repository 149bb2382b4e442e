// Draws the program icon at the sizes a desktop's icon theme wants, crisp:
// make_icons OUTPUT_FOLDER SCALABLE_ART PIXEL_ART... writes
// OUTPUT_FOLDER/<n>x<n>/pakuro.png for each size. The large sizes are
// rendered from the scalable art (an SVG). Each small size is one of the
// pieces of pixel art (drawn at 16, 24 and 32 pixels) enlarged a whole
// number of times, pixel for pixel, and centred; no size is blended from
// another. Pixel art larger than a size may lose an empty border to fit
// it, never a drawn pixel. Fails (status 1) when a piece of art cannot be
// read or an icon cannot be written.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Art {
    QImage image;
    QRect drawn; // the bounding box of its non-transparent pixels
};

struct Placement {
    const Art *art;
    int factor;
    int shownSize() const { return art->image.width() * factor; }
};

QRect drawnArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Where a piece of art scaled by factor lands when centred in size.
QPoint centredOrigin(const Placement &placement, int size)
{
    const int offset = (size - placement.shownSize()) / 2;
    return {offset, offset};
}

bool fits(const Placement &placement, int size)
{
    const QRect drawn(placement.art->drawn.topLeft() * placement.factor,
                      placement.art->drawn.size() * placement.factor);
    return QRect(QPoint(0, 0), QSize(size, size)).contains(drawn.translated(centredOrigin(placement, size)));
}

// The largest picture a whole-number enlargement of some art gives at
// size; of two equally large, the one from the more detailed art.
std::optional<Placement> bestPlacement(const std::vector<Art> &arts, int size)
{
    std::optional<Placement> best;
    for (const Art &art : arts) {
        for (int factor = std::max(1, size / art.image.width()); factor >= 1; --factor) {
            const Placement candidate{&art, factor};
            if (!fits(candidate, size))
                continue;
            if (!best || candidate.shownSize() > best->shownSize() ||
                (candidate.shownSize() == best->shownSize() && art.image.width() > best->art->image.width()))
                best = candidate;
            break;
        }
    }
    return best;
}

QImage drawAt(const Placement &placement, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const QImage enlarged = placement.art->image.scaled(placement.shownSize(), placement.shownSize(),
                                                        Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&icon);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(centredOrigin(placement, size), enlarged);
    return icon;
}

QImage rendered(QSvgRenderer &art, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    art.render(&painter);
    return icon;
}

bool save(const QImage &icon, const QString &output, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2").arg(output).arg(size);
    QDir().mkpath(folder);
    if (icon.save(folder + QStringLiteral("/pakuro.png")))
        return true;
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: make_icons OUTPUT_FOLDER SCALABLE_ART PIXEL_ART...\n", stderr);
        return 2;
    }
    QSvgRenderer scalable(QString::fromLocal8Bit(argv[2]));
    if (!scalable.isValid()) {
        std::fprintf(stderr, "make_icons: %s is no SVG picture\n", argv[2]);
        return 1;
    }
    std::vector<Art> arts;
    for (int i = 3; i < argc; ++i) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "make_icons: %s is no square picture\n", argv[i]);
            return 1;
        }
        arts.push_back({image, drawnArea(image)});
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // Up to 32 pixels each pixel of the art is placed by hand; above, the
    // enlarged pixels would show as blocks.
    for (int size : {16, 22, 24, 32}) {
        const std::optional<Placement> placement = bestPlacement(arts, size);
        if (!placement) {
            std::fprintf(stderr, "make_icons: no art fits %d × %d\n", size, size);
            return 1;
        }
        if (!save(drawAt(*placement, size), output, size))
            return 1;
    }
    for (int size : {48, 64, 128, 256}) {
        if (!save(rendered(scalable, size), output, size))
            return 1;
    }
    return 0;
}
