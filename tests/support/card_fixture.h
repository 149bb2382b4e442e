#pragma once

#include "temp_tree.h"

#include <QStringList>

// A camera card as cameras lay it out, built in a folder of a TempTree:
// two camera folders that both hold an IMG_0001.JPG (the camera started
// numbering again), a folder of the camera's own data inside DCIM, MISC
// and a video folder. The files read as the card's are cardEntries(), in
// the order a source list shows them; two other files stay on the card
// whatever a transfer does.
inline void writeCameraCard(const TempTree &tree, const QString &root = QStringLiteral("card"))
{
    tree.write(root + "/DCIM/100CANON/IMG_0001.JPG", "first one");
    tree.write(root + "/DCIM/100CANON/IMG_0002.JPG", "second");
    tree.write(root + "/DCIM/101CANON/IMG_0001.JPG", "numbering started again");
    tree.write(root + "/DCIM/101CANON/IMG_0003.CR2", "raw");
    tree.write(root + "/DCIM/CANONMSC/M0100.CTG", "camera's catalogue");
    tree.write(root + "/MISC/AUTPRINT.MRK", "print order");
    tree.write(root + "/PRIVATE/M4ROOT/CLIP/C0001.MP4", "clip");
}

inline QStringList cardEntries()
{
    return {"DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.JPG", "DCIM/101CANON/IMG_0001.JPG",
            "DCIM/101CANON/IMG_0003.CR2", "PRIVATE/M4ROOT/CLIP/C0001.MP4"};
}

// The card's files that are not its entries.
constexpr int kCardFilesOutside = 2;
