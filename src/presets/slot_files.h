#pragma once

#include "program_folder.h"

#include <QString>

namespace pakuro {

// The three preset slots, each one small file.
inline constexpr int kSlotCount = 3;

// The file of slot 1, 2 or 3 ("vemli1.ini"...) inside folder.
QString slotFilePath(const QString &folder, int slot);

// Where a copy of the program keeps its slot files, and the folder both
// folder boxes fall back to (first start, or a stored folder that is gone).
//   portable:  both are the program folder, so a copy unpacked into a home
//              folder carries its presets with it;
//   installed: the slots live in ~/.config/Pakuro ($XDG_CONFIG_HOME/Pakuro),
//              the fallback is the user's Pictures folder, or the home
//              folder when there is none.
// Nothing is created here: the configuration folder appears with the
// first save (prepareSlotFolder).
struct PresetFolders {
    QString presets; // the folder of the slot files
    QString fallback;
};
PresetFolders presetFoldersFor(const QString &programFolder, Installation installation);

// Before a save: creates slotFolder when it is the configuration folder of
// an installed copy and does not exist yet. Any other folder is left as it
// is, so that a save into a folder that is gone fails as it should.
void prepareSlotFolder(const QString &slotFolder);

} // namespace pakuro
