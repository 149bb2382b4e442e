#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>

namespace pakuro {

// How the frames of a clip are stored: uncompressed rows of palette
// indexes or of blue-green-red triples, or run-length coded palette
// indexes (RLE8), the forms a Windows animation control plays.
enum class FrameCoding { Raw8, Raw24, Rle8 };

// The picture a clip's frames are decoded onto: the clip's size, palette
// indexes (the palette padded to 256 entries with black, so that any index
// a frame holds has a colour) or RGB32 for Raw24; filled with index 0 or
// black, what a clip starting with a partial frame shows elsewhere.
QImage blankCanvas(FrameCoding coding, QSize size, const QList<QRgb> &palette);

// Decodes one stored frame onto canvas, which holds the frame before it.
// An RLE8 frame changes only the pixels it codes and an empty frame none at
// all (a repeated frame); uncompressed frames replace every pixel. Rows are
// stored from the bottom up, or from the top down when topDown is set
// (uncompressed frames only).
//
// Returns false, canvas untouched, when an uncompressed frame is shorter
// than its rows. RLE8 data is applied as far as it goes: codes past its
// end are missing, pixels beyond the frame's edges are dropped.
bool decodeFrame(FrameCoding coding, QByteArrayView data, bool topDown, QImage &canvas);

} // namespace pakuro
