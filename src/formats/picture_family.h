#pragma once

#include <QByteArrayView>

namespace pakuro {

// Which decoder a picture's first bytes call for, whatever its name says.
enum class PictureFamily {
    Heif,      // an ISO base media file of a HEIF or AVIF brand
    CameraRaw, // a camera RAW signature; TIFF-structured ones may also be
               // plain TIFF pictures, which the RAW decoder declines
    Other,     // left to Qt's image plug-ins
};

// head: the file's first kPictureHeadSize bytes, or all of a shorter file.
inline constexpr qsizetype kPictureHeadSize = 64;
PictureFamily detectPictureFamily(QByteArrayView head);

} // namespace pakuro
