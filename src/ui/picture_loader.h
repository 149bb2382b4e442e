#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace pakuro {

// A picture declaring more pixels than this is refused before decoding
// starts: the largest camera pictures have about 150 million, and a
// decoder's working memory grows with the declared size, whatever size it
// is asked to deliver.
inline constexpr qint64 kMaxPicturePixels = 160'000'000;
// No single image buffer a decoder allocates may exceed this. It is Qt's
// allocation limit, which holds for the whole program.
inline constexpr int kPictureAllocationLimitMb = 256;

// Reads the picture at path for a preview stretched to frame (device
// pixels): decoded at that size where the format can scale while decoding
// (JPEG decodes at 1/2, 1/4 or 1/8 and scales the rest), turned as its
// EXIF orientation says, then stretched to exactly frame.
// Returns a null image when the file is missing, unreadable, not a picture
// in a format Qt reads here (BMP, ICO, CUR, GIF, JPEG, PNG, PBM/PGM/PPM,
// XBM, XPM; not Windows metafiles), damaged, or too large (see the limits
// above). Never throws.
QImage loadPicture(const QString &path, const QSize &frame);

} // namespace pakuro
