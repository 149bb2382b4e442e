#include "avi_clip.h"

#include "bitmap_frames.h"
#include "program_error.h"
#include "whole_file.h"

#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

namespace pakuro {
namespace {

constexpr int kMaxSide = 4096;
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kDefaultIntervalMs = 100;
constexpr int kMinIntervalMs = 10;
constexpr int kMaxIntervalMs = 10000;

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

    bool isList(quint32 type) const { return id == fourcc("LIST") && body.size() >= 4 && read32(body, 0) == type; }
    QByteArrayView listBody() const { return body.sliced(4); }
};

// Steps through the chunks of data in order, one at a time, so that a
// file of millions of chunks takes no memory beyond the file itself. A
// chunk running past the end of the data (a truncated file) is the last
// one; it is handed out only when asked for.
class ChunkCursor {
public:
    enum class CutChunk { Drop, Keep };

    explicit ChunkCursor(QByteArrayView data, CutChunk cut = CutChunk::Drop) : rest_(data), cut_(cut) {}

    std::optional<Chunk> next()
    {
        if (rest_.size() < 8)
            return std::nullopt;
        const quint32 id = read32(rest_, 0);
        const quint32 size = read32(rest_, 4);
        const QByteArrayView after = rest_.sliced(8);
        if (size > quint64(after.size())) {
            rest_ = {};
            if (cut_ == CutChunk::Drop)
                return std::nullopt;
            return Chunk{id, after, true};
        }
        // Bodies of odd size are padded to an even one.
        rest_ = after.sliced(std::min<qsizetype>(qsizetype(size) + (size & 1), after.size()));
        return Chunk{id, after.first(size)};
    }

private:
    QByteArrayView rest_;
    CutChunk cut_;
};

template<typename Matches> std::optional<Chunk> findChunk(QByteArrayView data, Matches matches)
{
    ChunkCursor cursor(data, ChunkCursor::CutChunk::Keep);
    while (const std::optional<Chunk> chunk = cursor.next()) {
        if (matches(*chunk))
            return chunk;
    }
    return std::nullopt;
}

// The first complete chunk with that id.
std::optional<Chunk> find(QByteArrayView data, quint32 id)
{
    return findChunk(data, [id](const Chunk &c) { return c.id == id && !c.cut; });
}

// The first list of that type; it may be the cut one at the end.
std::optional<Chunk> findList(QByteArrayView data, quint32 type)
{
    return findChunk(data, [type](const Chunk &c) { return c.isList(type); });
}

// The video stream's format: what its BITMAPINFOHEADER and palette say.
struct VideoFormat {
    int stream = 0;
    FrameCoding coding = FrameCoding::Raw8;
    QSize size;
    bool topDown = false;
    QList<QRgb> palette;
    int streamIntervalMs = 0;
};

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
    if (microseconds == 0)
        return 0;
    return int(std::clamp<quint64>((microseconds + 500) / 1000, kMinIntervalMs, kMaxIntervalMs));
}

