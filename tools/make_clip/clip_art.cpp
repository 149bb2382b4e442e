#include "clip_art.h"

#include <QPainter>

namespace pakuro {
namespace {

constexpr int kWidth = 265;
constexpr int kHeight = 33;
constexpr int kFlightFrames = 18;
constexpr int kRestFrames = 4;

const QColor kBackground(212, 208, 200);
const QColor kFolderBack(214, 170, 64);
const QColor kFolderFront(246, 204, 96);
const QColor kFolderEdge(140, 100, 30);
const QColor kPaper(255, 255, 255);
const QColor kPaperEdge(90, 90, 90);
const QColor kWriting(150, 160, 190);

const QList<QRgb> &palette()
{
    static const QList<QRgb> colours{kBackground.rgb(), kFolderBack.rgb(), kFolderFront.rgb(), kFolderEdge.rgb(),
                                     kPaper.rgb(),      kPaperEdge.rgb(),  kWriting.rgb()};
    return colours;
}

// The back of an open folder with its tab, standing at left.
void drawFolderBack(QPainter &painter, int left)
{
    painter.setPen(kFolderEdge);
    painter.setBrush(kFolderBack);
    painter.drawPolygon(
        QPolygon({{left, 10}, {left + 12, 10}, {left + 15, 13}, {left + 34, 13}, {left + 34, 30}, {left, 30}}));
}

// The front flap, in front of a paper inside the folder.
void drawFolderFront(QPainter &painter, int left)
{
    painter.setPen(kFolderEdge);
    painter.setBrush(kFolderFront);
    painter.drawPolygon(QPolygon({{left + 3, 18}, {left + 37, 18}, {left + 34, 30}, {left, 30}}));
}

// A sheet with a few written lines, its centre at centre, tilted by angle degrees.
void drawPaper(QPainter &painter, QPointF centre, qreal angle)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(kPaperEdge);
    painter.setBrush(kPaper);
    painter.drawRect(-6, -8, 12, 16);
    painter.setPen(kWriting);
    for (int y = -5; y <= 4; y += 3)
        painter.drawLine(-3, y, 3, y);
    painter.restore();
}

// Where the paper is at progress t of its flight (0 in the left folder,
// 1 in the right one) and how it tilts: up and over in an arc.
void drawFlight(QPainter &painter, qreal t)
{
    const qreal startX = 23;
    const qreal endX = 241;
    const qreal x = startX + (endX - startX) * t;
    const qreal y = 20 - 44 * t * (1 - t);
    const qreal tilt = -35 * (1 - 2 * t);
    drawPaper(painter, QPointF(x, y), tilt);
}

QImage drawFrame(qreal t, bool flying)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(kBackground);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false); // only palette colours
    drawFolderBack(painter, 6);
    drawFolderBack(painter, kWidth - 6 - 37);
    if (flying)
        drawFlight(painter, t);
    drawFolderFront(painter, 6);
    drawFolderFront(painter, kWidth - 6 - 37);
    painter.end();
    return picture.convertToFormat(QImage::Format_Indexed8, palette(), Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace

std::vector<QImage> drawWorkingClip()
{
    std::vector<QImage> frames;
    for (int i = 0; i < kFlightFrames; ++i)
        frames.push_back(drawFrame(qreal(i) / (kFlightFrames - 1), true));
    for (int i = 0; i < kRestFrames; ++i)
        frames.push_back(drawFrame(1, false));
    return frames;
}

} // namespace pakuro
