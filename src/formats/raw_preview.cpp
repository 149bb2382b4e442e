#include "raw_preview.h"

#include "device_raw_stream.h"
#include "picture_limits.h"

#include <QIODevice>

#include <libraw/libraw.h>

#include <memory>

namespace pakuro {
namespace {

using Transformation = QImageIOHandler::Transformation;

// LibRaw's flip code as Qt's transformation: bit 0 mirrors, bit 1 flips,
// bit 2 swaps the axes.
QImageIOHandler::Transformations transformationOf(int flip)
{
    static constexpr Transformation byFlip[8] = {
        QImageIOHandler::TransformationNone,
        QImageIOHandler::TransformationMirror,
        QImageIOHandler::TransformationFlip,
        QImageIOHandler::TransformationRotate180,
        QImageIOHandler::TransformationFlipAndRotate90,
        QImageIOHandler::TransformationRotate270,
        QImageIOHandler::TransformationRotate90,
        QImageIOHandler::TransformationMirrorAndRotate90,
    };
    return byFlip[flip & 7];
}

// Checked before LibRaw allocates the preview: a damaged or hostile file
// may declare far more than it holds.
bool withinLimits(const libraw_thumbnail_t &thumb, qint64 fileSize)
{
    const qint64 pixels = qint64(thumb.twidth) * thumb.theight;
    const qint64 bitmapBytes = pixels * 3;
    return thumb.tlength <= fileSize && qint64(thumb.tlength) <= kPictureAllocationLimitBytes &&
           pixels <= kMaxPicturePixels && bitmapBytes <= kPictureAllocationLimitBytes;
}

void takePreview(const libraw_thumbnail_t &thumb, RawPreview &preview)
{
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        preview.jpeg = QByteArray(thumb.thumb, thumb.tlength);
    } else if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP &&
               qint64(thumb.tlength) >= qint64(thumb.twidth) * thumb.theight * 3 && thumb.twidth > 0) {
        preview.bitmap = QImage(reinterpret_cast<const uchar *>(thumb.thumb), thumb.twidth, thumb.theight,
                                qsizetype(thumb.twidth) * 3, QImage::Format_RGB888)
                             .copy();
    }
    // 16-bit and layered previews are rare; such files show nothing new.
}

} // namespace

RawPreview readRawPreview(QIODevice &device)
{
    RawPreview preview;
    if (!device.seek(0))
        return preview;
    DeviceRawStream stream(device);
    // Messages about damaged data would go to the terminal; the outcome is
    // enough here.
    const auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    try {
        if (raw->open_datastream(&stream) != LIBRAW_SUCCESS)
            return preview;
        preview.isRaw = true;
        preview.orientation = transformationOf(raw->imgdata.sizes.flip);
        const libraw_thumbnail_t &thumb = raw->imgdata.thumbnail;
        if (!withinLimits(thumb, device.size()))
            return preview;
        stream.takeShortRead();
        if (raw->unpack_thumb() == LIBRAW_SUCCESS && thumb.thumb && !stream.takeShortRead())
            takePreview(thumb, preview);
    } catch (...) {
        // LibRaw reports its own failures as codes; what is left is memory.
        preview.jpeg.clear();
        preview.bitmap = {};
    }
    return preview;
}

} // namespace pakuro
