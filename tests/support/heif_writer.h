#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// Encodes picture as a HEIC file through libheif's HEVC encoder, marked
// with an EXIF-style orientation (1 to 8) that readers apply, and with
// thumbnail, when given, as its thumbnail. No value where this libheif has
// no HEVC encoder.
std::optional<QByteArray> encodeHeic(const QImage &picture, quint16 orientation = 1, const QImage &thumbnail = {});
