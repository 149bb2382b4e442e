#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace pakuro {

// A silent clip read from an AVI file, every frame decoded in advance
// (the clips a progress window plays are a few kilobytes).
struct AviClip {
    QSize size;
    int frameIntervalMs = 0; // how long each frame stays up, 10 ms to 10 s
    std::vector<QImage> frames;
};

// How deep 'rec ' lists may nest inside the movie list. Writers put frames
// in one level of them at most.
constexpr int kMaxAviListDepth = 64;
// The memory the decoded frames of a clip may take, each frame counted as
// its 32-bit pixels (what a player paints from, whatever they are stored
// as) plus kAviFrameOverheadBytes; the largest frame, 4096 × 4096, fits.
constexpr qint64 kMaxAviClipBytes = 72 * 1024 * 1024;
// What a decoded frame takes beyond its pixels: the image's own record,
// the allocator's headers and its place in the list of frames.
constexpr qint64 kAviFrameOverheadBytes = 256;

// Reads the first video stream of an AVI file: uncompressed 8-bit
// (paletted) or 24-bit frames, or RLE8 frames. Frames are decoded in order
// up to the first one that is cut short or not complete in the data, so a
// truncated file plays the frames it still holds. Nothing is thrown and
// nothing is shown: the result is empty for anything else, including
// files that are not AVI at all, a header that is cut short, another
// compression, a frame larger than 4096 × 4096 pixels, 'rec ' lists nested
// deeper than kMaxAviListDepth, or no frame at all. Decoding stops before
// the frames would take more than kMaxAviClipBytes. Time and memory grow
// in step with the size of the data, however its chunks are nested.
std::optional<AviClip> readAviClip(QByteArrayView data);

// readAviClip on the contents of a file; empty when the file cannot be read,
// is no file at all (a FIFO, a device) or is larger than 64 MiB. Never waits
// for the file to open or to deliver.
std::optional<AviClip> loadAviClip(const QString &path);

} // namespace pakuro
