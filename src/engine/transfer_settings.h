#pragma once

#include <QString>
#include <QtGlobal>

namespace pakuro {

// A check box's state: 0 clear, 1 checked, 2 grayed (only a preset file
// gives 2; a click never does).
using CheckState = qint16;

// What a transfer does. The main window's controls hold the live copy; a
// preset file stores one per slot. Each flag is tested only through the
// member that names what it decides, since the flags count as on by
// different rules (a grayed box turns some on and leaves others off).
struct TransferSettings {
    QString sourceFolder;
    QString destinationFolder;
    QString newFolderName;
    QString namePattern = QStringLiteral("###");
    CheckState deleteAfterTransfer = 0;
    CheckState autoCreateFolder = 0;
    CheckState overwriteFiles = 0;
    CheckState autoRename = 0;
    CheckState upperCaseNames = 0;
    CheckState preview = 0;

    bool createsNumberedFolder() const { return autoCreateFolder != 0; }
    bool renamesFiles() const { return autoRename != 0; }
    bool showsPatternBox() const { return autoRename == 1; }
    bool overwritesFiles() const { return overwriteFiles == 1; }
    bool deletesSources() const { return deleteAfterTransfer == 1; }
    bool writesUpperCase() const { return upperCaseNames == 1; }
    bool showsPreview() const { return preview == 1; }
    bool clearsPreview() const { return preview == 0; }

    friend bool operator==(const TransferSettings &, const TransferSettings &) = default;
};

// Makes both folder texts end with the separator (an empty text becomes the
// separator alone; a root already ends with it).
void normaliseFolders(TransferSettings &settings);

} // namespace pakuro
