#pragma once

// Pictures for the preview tests, made on the spot.

#include "tst_form1_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

// A JPEG of picture carrying an EXIF orientation tag (1 to 8).
inline QByteArray jpegWithOrientation(const QImage &picture, quint16 orientation)
{
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    exif += QByteArray("\0\x01", 2);                   // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, SHORT, 1 value
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0\0\0\0\0", 6); // padding, no next IFD
    QByteArray segment("\xff\xe1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    segment += exif;
    QByteArray jpeg = encoded(picture, "JPG");
    return jpeg.insert(2, segment); // right after the start-of-image marker
}

// A JPEG whose frame header declares width × height; nothing else of it is sound.
inline QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = encoded(twoColourPicture(16, 16), "JPG");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}

// A progressive JPEG of picture.
inline QByteArray progressiveJpeg(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture))
        qFatal("cannot write a progressive JPEG");
    return buffer.data();
}

// A progressive JPEG whose frame header declares width × height.
inline QByteArray progressiveJpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = progressiveJpeg(twoColourPicture(16, 16));
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc2", 2));
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}
