#pragma once

#include <QByteArrayView>

#include <optional>

namespace pakuro {

// How much of a JPEG file is read to find its frame and first scan headers:
// what comes before them is metadata (EXIF, colour profiles), which a
// segment holds at most 64 KiB of.
inline constexpr qsizetype kJpegHeadSize = 1024 * 1024;

// The memory the JPEG decoder needs for the whole picture beyond the rows
// it delivers, from the file's first bytes (head: up to kJpegHeadSize).
// A progressive file, or one whose first scan does not hold every colour
// component (a multi-scan file), is decoded into DCT coefficients of the
// whole picture first: two bytes per sample of each component at its own
// resolution, however small the picture is then delivered. A sequential
// single-scan file needs nothing of that kind: 0.
//
// Empty when head holds no frame header at all (not a JPEG, cut short, or
// metadata past kJpegHeadSize): what the decoder would need is unknown.
std::optional<qint64> jpegWholePictureBytes(QByteArrayView head);

} // namespace pakuro
