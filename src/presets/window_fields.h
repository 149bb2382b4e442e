#pragma once

#include "preset_window.h"

#include <QString>

namespace pakuro {

// Record field 1..10 applied to the control kSettingFields names for it
// (fields 1-4 to Text1..Text4, fields 5-10 to Check1..Check6). Throws 380 or 6 (naming path and the
// field) when a flag field is not a check state; the box is then left as it was.
void applyField(PresetWindow &window, int field, const QString &value, const QString &path);

// The settings the window's controls show.
TransferSettings settingsShownBy(const PresetWindow &window);

} // namespace pakuro
