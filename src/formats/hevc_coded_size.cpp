#include "hevc_coded_size.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <optional>

namespace pakuro {
namespace {

// Property boxes are small; a larger one is damaged and left to libheif.
constexpr qint64 kMaxConfigurationBytes = 64 * 1024;
constexpr int kSequenceParameterSet = 33;

struct Box {
    QByteArray type;
    qint64 payload; // where its content starts
    qint64 end;
};

std::optional<Box> boxAt(QIODevice &device, qint64 at, qint64 limit)
{
    if (at + 8 > limit || !device.seek(at))
        return std::nullopt;
    const QByteArray head = device.read(16);
    if (head.size() < 8)
        return std::nullopt;
    quint64 size = qFromBigEndian<quint32>(head.constData());
    qint64 payload = at + 8;
    if (size == 1 && head.size() == 16) {
        size = qFromBigEndian<quint64>(head.constData() + 8);
        payload += 8;
    } else if (size == 0) {
        size = quint64(limit - at);
    }
    if (size < quint64(payload - at) || size > quint64(limit - at))
        return std::nullopt;
    return Box{head.mid(4, 4), payload, at + qint64(size)};
}

// The first child of type between from and to.
std::optional<Box> childOf(QIODevice &device, qint64 from, qint64 to, const char *type)
{
    for (std::optional<Box> box = boxAt(device, from, to); box; box = boxAt(device, box->end, to)) {
        if (box->type == type)
            return box;
    }
    return std::nullopt;
}

// Reads the bits of a NAL unit's payload, emulation prevention bytes
// already removed. Reading past the end marks the reader failed.
class BitReader {
public:
    explicit BitReader(QByteArray bytes) : bytes_(std::move(bytes)) {}

    quint32 bits(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i, ++position_) {
            if (position_ >= bytes_.size() * 8) {
                failed_ = true;
                return 0;
            }
            value = value << 1 | ((uchar(bytes_[position_ / 8]) >> (7 - position_ % 8)) & 1);
        }
        return value;
    }
    quint32 expGolomb()
    {
        int zeros = 0;
        while (!failed_ && bits(1) == 0) {
            if (++zeros > 31)
                failed_ = true;
        }
        return failed_ ? 0 : (quint32(1) << zeros) - 1 + bits(zeros);
    }
    bool failed() const { return failed_; }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
    bool failed_ = false;
};

QByteArray withoutEmulationPrevention(QByteArrayView nal)
{
    QByteArray out;
    out.reserve(nal.size());
    int zeros = 0;
    for (char c : nal) {
        if (zeros >= 2 && c == 3) {
            zeros = 0;
            continue;
        }
        zeros = c == 0 ? zeros + 1 : 0;
        out += c;
    }
    return out;
}

// pic_width_in_luma_samples × pic_height_in_luma_samples of an SPS NAL unit.
qint64 spsPixels(QByteArrayView nal)
{
    BitReader sps(withoutEmulationPrevention(nal));
    sps.bits(16 + 4); // NAL unit header, video parameter set id
    const int subLayers = int(sps.bits(3));
    sps.bits(1);
    sps.bits(88 + 8); // general profile, tier and level
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (int i = 0; i < subLayers; ++i) {
        profilePresent[i] = sps.bits(1);
        levelPresent[i] = sps.bits(1);
    }
    if (subLayers > 0)
        sps.bits(2 * (8 - subLayers));
    for (int i = 0; i < subLayers; ++i)
        sps.bits((profilePresent[i] ? 88 : 0) + (levelPresent[i] ? 8 : 0));
    sps.expGolomb();          // its own id
    if (sps.expGolomb() == 3) // chroma format 4:4:4
        sps.bits(1);
    const qint64 width = sps.expGolomb();
    const qint64 height = sps.expGolomb();
    return sps.failed() ? 0 : width * height;
}

// The largest SPS picture among the NAL unit arrays of an hvcC box.
qint64 configurationPixels(const QByteArray &hvcc)
{
    constexpr qsizetype kArraysAt = 22;
    if (hvcc.size() <= kArraysAt)
        return 0;
    qint64 largest = 0;
    qsizetype at = kArraysAt + 1;
    for (int array = 0; array < uchar(hvcc[kArraysAt]) && at + 3 <= hvcc.size(); ++array) {
        const int nalType = hvcc[at] & 0x3f;
        const int count = qFromBigEndian<quint16>(hvcc.constData() + at + 1);
        at += 3;
        for (int n = 0; n < count && at + 2 <= hvcc.size(); ++n) {
            const qsizetype length = qFromBigEndian<quint16>(hvcc.constData() + at);
            at += 2;
            if (at + length > hvcc.size())
                return largest;
            if (nalType == kSequenceParameterSet)
                largest = qMax(largest, spsPixels(QByteArrayView(hvcc).sliced(at, length)));
            at += length;
        }
    }
    return largest;
}

} // namespace

qint64 largestHevcPicturePixels(QIODevice &device)
{
    // meta (a full box: 4 bytes of version and flags) > iprp > ipco > hvcC
    const qint64 size = device.size();
    const std::optional<Box> meta = childOf(device, 0, size, "meta");
    const std::optional<Box> iprp = meta ? childOf(device, meta->payload + 4, meta->end, "iprp") : std::nullopt;
    const std::optional<Box> ipco = iprp ? childOf(device, iprp->payload, iprp->end, "ipco") : std::nullopt;
    if (!ipco)
        return 0;
    qint64 largest = 0;
    for (std::optional<Box> box = boxAt(device, ipco->payload, ipco->end); box;
         box = boxAt(device, box->end, ipco->end)) {
        const qint64 length = box->end - box->payload;
        if (box->type != "hvcC" || length > kMaxConfigurationBytes || !device.seek(box->payload))
            continue;
        largest = qMax(largest, configurationPixels(device.read(length)));
    }
    return largest;
}

} // namespace pakuro
