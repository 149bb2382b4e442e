/*
 * Copies record fields between strings or settings and the window's controls, choosing text box or
 * check box by each field's kind in kSettingFields.
 */
#include "window_fields.h"

#include "preset_fields.h"

namespace pakuro {

void applyField(PresetWindow &window, int field, const QString &value, const QString &path)
{
    // A flag's text goes through checkStateValue first, so a bad value throws before setCheck can
    // touch the box.
    if (isTextField(field))
        window.setText(settingField(field), value);
    else
        window.setCheck(settingField(field), checkStateValue(value, path, field));
}

TransferSettings settingsShownBy(const PresetWindow &window)
{
    TransferSettings settings;
    for (int field = 1; field <= kRecordFields; ++field) {
        if (isTextField(field))
            textField(settings, field) = window.text(settingField(field));
        else
            flagField(settings, field) = window.check(settingField(field));
    }
    return settings;
}

} // namespace pakuro
