#pragma once

#include <QImage>
#include <QtMath>

// Fine stripes, rings and a light grain, so the picture holds detail
// everywhere as a photograph does and the file is of the size a camera
// writes (about 9 MB for 24 million pixels).
inline QImage detailedPicture(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    const double cx = size.width() / 2.0, cy = size.height() / 2.0;
    quint32 grain = 12345;
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = int(grain >> 28) - 8;
            const double rings = qSin(qSqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 9.0);
            const int r = int(128 + 90 * qSin(x / 7.0) * qCos(y / 11.0)) + noise;
            const int g = int(128 + 100 * rings) + noise;
            const int b = int(128 + 80 * qSin((x + y) / 5.0)) + noise;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return picture;
}
