#include "picture_family.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace pakuro {
namespace {

bool startsWith(QByteArrayView head, QByteArrayView signature, qsizetype at = 0)
{
    return head.size() >= at + signature.size() && head.sliced(at, signature.size()) == signature;
}

// The ftyp box leads every ISO base media file: its size, "ftyp", the major
// brand, a minor version, then compatible brands up to the box's end.
QList<QByteArrayView> isoBrands(QByteArrayView head)
{
    if (!startsWith(head, "ftyp", 4))
        return {};
    const qsizetype boxEnd = qMin<qsizetype>(qFromBigEndian<quint32>(head.data()), head.size());
    QList<QByteArrayView> brands;
    if (boxEnd >= 12)
        brands.append(head.sliced(8, 4));
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4)
        brands.append(head.sliced(at, 4));
    return brands;
}

bool isHeif(QByteArrayView head)
{
    static constexpr std::array<QByteArrayView, 10> heifBrands = {"heic", "heix", "heim", "heis", "hevc",
                                                                  "hevx", "mif1", "msf1", "avif", "avis"};
    for (QByteArrayView brand : isoBrands(head)) {
        if (std::find(heifBrands.begin(), heifBrands.end(), brand) != heifBrands.end())
            return true;
    }
    return false;
}

bool isCameraRaw(QByteArrayView head)
{
    // TIFF (CR2, NEF, ARW, DNG, PEF, SRW, ...), Olympus, Panasonic and Leica,
    // Fujifilm, Minolta, Sigma, Phase One; Canon's older CRW and newer CR3.
    static constexpr std::array<QByteArrayView, 10> signatures = {QByteArrayView("II*\0", 4),
                                                                  QByteArrayView("MM\0*", 4),
                                                                  "IIRO",
                                                                  "IIRS",
                                                                  "MMOR",
                                                                  QByteArrayView("IIU\0", 4),
                                                                  "FUJIFILM",
                                                                  QByteArrayView("\0MRM", 4),
                                                                  "FOVb",
                                                                  "IIII"};
    for (QByteArrayView signature : signatures) {
        if (startsWith(head, signature))
            return true;
    }
    return startsWith(head, "HEAPCCDR", 6) || isoBrands(head).value(0) == "crx ";
}

} // namespace

PictureFamily detectPictureFamily(QByteArrayView head)
{
    if (isHeif(head))
        return PictureFamily::Heif;
    if (isCameraRaw(head))
        return PictureFamily::CameraRaw;
    return PictureFamily::Other;
}

} // namespace pakuro
