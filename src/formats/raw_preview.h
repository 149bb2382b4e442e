#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>

class QIODevice;

namespace pakuro {

// The picture a camera embeds in its RAW file for its own screen: reading
// it costs a fraction of developing the RAW data, which is never done here.
struct RawPreview {
    bool isRaw = false; // false: not a RAW file the library knows
    QByteArray jpeg;    // the embedded JPEG, or empty
    QImage bitmap;      // an embedded uncompressed picture, or null
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone; // the RAW file's own
};

// Reads the largest preview embedded in the RAW file on device (open,
// seekable, read from its start). A RAW file without a preview, or whose
// preview is damaged or declares more than the picture limits allow, gives
// isRaw with neither jpeg nor bitmap. Never throws.
RawPreview readRawPreview(QIODevice &device);

} // namespace pakuro
