#pragma once

#include <QImage>
#include <QSize>

class QIODevice;

namespace pakuro {

// Reads the HEIF or AVIF picture on device (open, seekable, read from its
// start) stretched to frame, turned and mirrored as the file says. Its
// smallest thumbnail that covers frame is decoded instead of the primary
// image when there is one: a phone's thumbnail is a fraction of the work.
// Returns a null image for a damaged file, a picture over the limits of
// picture_limits.h, or a codec this build lacks. Never throws.
QImage loadHeifPicture(QIODevice &device, const QSize &frame);

} // namespace pakuro
