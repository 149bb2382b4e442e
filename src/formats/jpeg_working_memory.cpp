#include "jpeg_working_memory.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace pakuro {
namespace {

struct Component {
    int horizontal = 1; // sampling factors, 1 to 4
    int vertical = 1;
};

struct Frame {
    bool progressive = false;
    int width = 0;
    int height = 0;
    std::vector<Component> components;
};

quint16 read16(QByteArrayView data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.data() + at);
}

bool isFrameMarker(uchar marker)
{
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool isProgressive(uchar marker)
{
    return marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
}

std::optional<Frame> readFrame(uchar marker, QByteArrayView body)
{
    if (body.size() < 6)
        return std::nullopt;
    Frame frame;
    frame.progressive = isProgressive(marker);
    frame.height = read16(body, 1);
    frame.width = read16(body, 3);
    const int count = uchar(body[5]);
    if (body.size() < 6 + 3 * count)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const uchar sampling = uchar(body[6 + 3 * i + 1]);
        frame.components.push_back({std::clamp(sampling >> 4, 1, 4), std::clamp(sampling & 0x0f, 1, 4)});
    }
    return frame;
}

// Two bytes for each coefficient of every 8 × 8 block of each component,
// the picture padded to whole blocks of the largest sampling.
qint64 coefficientBytes(const Frame &frame)
{
    int maxHorizontal = 1, maxVertical = 1;
    for (const Component &c : frame.components) {
        maxHorizontal = std::max(maxHorizontal, c.horizontal);
        maxVertical = std::max(maxVertical, c.vertical);
    }
    const qint64 mcuColumns = (qint64(frame.width) + 8 * maxHorizontal - 1) / (8 * maxHorizontal);
    const qint64 mcuRows = (qint64(frame.height) + 8 * maxVertical - 1) / (8 * maxVertical);
    qint64 blocks = 0;
    for (const Component &c : frame.components)
        blocks += mcuColumns * c.horizontal * mcuRows * c.vertical;
    return blocks * 64 * 2;
}

} // namespace

std::optional<qint64> jpegWholePictureBytes(QByteArrayView head)
{
    if (head.size() < 4 || uchar(head[0]) != 0xff || uchar(head[1]) != 0xd8)
        return std::nullopt;
    std::optional<Frame> frame;
    qsizetype at = 2;
    while (at + 4 <= head.size()) {
        if (uchar(head[at]) != 0xff)
            break;
        const uchar marker = uchar(head[at + 1]);
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        const qsizetype length = read16(head, at + 2);
        if (length < 2)
            break;
        const QByteArrayView body = head.sliced(at + 4).first(std::min<qsizetype>(length - 2, head.size() - at - 4));
        if (isFrameMarker(marker)) {
            frame = readFrame(marker, body);
            if (!frame)
                return std::nullopt;
        } else if (marker == 0xda) { // start of scan: how many components the first one holds
            if (!frame || body.isEmpty())
                break;
            const bool everyComponent = uchar(body[0]) >= frame->components.size();
            return frame->progressive || !everyComponent ? coefficientBytes(*frame) : 0;
        }
        at += 2 + length;
    }
    // No scan seen: count the worst of the frame, when there is one.
    if (frame)
        return coefficientBytes(*frame);
    return std::nullopt;
}

} // namespace pakuro
