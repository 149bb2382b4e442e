#pragma once

#include <QString>

namespace pakuro {

// The three preset slots, each one small file beside the program.
inline constexpr int kSlotCount = 3;

// The file of slot 1, 2 or 3 ("vemli1.ini"...) inside programFolder.
QString slotFilePath(const QString &programFolder, int slot);

} // namespace pakuro
