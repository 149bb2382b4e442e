// Any bytes at all as a clip file: the reader must end without a crash, a
// hang or a read past the input, and a clip it returns must be one the
// player can show: frames of the clip's size, within the memory limit, and
// a frame interval the player accepts.

#include "avi_clip.h"

#include <cstdint>
#include <cstdlib>

using namespace pakuro;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the reader reads libFuzzer's own buffer, whose end is guarded.
    const std::optional<AviClip> clip =
        readAviClip(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!clip)
        return 0;
    check(!clip->frames.empty());
    check(clip->frameIntervalMs >= 10 && clip->frameIntervalMs <= 10000);
    const qint64 frameBytes = qint64(clip->size.width()) * clip->size.height() * 4 + kAviFrameOverheadBytes;
    check(qint64(clip->frames.size()) * frameBytes <= kMaxAviClipBytes);
    for (const QImage &frame : clip->frames)
        check(frame.size() == clip->size);
    return 0;
}
