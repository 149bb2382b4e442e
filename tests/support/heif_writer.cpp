/*
 * Encodes a QImage as HEIC through libheif. Each image is copied into an interleaved RGB
 * heif_image and encoded as the primary image, with the orientation passed in the encoding
 * options. A thumbnail is encoded and attached when one is given, and the context is then written
 * out into a QByteArray through a callback writer. Every libheif object is held by a HeifPtr, so
 * each early return releases what was made so far.
 */
#include "heif_writer.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

// The overloads pick the matching libheif release function from the pointer's type, so one deleter
// serves all five handle kinds.
struct HeifDeleter {
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(heif_encoder *encoder) const { heif_encoder_release(encoder); }
    void operator()(heif_image *image) const { heif_image_release(image); }
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(heif_encoding_options *options) const { heif_encoding_options_free(options); }
};
template<typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

HeifPtr<heif_image> heifImageOf(const QImage &picture)
{
    // RGB888 has exactly 3 bytes per pixel, which matches the heif_chroma_interleaved_RGB plane
    // created below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image *image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    HeifPtr<heif_image> owned(image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // The copy goes row by row because libheif's stride may differ from QImage's line length. Only
    // width × 3 bytes are copied per row; for example, a row 100 pixels wide copies 300 bytes
    // whatever the padding.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return owned;
}

// This is the writer callback. The last argument is the QByteArray handed to heif_context_write,
// and each chunk libheif produces is appended to it.
heif_error appendTo(heif_context *, const void *data, size_t size, void *bytes)
{
    static_cast<QByteArray *>(bytes)->append(static_cast<const char *>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

} // namespace

std::optional<QByteArray> encodeHeic(const QImage &picture, quint16 orientation, const QImage &thumbnail)
{
    // A function-local static, so heif_init runs once, on the first call. A failed initialisation
    // makes every later call return no value.
    static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
    if (!initialised || !heif_have_encoder_for_format(heif_compression_HEVC))
        return std::nullopt;
    const HeifPtr<heif_context> context(heif_context_alloc());
    heif_encoder *encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code != heif_error_Ok)
        return std::nullopt;
    const HeifPtr<heif_encoder> ownedEncoder(encoder);
    heif_encoder_set_lossy_quality(encoder, 90);

    const HeifPtr<heif_encoding_options> options(heif_encoding_options_alloc());
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle *handle = nullptr;
    // The temporary from heifImageOf lives until the end of the full expression, so the image
    // stays valid throughout the encoding.
    if (heif_context_encode_image(context.get(), heifImageOf(picture).get(), encoder, options.get(), &handle).code !=
        heif_error_Ok)
        return std::nullopt;
    const HeifPtr<heif_image_handle> primary(handle);
    if (!thumbnail.isNull()) {
        heif_image_handle *thumbnailHandle = nullptr;
        // libheif makes no thumbnail of a picture that already fits the box.
        const int longerSide = qMax(thumbnail.width(), thumbnail.height()) - 1;
        // For a 160×120 thumbnail the box is 159. The thumbnail then exceeds the box, so libheif
        // does encode it.
        if (heif_context_encode_thumbnail(context.get(), heifImageOf(thumbnail).get(), primary.get(), encoder,
                                          options.get(), longerSide, &thumbnailHandle)
                .code != heif_error_Ok)
            return std::nullopt;
        // The handle is not needed after encoding, so it is released at once.
        heif_image_handle_release(thumbnailHandle);
    }

    QByteArray bytes;
    // Version 1 of the writer struct. The &bytes passed below reaches appendTo as its last
    // argument.
    heif_writer writer = {1, appendTo};
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok)
        return std::nullopt;
    return bytes;
}
