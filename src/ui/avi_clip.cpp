/*
 * Reads an AVI movie with 8-bit, 24-bit or RLE8 video into decoded frames and a frame interval.
 * readAviClip splits the RIFF data with readChunks and takes the first video stream's format from
 * the hdrl list. collectFrames then gathers that stream's frame chunks from the movi list, and
 * decodeFrames decodes them in order. Only the movie list may be cut short, and every rejection
 * below returns std::nullopt. loadAviClip reads a file of at most 64 MiB and passes it on.
 */
#include "avi_clip.h"

#include "bitmap_frames.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace pakuro {
namespace {

// Largest width and largest absolute height accepted from the bitmap header.
constexpr int kMaxSide = 4096;
// Cap on all decoded frames together, counted at 4 bytes a pixel; decoding stops at the frame that
// would pass it.
constexpr qint64 kMaxDecodedBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Used when neither the main header nor the stream header gives an interval.
constexpr int kDefaultIntervalMs = 100;
// intervalMs clamps any nonzero interval into this range.
constexpr int kMinIntervalMs = 10;
constexpr int kMaxIntervalMs = 10000;

// Packs four characters the way read32 reads them from the file, so fourcc("RIFF") equals read32
// of the bytes R, I, F, F.
constexpr quint32 fourcc(const char (&code)[5])
{
    return quint32(uchar(code[0])) | quint32(uchar(code[1])) << 8 | quint32(uchar(code[2])) << 16 |
           quint32(uchar(code[3])) << 24;
}

quint32 read32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

quint16 read16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}

struct Chunk {
    quint32 id = 0;
    QByteArrayView body;
    bool cut = false; // runs past the end of the data: body is what there is

    // A LIST chunk whose first four body bytes are the list type; the size check lets listBody
    // drop those bytes without reading past the body.
    bool isList(quint32 type) const { return id == fourcc("LIST") && body.size() >= 4 && read32(body, 0) == type; }
    QByteArrayView listBody() const { return body.sliced(4); }
};

enum class CutChunk { Drop, Keep };

