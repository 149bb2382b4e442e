#pragma once

#include "bitmap_frames.h"

#include <QByteArray>
#include <QImage>

#include <vector>

namespace pakuro {

// Writes frames as a silent AVI file with one video stream, each frame
// shown for microsecondsPerFrame. All frames have the size of the first.
// Raw8 and Rle8 take Format_Indexed8 frames and store the first frame's
// palette; Raw24 takes any format. The first RLE8 frame is complete, each
// later one codes only the pixels that differ from the frame before.
QByteArray writeAvi(const std::vector<QImage> &frames, FrameCoding coding, quint32 microsecondsPerFrame);

// One RLE8 coded frame of a Format_Indexed8 image, rows from the bottom
// up. With previous (same size), pixels equal to it are passed over with
// pen moves instead of being coded.
QByteArray encodeRle8(const QImage &frame, const QImage *previous = nullptr);

} // namespace pakuro
