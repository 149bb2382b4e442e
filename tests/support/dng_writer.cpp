/*
 * Builds a small DNG in memory in TIFF's little-endian layout: a 16-bit mosaic under the main
 * directory and, when content asks for one, a JPEG or uncompressed RGB preview under a second
 * directory that the main one points to. Each directory collects its entries in an Ifd, whose
 * size() fixes the offsets before bytes() writes it out at a given position. The offset entries
 * are set once with zero and again with their real values of the same size, so the sizes measured
 * in between stay right. The file runs header, main directory, preview directory, mosaic, preview
 * data.
 */
#include "dng_writer.h"

#include <QtEndian>

#include <map>
#include <vector>

namespace {

// The TIFF field type codes used here.
enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SRational = 10 };

struct Entry {
    Type type;
    quint32 count;
    QByteArray value; // little-endian, already of count × the type's size
};

QByteArray shorts(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (quint16 v : values) {
        char le[2];
        qToLittleEndian(v, le);
        bytes.append(le, 2);
    }
    return bytes;
}

QByteArray longs(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

Entry shortEntry(std::initializer_list<quint16> values)
{
    return {Short, quint32(values.size()), shorts(values)};
}
Entry longEntry(quint32 value)
{
    return {Long, 1, longs({value})};
}
Entry asciiEntry(const char *text)
{
    // The count takes in the closing NUL, as TIFF ASCII values do, so "Pakuro" is 7 bytes.
    return {Ascii, quint32(qstrlen(text) + 1), QByteArray(text, qstrlen(text) + 1)};
}

// One image file directory: tags in ascending order, values too long for
// the entry placed right after it.
class Ifd {
public:
    void set(quint16 tag, Entry entry) { entries_[tag] = std::move(entry); }
    quint32 size() const
    {
        // 2 bytes of entry count, 12 per entry and 4 for the next-directory offset. A value longer
        // than 4 bytes adds its length rounded up to even, so a 7-byte text adds 8.
        quint32 total = 2 + 12 * quint32(entries_.size()) + 4;
        for (const auto &[tag, entry] : entries_)
            total += entry.value.size() > 4 ? quint32(entry.value.size() + 1) & ~1u : 0;
        return total;
    }
    // Lays the directory out as if it started at offset in the file.
    QByteArray bytes(quint32 offset) const
    {
        QByteArray head = shorts({quint16(entries_.size())});
        QByteArray tail;
        // Values that do not fit in an entry start right after this directory's own fixed part.
        quint32 tailOffset = offset + 2 + 12 * quint32(entries_.size()) + 4;
        for (const auto &[tag, entry] : entries_) {
            head += shorts({tag, quint16(entry.type)}) + longs({entry.count});
            if (entry.value.size() <= 4) {
                // Short values sit left-justified in the 4-byte value field, padded with zeros.
                head += entry.value + QByteArray(4 - entry.value.size(), '\0');
            } else {
                head += longs({tailOffset + quint32(tail.size())});
                tail += entry.value;
                // Keeps each outside value on an even offset and the tail as long as size()
                // counted.
                if (tail.size() % 2)
                    tail += '\0';
            }
        }
        // The next-directory offset is 0: the preview directory is reached through tag 330, not by
        // chaining.
        return head + longs({0}) + tail;
    }

private:
    // std::map keeps tags in ascending order, the order a directory must list them in.
    std::map<quint16, Entry> entries_;
};

// A smooth 12-bit mosaic, so that developing it is real work.
QByteArray mosaic(const QSize &size)
{
    QByteArray bytes(qsizetype(size.width()) * size.height() * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    for (int y = 0; y < size.height(); ++y) {
        // Values run from 64 to 4063, below the 4095 set in tag 50717.
        for (int x = 0; x < size.width(); ++x, out += 2)
            qToLittleEndian<quint16>(quint16((x * 7 + y * 3) % 4000 + 64), out);
    }
    return bytes;
}

} // namespace

QByteArray makeDng(const DngContent &content)
{
    const QByteArray raw = mosaic(content.rawSize);
    // A JPEG takes precedence, and previewBitmap is then left unused.
    const bool jpeg = !content.previewJpeg.isEmpty();
    const QImage rgb = content.previewBitmap.convertToFormat(QImage::Format_RGB888);
    const bool withPreview = jpeg || !rgb.isNull();
    // A JPEG is not decoded here, so its size has to come from content.
    const QSize previewSize = jpeg ? content.previewSize : rgb.size();
    QByteArray previewData = content.previewJpeg;
    // Rows are copied without scan-line padding, width × 3 bytes each.
    for (int y = 0; !jpeg && y < rgb.height(); ++y)
        previewData.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);

    Ifd main;
    main.set(254, longEntry(0));
    main.set(256, longEntry(quint32(content.rawSize.width())));
    main.set(257, longEntry(quint32(content.rawSize.height())));
    main.set(258, shortEntry({16}));
    main.set(259, shortEntry({1}));
    main.set(262, shortEntry({32803})); // colour filter array
    main.set(271, asciiEntry("Pakuro"));
    main.set(272, asciiEntry("Fixture"));
    main.set(274, shortEntry({content.orientation}));
    main.set(277, shortEntry({1}));
    main.set(278, longEntry(quint32(content.rawSize.height())));
    main.set(279, longEntry(quint32(raw.size())));
    main.set(284, shortEntry({1}));
    main.set(33421, shortEntry({2, 2}));
    main.set(33422, {Byte, 4, QByteArray("\0\1\1\2", 4)}); // RGGB
    main.set(50706, {Byte, 4, QByteArray("\1\4\0\0", 4)});
    main.set(50708, asciiEntry("Pakuro Fixture"));
    main.set(50717, longEntry(4095));
    QByteArray identity;
    // i % 4 == 0 holds for 0, 4 and 8, the diagonal of a 3 × 3 matrix. The result is an identity
    // matrix: 10000/10000 there and 0/10000 elsewhere.
    for (int i = 0; i < 9; ++i)
        identity += longs({i % 4 == 0 ? 10000u : 0u, 10000u});
    main.set(50721, {SRational, 9, identity});
    main.set(50728, {Rational, 3, longs({1, 1, 1, 1, 1, 1})});
    main.set(50778, shortEntry({21}));

    Ifd preview;
    if (withPreview) {
        preview.set(254, longEntry(1)); // a reduced-resolution copy
        preview.set(256, longEntry(quint32(previewSize.width())));
        preview.set(257, longEntry(quint32(previewSize.height())));
        preview.set(258, shortEntry({8, 8, 8}));
        preview.set(259, shortEntry({quint16(jpeg ? 7 : 1)})); // JPEG or none
        preview.set(262, shortEntry({quint16(jpeg ? 6 : 2)})); // YCbCr or RGB
        preview.set(277, shortEntry({3}));
        preview.set(278, longEntry(quint32(previewSize.height())));
        preview.set(279, longEntry(quint32(previewData.size())));
        main.set(330, longEntry(0)); // placeholder, the offsets are known below
        main.set(273, longEntry(0));
        preview.set(273, longEntry(0));
    } else {
        main.set(273, longEntry(0));
    }

    // Layout: header, main directory, preview directory, mosaic, preview.
    const quint32 mainOffset = 8;
    const quint32 previewOffset = mainOffset + main.size();
    const quint32 rawOffset = previewOffset + (withPreview ? preview.size() : 0);
    const quint32 previewDataOffset = rawOffset + quint32(raw.size());
    main.set(273, longEntry(rawOffset));
    if (withPreview) {
        main.set(330, longEntry(previewOffset));
        preview.set(273, longEntry(previewDataOffset));
    }

    // "II" marks little-endian, 42 follows as a 16-bit number, then the offset 8 of the first
    // directory.
    QByteArray file = QByteArray("II*\0", 4) + longs({mainOffset});
    file += main.bytes(mainOffset);
    if (withPreview)
        file += preview.bytes(previewOffset);
    file += raw;
    file += previewData;
    return file;
}
