#pragma once

#include <QString>

namespace pakuro {

// The three preset slots, each one small file beside the program.
inline constexpr int kSlotCount = 3;

// The file of slot 1, 2 or 3 ("vemli1.ini"...) inside folder.
QString slotFilePath(const QString &folder, int slot);

// Where the slot files live: beside the program when its folder can be
// written (a copy unpacked into a home folder), otherwise, as for a
// system-wide install, in the user's configuration folder
// (~/.config/Pakuro), created when missing.
QString slotFolderFor(const QString &programFolder);

} // namespace pakuro
