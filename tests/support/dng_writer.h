#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Writes small but well-formed DNG files for the preview tests and
// benchmarks: an uncompressed 16-bit Bayer mosaic in the main image and,
// when given, a JPEG or uncompressed preview in a sub-image, as cameras and converters
// write them.
struct DngContent {
    QSize rawSize;           // the mosaic; even width and height
    QByteArray previewJpeg;  // empty: no JPEG preview
    QSize previewSize;       // the size the JPEG declares
    QImage previewBitmap;    // without a JPEG: an uncompressed RGB preview, or none
    quint16 orientation = 1; // the TIFF orientation tag, 1 to 8
};

QByteArray makeDng(const DngContent &content);
