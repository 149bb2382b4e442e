#include "picture_loader.h"

#include <QImageReader>

namespace pakuro {
namespace {

bool tooLarge(const QSize &declared)
{
    return declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPicturePixels;
}

// The size to ask the decoder for. The reader scales before it turns the
// picture, so a picture lying on its side is decoded at the swapped frame.
QSize decodeSize(const QImageReader &reader, const QSize &frame)
{
    const bool turnedOnSide = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    return turnedOnSide ? frame.transposed() : frame;
}

} // namespace

QImage loadPicture(const QString &path, const QSize &frame)
{
    if (frame.isEmpty())
        return {};
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    QImageReader reader(path);
    if (!reader.canRead() || tooLarge(reader.size()))
        return {};
    reader.setAutoTransform(true);
    reader.setScaledSize(decodeSize(reader, frame));
    // Formats that cannot scale while decoding are scaled by the reader
    // once decoded.
    return reader.read();
}

} // namespace pakuro
