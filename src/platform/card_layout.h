#pragma once

#include "file_system.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pakuro {

// A camera card as cameras lay it out, read as one source. The window's
// source list, the engine and pakuro-transfer all take a card's files from
// here, and only from here: nothing else makes an entry name that reaches
// below the source folder.
//
// A folder holding a DCIM folder (any case) is a card's root; a folder
// named DCIM is the DCIM folder of the card whose root is its parent. The
// card's files are the regular, non-hidden files directly inside
//  - each camera folder of DCIM: a name of three digits from 100 to 999
//    followed by five characters ("100CANON", "101_PANA", any case);
//  - the video folders outside DCIM: PRIVATE/M4ROOT/CLIP,
//    PRIVATE/AVCHD/BDMV/STREAM and each camera folder of MP_ROOT.
// Nothing else on the card is read: not DCIM/CANONMSC, not MISC, not
// thumbnails, not files directly inside DCIM.
//
// An entry of a card is the file's path below the card's root, with the
// real names of its folders: "DCIM/100CANON/IMG_0001.JPG",
// "PRIVATE/M4ROOT/CLIP/C0001.MP4".

// Whether name is a camera folder's name ("100CANON").
bool isCameraFolderName(const QString &name);

// The root of the card folder stands for, or nothing when folder is no card.
// Reads folder's listing only; a folder that cannot be read is no card.
std::optional<QString> cardRootOf(FileSystem &fs, const QString &folder);

// Every file of the card at root, as entry names, sorted by folder, then by
// name, case disregarded. A card is listed whole or not at all: fails as
// reading any of its folders fails (76, 68, ...), so that no camera folder
// is left out unseen. Puts back held sources as listSourceFiles.
QStringList listCardFiles(FileSystem &fs, const QString &root);

// What a source list shows for folder: the card's files when it is a card,
// otherwise the files directly inside it (listFiles). Sources that killed
// transfers left held aside in the folders read go back under their names
// first (FileSystem::putBackHeldSources). Fails as listFiles.
QStringList listSourceFiles(FileSystem &fs, const QString &folder);

// Whether entryName has the form of a card's entry: a plain file name in one
// of the card's folders, named as above (case disregarded).
bool isCardEntryName(const QString &entryName);

// Where an entry of a source list whose folder text is folder is read from:
// a plain file name directly inside folder; a card's entry below the card's
// root (folder, or its parent when folder is a DCIM folder). Empty text when
// the entry is neither, so that no entry can reach outside the card.
QString sourcePathOf(const QString &folder, const QString &entryName);

// How the source list shows an entry: a camera folder's file as
// "100CANON/IMG_0001.JPG", a video folder's file by its path below the root,
// a plain name as it is.
QString shownEntryName(const QString &entryName);

// How many files on the card at root are not among its files (in MISC, in
// DCIM/CANONMSC, directly inside DCIM, in sub-folders of camera folders):
// non-hidden regular files anywhere below root outside the folders read,
// hidden folders and the file system's own "System Volume Information"
// left out. Never fails: a folder that cannot be read counts nothing.
int countFilesOutsideCardFolders(FileSystem &fs, const QString &root);

} // namespace pakuro