// The chunks of data, in order. A chunk running past the end of the data
// (a truncated file) ends the list; it is left out unless asked for.
std::vector<Chunk> readChunks(QByteArrayView data, CutChunk cut = CutChunk::Drop)
{
    std::vector<Chunk> chunks;
    qsizetype at = 0;
    // Each chunk is an 8-byte header (id, then size), followed by size bytes and a pad byte when
    // size is odd.
    while (data.size() - at >= 8) {
        const quint32 size = read32(data, at + 4);
        const qsizetype available = data.size() - at - 8;
        // A size larger than what is left marks a truncated chunk; with Keep, its body is the
        // remainder and cut is set.
        if (size > quint64(available)) {
            if (cut == CutChunk::Keep)
                chunks.push_back({read32(data, at), data.sliced(at + 8), true});
            break;
        }
        chunks.push_back({read32(data, at), data.sliced(at + 8, size)});
        // Example: size 5 advances 8 + 5 + 1 = 14 bytes; a pad byte past the end leaves fewer than
        // 8 bytes and ends the loop.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return chunks;
}

const Chunk *find(const std::vector<Chunk> &chunks, quint32 id)
{
    const auto it = std::find_if(chunks.begin(), chunks.end(), [id](const Chunk &c) { return c.id == id; });
    return it == chunks.end() ? nullptr : &*it;
}

const Chunk *findList(const std::vector<Chunk> &chunks, quint32 type)
{
    const auto it = std::find_if(chunks.begin(), chunks.end(), [type](const Chunk &c) { return c.isList(type); });
    return it == chunks.end() ? nullptr : &*it;
}

// The video stream's format: what its BITMAPINFOHEADER and palette say.
struct VideoFormat {
    // Index of the stream among the strl lists, which names its frame chunks.
    int stream = 0;
    FrameCoding coding = FrameCoding::Raw8;
    QSize size;
    bool topDown = false;
    QList<QRgb> palette;
    int streamIntervalMs = 0;
};

// Only 8-bit uncompressed, 24-bit uncompressed and 8-bit RLE (compression 1) bitmaps are accepted.
std::optional<FrameCoding> codingOf(quint16 bitCount, quint32 compression)
{
    constexpr quint32 kUncompressed = 0;
    constexpr quint32 kRle8 = 1;
    if (compression == kUncompressed && bitCount == 8)
        return FrameCoding::Raw8;
    if (compression == kUncompressed && bitCount == 24)
        return FrameCoding::Raw24;
    if (compression == kRle8 && bitCount == 8)
        return FrameCoding::Rle8;
    return std::nullopt;
}

int intervalMs(quint64 microseconds)
{
    // Zero means no interval is given, so the caller tries the next source.
    if (microseconds == 0)
        return 0;
    // Rounds to the nearest millisecond, then clamps: 66667 microseconds gives 67 ms, and 3000
    // gives 3, raised to 10.
    return int(std::clamp<quint64>((microseconds + 500) / 1000, kMinIntervalMs, kMaxIntervalMs));
}

// strh: the rate of the stream in frames per dwScale seconds.
int streamIntervalMs(QByteArrayView header)
{
    if (header.size() < 28)
        return 0;
    const quint32 scale = read32(header, 20);
    const quint32 rate = read32(header, 24);
    // The interval is scale * 1000000 / rate microseconds, taken in 64 bits; for scale 1 and rate
    // 15 this is 66666, so 67 ms.
    return rate == 0 ? 0 : intervalMs(quint64(scale) * 1000000 / rate);
}

std::optional<VideoFormat> readBitmapFormat(QByteArrayView info)
{
    if (info.size() < 40)
        return std::nullopt;
    const quint32 headerSize = read32(info, 0);
    const auto width = qint32(read32(info, 4));
    const auto height = qint32(read32(info, 8));
    const std::optional<FrameCoding> coding = codingOf(read16(info, 14), read32(info, 16));
    // A negative height means rows stored top-down; a zero height, a non-positive width and sides
    // over kMaxSide are refused.
    if (headerSize < 40 || !coding || width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide ||
        height > kMaxSide)
        return std::nullopt;
    VideoFormat format;
    format.coding = *coding;
    format.size = QSize(width, std::abs(height));
    format.topDown = height < 0;
    if (format.topDown && format.coding == FrameCoding::Rle8)
        return std::nullopt;
    if (format.coding != FrameCoding::Raw24) {
        const quint32 used = read32(info, 32);
        // A used-colour count of 0 means a full 256-entry palette.
        const quint32 colours = used == 0 ? 256 : used;
        // The palette starts at headerSize and must lie wholly inside the strf body.
        if (colours > 256 || headerSize + quint64(colours) * 4 > quint64(info.size()))
            return std::nullopt;
        for (quint32 i = 0; i < colours; ++i) {
            const qsizetype at = headerSize + i * 4;
            format.palette.append(qRgb(uchar(info[at + 2]), uchar(info[at + 1]), uchar(info[at])));
        }
    }
    return format;
}

// The first video stream among the stream lists of the header list.
std::optional<VideoFormat> readVideoFormat(const std::vector<Chunk> &header)
{
    // Frame chunks name their stream with two digits.
    constexpr int kMaxStreams = 100;
    // Counts strl lists, so that stream matches the two-digit number in the frame chunk ids.
    int stream = 0;
    for (const Chunk &chunk : header) {
        if (!chunk.isList(fourcc("strl")))
            continue;
        if (stream == kMaxStreams)
            break;
        const std::vector<Chunk> parts = readChunks(chunk.listBody());
        const Chunk *streamHeader = find(parts, fourcc("strh"));
        const Chunk *streamFormat = find(parts, fourcc("strf"));
        if (streamHeader && streamFormat && streamHeader->body.size() >= 4 &&
            read32(streamHeader->body, 0) == fourcc("vids")) {
            std::optional<VideoFormat> format = readBitmapFormat(streamFormat->body);
            if (format) {
                format->stream = stream;
                format->streamIntervalMs = streamIntervalMs(streamHeader->body);
            }
            // The first video stream decides: an unsupported bitmap format ends the search rather
            // than trying later streams.
            return format;
        }
        ++stream;
    }
    return std::nullopt;
}

// The stored frames of one stream in the movie list, inside 'rec ' lists or not.
void collectFrames(QByteArrayView movie, int stream, std::vector<QByteArrayView> &frames)
{
    // Two decimal digits of the stream number: stream 0 gives "00", and stream 12 gives "12".
    const char tag[3] = {char('0' + stream / 10 % 10), char('0' + stream % 10), 0};
    for (const Chunk &chunk : readChunks(movie, CutChunk::Keep)) {
        if (chunk.isList(fourcc("rec "))) {
            collectFrames(chunk.listBody(), stream, frames);
            continue;
        }
        const char id[4] = {char(chunk.id), char(chunk.id >> 8), char(chunk.id >> 16), char(chunk.id >> 24)};
        // Accepts this stream's NNdb and NNdc chunks; a truncated frame is left out.
        if (!chunk.cut && id[0] == tag[0] && id[1] == tag[1] && id[2] == 'd' && (id[3] == 'b' || id[3] == 'c'))
            frames.push_back(chunk.body);
    }
}

std::vector<QImage> decodeFrames(const VideoFormat &format, const std::vector<QByteArrayView> &stored)
{
    std::vector<QImage> frames;
    // One canvas is reused, so each frame is decoded onto the picture left by the one before.
    QImage canvas = blankCanvas(format.coding, format.size, format.palette);
    // Counted as the 32-bit pixels a player paints from, whatever they are stored as.
    const qint64 frameBytes = qint64(format.size.width()) * format.size.height() * 4;
    qint64 decodedBytes = 0;
    for (QByteArrayView data : stored) {
        decodedBytes += frameBytes;
        // Example: a 320x240 frame counts 307200 bytes, so 218 frames fit under 64 MiB and the
        // 219th stops decoding; a failed decode also stops, keeping the frames before it.
        if (decodedBytes > kMaxDecodedBytes || !decodeFrame(format.coding, data, format.topDown, canvas))
            break;
        frames.push_back(canvas); // shares the pixels until the next frame is decoded
    }
    return frames;
}

} // namespace

