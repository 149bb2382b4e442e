#include "picture_loader.h"

#include "heif_picture.h"
#include "jpeg_working_memory.h"
#include "picture_family.h"
#include "raw_preview.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>

namespace pakuro {
namespace {

using Transformations = QImageIOHandler::Transformations;

bool tooLarge(const QSize &declared)
{
    return declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPicturePixels;
}

// WBMP has no signature, and its plug-in guesses from loose header
// fields that other binary files (a video, a sound file) can pass for: it
// counts only when the file's own suffix names it.
bool guessedWithoutSignature(const QImageReader &reader)
{
    if (reader.format() != "wbmp")
        return false;
    const auto *file = qobject_cast<const QFileDevice *>(reader.device());
    return !file || QFileInfo(file->fileName()).suffix().compare(QLatin1String("wbmp"), Qt::CaseInsensitive) != 0;
}

QImage oriented(QImage picture, Transformations orientation)
{
    using T = QImageIOHandler::Transformation;
    if (orientation & (T::TransformationMirror | T::TransformationFlip))
        picture = picture.mirrored(orientation.testFlag(T::TransformationMirror),
                                   orientation.testFlag(T::TransformationFlip));
    if (orientation.testFlag(T::TransformationRotate90))
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

// Whether what the decoder of the reader's format works with, beside the
// picture it delivers at most frame's size, stays within the limit. Qt holds
// each single image to it, but not the decoders' own buffers: a 600-byte
// progressive JPEG declaring 12640 × 12640 pixels makes libjpeg allocate
// almost a gigabyte of coefficients.
bool workingMemoryFits(QImageReader &reader, const QSize &frame)
{
    const qint64 delivered = qint64(frame.width()) * frame.height() * 4;
    qint64 working = 0;
    if (reader.format() == "jpeg") {
        const std::optional<qint64> whole = jpegWholePictureBytes(reader.device()->peek(kJpegHeadSize));
        if (!whole)
            return false;
        working = *whole;
    } else if (reader.format() == "webp") {
        const QSize size = reader.size();
        if (!size.isValid())
            return false;
        working = qint64(size.width()) * size.height() * kWebpBytesPerPixel;
    }
    return working + delivered <= kPictureAllocationLimitBytes;
}

// Qt's plug-ins. orientation, when given, overrides what the picture
// itself says (a RAW file's preview is turned by the RAW file's tag).
QImage decodeWithQt(QIODevice &device, const QSize &frame, std::optional<Transformations> orientation = {})
{
    QImageReader reader(&device);
    // The working memory first: the JPEG reader's own look at the header
    // moves the device past what it is counted from.
    if (!reader.canRead() || guessedWithoutSignature(reader) || !workingMemoryFits(reader, frame) ||
        tooLarge(reader.size()))
        return {};
    reader.setAutoTransform(!orientation);
    // The reader scales before it turns the picture, so a picture lying on
    // its side is decoded at the swapped frame. Formats that cannot scale
    // while decoding are scaled by the reader once decoded.
    const Transformations turn = orientation.value_or(reader.transformation());
    reader.setScaledSize(turn.testFlag(QImageIOHandler::TransformationRotate90) ? frame.transposed() : frame);
    const QImage picture = reader.read();
    return orientation && !picture.isNull() ? oriented(picture, *orientation) : picture;
}

QImage previewPicture(const RawPreview &preview, const QSize &frame)
{
    if (!preview.jpeg.isEmpty()) {
        QBuffer jpeg;
        jpeg.setData(preview.jpeg);
        jpeg.open(QIODevice::ReadOnly);
        return decodeWithQt(jpeg, frame, preview.orientation);
    }
    if (preview.bitmap.isNull())
        return {};
    const bool onSide = preview.orientation.testFlag(QImageIOHandler::TransformationRotate90);
    const QImage scaled =
        preview.bitmap.scaled(onSide ? frame.transposed() : frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return oriented(scaled, preview.orientation);
}

} // namespace

QImage loadPicture(const QString &path, const QSize &frame)
{
    QFile file(path);
    if (frame.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return loadPicture(file, frame);
}

QImage loadPicture(QIODevice &device, const QSize &frame)
{
    if (frame.isEmpty() || !device.isReadable() || (!device.isSequential() && !device.seek(0)))
        return {};
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    try {
        switch (detectPictureFamily(device.peek(kPictureHeadSize))) {
        case PictureFamily::Heif: return loadHeifPicture(device, frame);
        case PictureFamily::CameraRaw:
            if (const RawPreview preview = readRawPreview(device); preview.isRaw)
                return previewPicture(preview, frame);
            // A plain TIFF picture, or a RAW file too damaged to be known
            // as one: Qt may still read it.
            if (!device.seek(0))
                return {};
            break;
        case PictureFamily::Other: break;
        }
        return decodeWithQt(device, frame);
    } catch (...) {
        // Only memory can run out here: the decoders report failures as values.
        return {};
    }
}

} // namespace pakuro
