#pragma once

#include <QtGlobal>

namespace pakuro {

// A picture declaring more pixels than this is refused before decoding
// starts: the largest camera pictures have about 150 million, and a
// decoder's working memory grows with the declared size, whatever size it
// is asked to deliver.
inline constexpr qint64 kMaxPicturePixels = 160'000'000;
// What decoding one picture may take in all, counted before decoding
// starts: the decoder's own working memory (a progressive JPEG's
// coefficients, libheif's planes, WebP's pixels) and the picture it
// delivers; a picture that would take more is refused. It is also Qt's
// allocation limit for any single image, which holds for the whole program.
inline constexpr int kPictureAllocationLimitMb = 256;
inline constexpr qint64 kPictureAllocationLimitBytes = qint64(kPictureAllocationLimitMb) * 1024 * 1024;
// libheif and its HEVC decoder per pixel of the picture decoded: the coded
// pictures the decoder keeps, the planes libheif copies them to and the
// interleaved RGB made of those.
inline constexpr qint64 kHeifBytesPerPixel = 12;
// Qt's WebP reader per pixel of the file's full size: the decoder's own
// picture (lossless files build it whole) and the one it is copied into.
inline constexpr qint64 kWebpBytesPerPixel = 8;

} // namespace pakuro