std::optional<AviClip> readAviClip(QByteArrayView data)
{
    if (data.size() < 12 || read32(data, 0) != fourcc("RIFF") || read32(data, 8) != fourcc("AVI "))
        return std::nullopt;
    // A truncated file still says its full size: read what is there.
    const qsizetype riffSize = qsizetype(std::min<quint64>(read32(data, 4), quint64(data.size() - 8)));
    // riffSize includes the four form-type bytes, so anything below four leaves no chunks to read.
    if (riffSize < 4)
        return std::nullopt;
    // The movie list is the one part a cut-off file may lose the end of.
    const std::vector<Chunk> top = readChunks(data.sliced(12, riffSize - 4), CutChunk::Keep);
    const Chunk *headerList = findList(top, fourcc("hdrl"));
    if (!headerList || headerList->cut)
        return std::nullopt;
    const std::vector<Chunk> header = readChunks(headerList->listBody());
    const Chunk *mainHeader = find(header, fourcc("avih"));
    const std::optional<VideoFormat> format = readVideoFormat(header);
    if (!mainHeader || mainHeader->body.size() < 4 || !format)
        return std::nullopt;

    std::vector<QByteArrayView> stored;
    // Without a movi list no frames are collected, and the clip is then refused below.
    if (const Chunk *movieList = findList(top, fourcc("movi")))
        collectFrames(movieList->listBody(), format->stream, stored);

    AviClip clip;
    clip.size = format->size;
    clip.frames = decodeFrames(*format, stored);
    if (clip.frames.empty())
        return std::nullopt;
    // The interval comes from avih's microseconds per frame, else from the stream header, else
    // from the 100 ms default.
    clip.frameIntervalMs = intervalMs(read32(mainHeader->body, 0));
    if (clip.frameIntervalMs == 0)
        clip.frameIntervalMs = format->streamIntervalMs;
    if (clip.frameIntervalMs == 0)
        clip.frameIntervalMs = kDefaultIntervalMs;
    return clip;
}

std::optional<AviClip> loadAviClip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    // Reading one byte past the limit catches contents longer than size() reported.
    const QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes)
        return std::nullopt;
    return readAviClip(data);
}

} // namespace pakuro