// strh: the rate of the stream in frames per dwScale seconds.
int streamIntervalMs(QByteArrayView header)
{
    if (header.size() < 28)
        return 0;
    const quint32 scale = read32(header, 20);
    const quint32 rate = read32(header, 24);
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
        const quint32 colours = used == 0 ? 256 : used;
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
std::optional<VideoFormat> readVideoFormat(QByteArrayView header)
{
    // Frame chunks name their stream with two digits.
    constexpr int kMaxStreams = 100;
    int stream = 0;
    ChunkCursor chunks(header);
    while (const std::optional<Chunk> chunk = chunks.next()) {
        if (!chunk->isList(fourcc("strl")))
            continue;
        if (stream == kMaxStreams)
            break;
        const std::optional<Chunk> streamHeader = find(chunk->listBody(), fourcc("strh"));
        const std::optional<Chunk> streamFormat = find(chunk->listBody(), fourcc("strf"));
        if (streamHeader && streamFormat && streamHeader->body.size() >= 4 &&
            read32(streamHeader->body, 0) == fourcc("vids")) {
            std::optional<VideoFormat> format = readBitmapFormat(streamFormat->body);
            if (format) {
                format->stream = stream;
                format->streamIntervalMs = streamIntervalMs(streamHeader->body);
            }
            return format;
        }
        ++stream;
    }
    return std::nullopt;
}

bool isFrameOf(int stream, const Chunk &chunk)
{
    const char id[4] = {char(chunk.id), char(chunk.id >> 8), char(chunk.id >> 16), char(chunk.id >> 24)};
    return !chunk.cut && id[0] == char('0' + stream / 10 % 10) && id[1] == char('0' + stream % 10) && id[2] == 'd' &&
           (id[3] == 'b' || id[3] == 'c');
}

enum class Walk { Done, TooDeep };

// Hands the stored frames of one stream in the movie list, inside 'rec '
// lists or not, to take in order, until take returns false. The lists are
// walked with a stack of their own, not by recursion, so that nesting
// costs no program stack; it ends with TooDeep at a list nested deeper
// than kMaxAviListDepth.
template<typename Take> Walk forEachStoredFrame(QByteArrayView movie, int stream, Take take)
{
    // The lists being walked, the innermost last, each at the chunk it has reached.
    std::vector<ChunkCursor> lists{ChunkCursor(movie, ChunkCursor::CutChunk::Keep)};
    while (!lists.empty()) {
        const std::optional<Chunk> chunk = lists.back().next();
        if (!chunk) {
            lists.pop_back();
        } else if (chunk->isList(fourcc("rec "))) {
            if (lists.size() > size_t(kMaxAviListDepth))
                return Walk::TooDeep;
            lists.emplace_back(chunk->listBody(), ChunkCursor::CutChunk::Keep);
        } else if (isFrameOf(stream, *chunk) && !take(chunk->body)) {
            break;
        }
    }
    return Walk::Done;
}

// What a decoded frame holds on to once painted: its 32-bit pixels (the
// largest form it takes, whatever it is stored as) and a fixed part.
qint64 frameMemoryBytes(QSize size)
{
    return qint64(size.width()) * size.height() * 4 + kAviFrameOverheadBytes;
}

// Decodes the stored frames in order, up to the first that cannot be
// decoded or that would take the clip past kMaxAviClipBytes.
std::optional<std::vector<QImage>> decodeFrames(const VideoFormat &format, QByteArrayView movie)
{
    std::vector<QImage> frames;
    QImage canvas = blankCanvas(format.coding, format.size, format.palette);
    const qint64 frameBytes = frameMemoryBytes(format.size);
    qint64 clipBytes = 0;
    const Walk walk = forEachStoredFrame(movie, format.stream, [&](QByteArrayView data) {
        if (clipBytes + frameBytes > kMaxAviClipBytes || !decodeFrame(format.coding, data, format.topDown, canvas))
            return false;
        clipBytes += frameBytes;
        frames.push_back(canvas); // shares the pixels until the next frame is decoded
        return true;
    });
    if (walk == Walk::TooDeep)
        return std::nullopt;
    return frames;
}

} // namespace

std::optional<AviClip> readAviClip(QByteArrayView data)
{
    if (data.size() < 12 || read32(data, 0) != fourcc("RIFF") || read32(data, 8) != fourcc("AVI "))
        return std::nullopt;
    // A truncated file still says its full size: read what is there.
    const qsizetype riffSize = qsizetype(std::min<quint64>(read32(data, 4), quint64(data.size() - 8)));
    if (riffSize < 4)
        return std::nullopt;
    // The movie list is the one part a cut-off file may lose the end of.
    const QByteArrayView top = data.sliced(12, riffSize - 4);
    const std::optional<Chunk> headerList = findList(top, fourcc("hdrl"));
    if (!headerList || headerList->cut)
        return std::nullopt;
    const std::optional<Chunk> mainHeader = find(headerList->listBody(), fourcc("avih"));
    const std::optional<VideoFormat> format = readVideoFormat(headerList->listBody());
    if (!mainHeader || mainHeader->body.size() < 4 || !format)
        return std::nullopt;

    const std::optional<Chunk> movieList = findList(top, fourcc("movi"));
    const QByteArrayView movie = movieList ? movieList->listBody() : QByteArrayView();
    std::optional<std::vector<QImage>> frames = decodeFrames(*format, movie);
    if (!frames || frames->empty())
        return std::nullopt;
    AviClip clip;
    clip.size = format->size;
    clip.frames = std::move(*frames);
    clip.frameIntervalMs = intervalMs(read32(mainHeader->body, 0));
    if (clip.frameIntervalMs == 0)
        clip.frameIntervalMs = format->streamIntervalMs;
    if (clip.frameIntervalMs == 0)
        clip.frameIntervalMs = kDefaultIntervalMs;
    return clip;
}

std::optional<AviClip> loadAviClip(const QString &path)
{
    try {
        return readAviClip(readWholeFile(path, kMaxFileBytes));
    } catch (const ProgramError &) {
        return std::nullopt;
    }
}

} // namespace pakuro
