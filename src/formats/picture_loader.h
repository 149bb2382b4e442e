#pragma once

#include "picture_limits.h"

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace pakuro {

// Reads a picture for a preview stretched to frame (device pixels): decoded
// at that size where the format can scale while decoding (JPEG decodes at
// 1/2, 1/4 or 1/8 and scales the rest), turned as the file's orientation
// says, then stretched to exactly frame.
//
// The file's first bytes, not its name, choose the decoder:
// - camera RAW files (CR2, CR3, NEF, ARW, DNG, RAF, ORF, RW2, PEF, SRW and
//   the other formats LibRaw knows) show the largest preview the camera
//   embedded, turned by the RAW file's orientation; the RAW data is never
//   developed, and a RAW file without a preview gives no picture;
// - HEIF and AVIF files (phones) show their primary image, or a thumbnail
//   that covers frame;
// - everything else goes to Qt's image plug-ins: BMP, GIF, ICO, CUR, JPEG,
//   PNG, PBM/PGM/PPM, XBM, XPM, and where Qt's image-formats plug-ins are
//   installed TIFF, WebP, ICNS, MNG and TGA, and WBMP, which has no
//   signature, only under its own suffix. Windows metafiles are not read.
//
// Returns a null image when the file is missing, unreadable, not a picture
// in one of these formats, damaged or truncated, or too large (see
// picture_limits.h). Never throws.
QImage loadPicture(const QString &path, const QSize &frame);

// The same for a device open for reading, such as a file opened by a name
// that is no valid text. A random-access device (a file, a buffer) is read
// from its start, a sequential one from where it stands; RAW and HEIF
// files need random access. The device is left open, at an unspecified
// position.
QImage loadPicture(QIODevice &device, const QSize &frame);

} // namespace pakuro
