#pragma once

#include <QtGlobal>

namespace pakuro {

// A picture declaring more pixels than this is refused before decoding
// starts: the largest camera pictures have about 150 million, and a
// decoder's working memory grows with the declared size, whatever size it
// is asked to deliver.
inline constexpr qint64 kMaxPicturePixels = 160'000'000;
// No single image buffer a decoder allocates may exceed this. It is Qt's
// allocation limit, which holds for the whole program, and the one the
// RAW and HEIF decoders are held to as well.
inline constexpr int kPictureAllocationLimitMb = 256;
inline constexpr qint64 kPictureAllocationLimitBytes = qint64(kPictureAllocationLimitMb) * 1024 * 1024;

} // namespace pakuro
