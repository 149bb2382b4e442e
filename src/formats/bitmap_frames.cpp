/*
 * Decodes one stored animation frame onto a canvas that is kept from frame to frame. blankCanvas
 * makes the starting picture: indexed 8-bit for Raw8 and RLE8, RGB32 for Raw24. decodeFrame then
 * sends each frame's bytes either to decodeRaw, which copies whole padded rows, or to Rle8Painter,
 * which walks the run-length codes with a pen position. The decoders write into the canvas's own
 * pixel format, so the same coding must be given to blankCanvas and to every decodeFrame call.
 */
#include "bitmap_frames.h"

#include <algorithm>

namespace pakuro {
namespace {

// Stored rows are padded to a multiple of four bytes.
qsizetype rowStride(int width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit words, then turns words into bytes: width 5 at 24
    // bits is 120 bits, (120 + 31) / 32 = 4 words, 16 bytes.
    return (qsizetype(width) * bitsPerPixel + 31) / 32 * 4;
}

uchar *canvasRow(QImage &canvas, int storedRow, bool topDown)
{
    return canvas.scanLine(topDown ? storedRow : canvas.height() - 1 - storedRow);
}

bool decodeRaw(QByteArrayView data, bool topDown, int bitsPerPixel, QImage &canvas)
{
    const int width = canvas.width();
    const qsizetype stride = rowStride(width, bitsPerPixel);
    // Checked once before any row is written, so no row reads past data and a short frame leaves
    // the canvas as it was.
    if (data.size() < stride * canvas.height())
        return false;
    for (int row = 0; row < canvas.height(); ++row) {
        const auto *in = reinterpret_cast<const uchar *>(data.data()) + row * stride;
        uchar *out = canvasRow(canvas, row, topDown);
        if (bitsPerPixel == 8) {
            std::copy(in, in + width, out);
            continue;
        }
        // An RGB32 scan line holds one QRgb per pixel, and the stored bytes come as blue, green,
        // red, so they are reversed.
        auto *pixels = reinterpret_cast<QRgb *>(out);
        for (int x = 0; x < width; ++x, in += 3)
            pixels[x] = qRgb(in[2], in[1], in[0]);
    }
    return true;
}

// Applies RLE8 codes: (n, c) paints n pixels of index c; (0, 0) ends the
// row, (0, 1) the frame, (0, 2, dx, dy) moves the pen, (0, n >= 3) is
// followed by n literal indexes padded to an even count.
class Rle8Painter {
public:
    Rle8Painter(QByteArrayView data, QImage &canvas) : data_(data), canvas_(canvas) {}

    void run()
    {
        // Stops when fewer than two bytes remain or the pen has passed the top row; row_ counts
        // stored rows from the bottom, because put passes topDown false.
        while (has(2) && row_ < canvas_.height()) {
            const uchar count = next();
            const uchar code = next();
            if (count > 0) {
                for (int i = 0; i < count; ++i)
                    put(code);
            } else if (code == 0) {
                x_ = 0;
                ++row_;
            } else if (code == 1) {
                return;
            } else if (code == 2) {
                if (!has(2))
                    return;
                // Both offsets are unsigned bytes, so the pen only moves right and onward in
                // stored order. x is clamped at the width, while row_ may pass the height and end
                // the loop.
                moveRight(next());
                row_ += next();
            } else {
                for (int i = 0; i < code && has(1); ++i)
                    put(next());
                // An odd literal count is followed by one pad byte, skipped so that the next code
                // starts on an even offset: 3 literals take 4 bytes.
                if ((code & 1) && has(1))
                    next();
            }
        }
    }

private:
    bool has(qsizetype n) const { return at_ + n <= data_.size(); }
    uchar next() { return uchar(data_[at_++]); }
    void moveRight(int n) { x_ = std::min(x_ + n, canvas_.width()); }

    void put(uchar index)
    {
        // A pixel past the right edge is dropped, while the pen still moves, clamped at the width.
        if (x_ < canvas_.width() && row_ < canvas_.height())
            canvasRow(canvas_, row_, false)[x_] = index;
        moveRight(1);
    }

    QByteArrayView data_;
    QImage &canvas_;
    qsizetype at_ = 0;
    int x_ = 0;
    int row_ = 0;
};

} // namespace

QImage blankCanvas(FrameCoding coding, QSize size, const QList<QRgb> &palette)
{
    if (coding == FrameCoding::Raw24) {
        QImage canvas(size, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        return canvas;
    }
    QImage canvas(size, QImage::Format_Indexed8);
    // Entries past 256 are dropped, since an 8-bit index cannot reach them.
    QList<QRgb> colours = palette.mid(0, 256);
    colours.resize(256, qRgb(0, 0, 0));
    canvas.setColorTable(colours);
    canvas.fill(0);
    return canvas;
}

bool decodeFrame(FrameCoding coding, QByteArrayView data, bool topDown, QImage &canvas)
{
    if (data.isEmpty())
        return true;
    switch (coding) {
    case FrameCoding::Raw8: return decodeRaw(data, topDown, 8, canvas);
    case FrameCoding::Raw24: return decodeRaw(data, topDown, 24, canvas);
    case FrameCoding::Rle8: Rle8Painter(data, canvas).run(); return true;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

} // namespace pakuro
