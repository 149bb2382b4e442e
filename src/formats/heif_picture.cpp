/*
 * Decodes a HEIF picture through libheif, which reads from a QIODevice through callbacks instead
 * of from a file loaded whole. loadHeifPicture first checks the largest HEVC picture the stream
 * declares against the picture limits and rewinds the device. It then opens a libheif context,
 * takes the primary image, prefers the smallest thumbnail that covers the frame, and checks the
 * chosen image's size again. decodeStretched decodes that image to interleaved RGB and scales it
 * to the frame. HeifPtr releases each libheif object on every return path, the early ones
 * included.
 */
#include "heif_picture.h"

#include "hevc_coded_size.h"
#include "picture_limits.h"

#include <QIODevice>

#include <libheif/heif.h>

#include <memory>
#include <vector>

namespace pakuro {
namespace {

// One deleter serves the three libheif object kinds; overload resolution picks the matching free
// or release call.
struct HeifDeleter {
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image *image) const { heif_image_release(image); }
};
template<typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

QIODevice &deviceOf(void *userdata)
{
    return *static_cast<QIODevice *>(userdata);
}

// libheif reads the file through the device, so that only what it parses
// is read, and a short read (a card pulled out) is an error it reports.
const heif_reader kDeviceReader = {
    1,
    [](void *device) -> int64_t { return deviceOf(device).pos(); },
    [](void *data, size_t size, void *device) -> int {
        // Any read that returns fewer bytes than asked, an error included, counts as a failure.
        return deviceOf(device).read(static_cast<char *>(data), qint64(size)) == qint64(size) ? 0 : -1;
    },
    [](int64_t position, void *device) -> int { return deviceOf(device).seek(position) ? 0 : -1; },
    [](int64_t size, void *device) -> heif_reader_grow_status {
        // The device's size is known, so a requested size is either within the file or past its
        // end.
        return size <= deviceOf(device).size() ? heif_reader_grow_status_size_reached
                                               : heif_reader_grow_status_size_beyond_eof;
    },
};

QSize sizeOf(const heif_image_handle *handle)
{
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

bool covers(const QSize &size, const QSize &frame)
{
    return size.width() >= frame.width() && size.height() >= frame.height();
}

// The smallest thumbnail that covers frame; null when none does.
HeifPtr<heif_image_handle> coveringThumbnail(const heif_image_handle *primary, const QSize &frame)
{
    // A negative thumbnail count is clamped to zero; the vector is then cut to the number of IDs
    // the list call returns.
    std::vector<heif_item_id> ids(size_t(qMax(0, heif_image_handle_get_number_of_thumbnails(primary))));
    ids.resize(size_t(heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()))));
    HeifPtr<heif_image_handle> best;
    qint64 bestPixels = 0;
    for (heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok)
            continue;
        HeifPtr<heif_image_handle> candidate(thumbnail);
        const QSize size = sizeOf(thumbnail);
        const qint64 pixels = qint64(size.width()) * size.height();
        // Only a strictly smaller pixel count replaces best, so ties keep the first found. For a
        // 300x200 frame, thumbnails of 320x240 and 640x480 both cover it, and 76800 < 307200 picks
        // the first.
        if (covers(size, frame) && (!best || pixels < bestPixels)) {
            best = std::move(candidate);
            bestPixels = pixels;
        }
    }
    return best;
}

bool withinLimits(qint64 pixels)
{
    // Both limits must hold: the pixel count, and the bytes libheif would allocate at
    // kHeifBytesPerPixel per pixel.
    return pixels <= kMaxPicturePixels && pixels * kHeifBytesPerPixel <= kPictureAllocationLimitBytes;
}

qint64 pixelsOf(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

QImage decodeStretched(heif_image_handle *handle, const QSize &frame)
{
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return {};
    const HeifPtr<heif_image> image(decoded);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    // More than the file declared: the coded stream disagrees with it.
    if (!pixels || size.isEmpty() || pixelsOf(size) > pixelsOf(sizeOf(handle)))
        return {};
    // A view of libheif's buffer: copied out before the buffer goes.
    const QImage view(pixels, size.width(), size.height(), stride, QImage::Format_RGB888);
    // An exact size is copied out of libheif's buffer. Any other size is scaled into a new image,
    // ignoring the aspect ratio so that the result has exactly the frame's size.
    return size == frame ? view.copy() : view.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage loadHeifPicture(QIODevice &device, const QSize &frame)
{
    // Initialised once per process; if that fails, every later call returns a null image.
    static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
    if (!initialised)
        return {};
    try {
        // Before libheif reads the file: its decoder would allocate what the
        // coded stream declares, whatever the file says elsewhere.
        if (!withinLimits(largestHevcPicturePixels(device)) || !device.seek(0))
            return {};
        const HeifPtr<heif_context> context(heif_context_alloc());
        if (heif_context_read_from_reader(context.get(), &kDeviceReader, &device, nullptr).code != heif_error_Ok)
            return {};
        heif_image_handle *primary = nullptr;
        if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
            return {};
        const HeifPtr<heif_image_handle> primaryHandle(primary);
        const HeifPtr<heif_image_handle> thumbnail = coveringThumbnail(primary, frame);
        heif_image_handle *chosen = thumbnail ? thumbnail.get() : primary;
        // The declared size of the image actually chosen is checked as well, and an empty one
        // gives nothing to decode.
        if (sizeOf(chosen).isEmpty() || !withinLimits(pixelsOf(sizeOf(chosen))))
            return {};
        return decodeStretched(chosen, frame);
    } catch (...) {
        return {};
    }
}

} // namespace pakuro
