/*
 * Builds a whole AVI file in memory. storedFrames first codes each frame, either as RLE8 against
 * the frame before or as bottom-up raw rows. writeAvi then lays out the RIFF tree: a header list
 * with the main header, one stream header and its bitmap format, a movi list of frame chunks, and
 * an idx1 index whose offsets count from the movi list's type code. RiffBuilder keeps a stack of
 * open chunk starts, so opens and closes must pair in nesting order; close writes the size and
 * pads odd chunks. Both headers are given the largest stored frame size.
 */
#include "avi_writer.h"

#include <QtEndian>

namespace pakuro {
namespace {

// kHasIndex goes in the main header's flags because an idx1 chunk always follows; kKeyFrame marks
// index entries.
constexpr quint32 kHasIndex = 0x10;
constexpr quint32 kKeyFrame = 0x10;

// Builds a RIFF file: chunks are opened, filled and closed, their sizes
// written when they close.
class RiffBuilder {
public:
    void put32(quint32 value) { append(qToLittleEndian(value)); }
    void put16(quint16 value) { append(qToLittleEndian(value)); }
    void putCode(const char (&code)[5]) { bytes_.append(code, 4); }
    void putBytes(const QByteArray &data) { bytes_.append(data); }

    // Writes the id and a zero size, and remembers where that size sits so close can write the
    // real one.
    void open(const char (&id)[5])
    {
        putCode(id);
        starts_.push_back(bytes_.size());
        put32(0);
    }
    void openList(const char (&id)[5], const char (&type)[5])
    {
        open(id);
        putCode(type);
    }
    void close()
    {
        const qsizetype start = starts_.back();
        starts_.pop_back();
        // The size counts only the bytes after the size field, so a chunk with 5 data bytes
        // records 5; the pad byte added below is not counted.
        const auto size = quint32(bytes_.size() - start - 4);
        qToLittleEndian(size, bytes_.data() + start);
        if (size & 1)
            bytes_.append(char(0));
    }
    qsizetype size() const { return bytes_.size(); }
    // Moves the bytes out, leaving the builder empty.
    QByteArray take() { return std::move(bytes_); }

private:
    // Copies the value's bytes as they lie in memory, so callers convert to little endian first.
    template<typename T> void append(T value) { bytes_.append(reinterpret_cast<const char *>(&value), sizeof value); }

