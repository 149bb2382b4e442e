#pragma once

#include <QtGlobal>

class QIODevice;

namespace pakuro {

// The largest picture, in pixels, that the HEVC decoder set-ups of the HEIF
// file on device (open, seekable) declare in their sequence parameter sets;
// 0 when none can be read. A HEIF file states its picture's size twice, in
// its item properties and inside the coded stream, and the decoder
// allocates what the coded stream says: a small file that declares a small
// picture may code a huge one.
qint64 largestHevcPicturePixels(QIODevice &device);

} // namespace pakuro