    QByteArray bytes_;
    std::vector<qsizetype> starts_;
};

int bitsPerPixel(FrameCoding coding)
{
    return coding == FrameCoding::Raw24 ? 24 : 8;
}

QByteArray rawRows(const QImage &frame, FrameCoding coding)
{
    const int bits = bitsPerPixel(coding);
    // Rows are padded to a multiple of 4 bytes: 265 pixels at 24 bits gives (6360+31)/32*4 = 796
    // bytes (795 plus one pad byte); at 8 bits, 268.
    const int stride = (frame.width() * bits + 31) / 32 * 4;
    // 8-bit frames are read as palette indices straight from their scan lines; others are
    // converted so each pixel reads as one QRgb.
    const QImage source = bits == 8 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    QByteArray rows(qsizetype(stride) * frame.height(), char(0));
    for (int row = 0; row < frame.height(); ++row) {
        // Rows are written bottom-up, so output row 0 is the image's last row.
        const uchar *in = source.constScanLine(frame.height() - 1 - row);
        char *out = rows.data() + qsizetype(row) * stride;
        for (int x = 0; x < frame.width(); ++x) {
            if (bits == 8) {
                out[x] = char(in[x]);
                continue;
            }
            const QRgb pixel = reinterpret_cast<const QRgb *>(in)[x];
            out[3 * x] = char(qBlue(pixel));
            out[3 * x + 1] = char(qGreen(pixel));
            out[3 * x + 2] = char(qRed(pixel));
        }
    }
    return rows;
}

std::vector<QByteArray> storedFrames(const std::vector<QImage> &frames, FrameCoding coding)
{
    std::vector<QByteArray> stored;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (coding == FrameCoding::Rle8)
            stored.push_back(encodeRle8(frames[i], i == 0 ? nullptr : &frames[i - 1]));
        else
            stored.push_back(rawRows(frames[i], coding));
    }
    return stored;
}

void writeMainHeader(RiffBuilder &riff, QSize size, quint32 frameCount, quint32 microsecondsPerFrame,
                     quint32 largestFrame)
{
    riff.open("avih");
    for (quint32 value : {microsecondsPerFrame, 0u, 0u, kHasIndex, frameCount, 0u, 1u, largestFrame,
                          quint32(size.width()), quint32(size.height()), 0u, 0u, 0u, 0u})
        riff.put32(value);
    riff.close();
}

void writeStreamHeader(RiffBuilder &riff, QSize size, FrameCoding coding, quint32 frameCount,
                       quint32 microsecondsPerFrame, quint32 largestFrame)
{
    riff.open("strh");
    riff.putCode("vids");
    if (coding == FrameCoding::Rle8)
        riff.putCode("mrle"); // the codec Windows names for RLE8
    else
        riff.put32(0); // uncompressed: no codec
    // The frame rate is rate/scale = 1000000/microsecondsPerFrame, so 70000 µs gives about 14.3
    // frames per second; frameCount is the stream length.
    for (quint32 value : {0u, 0u, 0u, microsecondsPerFrame, 1000000u, 0u, frameCount, largestFrame, 0xffffffffu, 0u})
        riff.put32(value);
    for (int value : {0, 0, size.width(), size.height()})
        riff.put16(quint16(value));
    riff.close();
}

// Writes a 40-byte bitmap header, then for paletted codings one blue, green, red, zero entry per
// colour; the compression field is 1 only for RLE8.
void writeBitmapFormat(RiffBuilder &riff, QSize size, FrameCoding coding, const QList<QRgb> &palette)
{
    riff.open("strf");
    const bool paletted = coding != FrameCoding::Raw24;
    for (quint32 value : {40u, quint32(size.width()), quint32(size.height())})
        riff.put32(value);
    riff.put16(1);
    riff.put16(quint16(bitsPerPixel(coding)));
    // The colour count is the palette's own size; Raw24 declares none.
    const quint32 colours = paletted ? quint32(palette.size()) : 0u;
    for (quint32 value : {coding == FrameCoding::Rle8 ? 1u : 0u, 0u, 0u, 0u, colours, 0u})
        riff.put32(value);
    if (paletted) {
        for (QRgb colour : palette) {
            for (int part : {qBlue(colour), qGreen(colour), qRed(colour), 0})
                riff.putBytes(QByteArray(1, char(part)));
        }
    }
    riff.close();
}

} // namespace

QByteArray writeAvi(const std::vector<QImage> &frames, FrameCoding coding, quint32 microsecondsPerFrame)
{
    // frames must not be empty, and every frame is assumed to share the first one's size.
    const QSize size = frames.front().size();
    const std::vector<QByteArray> stored = storedFrames(frames, coding);
    quint32 largest = 0;
    for (const QByteArray &data : stored)
        largest = std::max(largest, quint32(data.size()));
    const auto count = quint32(stored.size());

    RiffBuilder riff;
    riff.openList("RIFF", "AVI ");
    riff.openList("LIST", "hdrl");
    writeMainHeader(riff, size, count, microsecondsPerFrame, largest);
    riff.openList("LIST", "strl");
    writeStreamHeader(riff, size, coding, count, microsecondsPerFrame, largest);
    // Only the first frame's colour table is written, so every paletted frame must use the same
    // palette.
    writeBitmapFormat(riff, size, coding, frames.front().colorTable());
    riff.close();
    riff.close();

    // Compressed frames are tagged 00dc, uncompressed ones 00db.
    const char(&frameId)[5] = coding == FrameCoding::Rle8 ? "00dc" : "00db";
    riff.openList("LIST", "movi");
    // movieStart points at the "movi" type code just written, so the first frame's offset comes
    // out as 4.
    const qsizetype movieStart = riff.size() - 4;
    std::vector<quint32> offsets;
    for (const QByteArray &data : stored) {
        offsets.push_back(quint32(riff.size() - movieStart));
        riff.open(frameId);
        riff.putBytes(data);
        riff.close();
    }
    riff.close();

    riff.open("idx1");
    for (size_t i = 0; i < stored.size(); ++i) {
        riff.putCode(frameId);
        // Raw frames are each complete, so all are key frames; with RLE8 only the first is.
        riff.put32(i == 0 || coding != FrameCoding::Rle8 ? kKeyFrame : 0);
        riff.put32(offsets[i]);
        // The index records the unpadded data size.
        riff.put32(quint32(stored[i].size()));
    }
    riff.close();
    // Closes the outer RIFF chunk, the last open start.
    riff.close();
    return riff.take();
}

} // namespace pakuro
