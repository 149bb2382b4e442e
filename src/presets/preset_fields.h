#pragma once

#include "program_error.h"
#include "setting_fields.h"
#include "transfer_settings.h"

#include <QStringList>

namespace pakuro {

// A slot record holds the ten settings in the order of kSettingFields.
inline bool isTextField(int field)
{
    return settingField(field).kind == FieldKind::Text;
}

// The setting stored in record field 1..4 (texts) or 5..10 (flags).
inline QString &textField(TransferSettings &settings, int field)
{
    return settings.*settingField(field).text;
}
inline const QString &textField(const TransferSettings &settings, int field)
{
    return settings.*settingField(field).text;
}
inline CheckState &flagField(TransferSettings &settings, int field)
{
    return settings.*settingField(field).flag;
}
inline CheckState flagField(const TransferSettings &settings, int field)
{
    return settings.*settingField(field).flag;
}

// The failure of record field `field` of the slot file at path.
ProgramError fieldError(int number, const QString &path, int field);

// A field's text as a 16-bit number; an empty field counts as 0.
// Throws 380 when the text is not a whole decimal number (a type mismatch,
// which has no number of its own here: for a flag it is an invalid value)
// and 6 when the number does not fit in 16 bits.
qint16 integerValue(const QString &text, const QString &path, int field);

// As integerValue, then 380 unless the number is a check state (0, 1, 2).
CheckState checkStateValue(const QString &text, const QString &path, int field);

// Sets the first fields.size() record fields of settings, in order.
// Throws the first field that does not convert; those before it are set.
void applyFields(TransferSettings &settings, const QStringList &fields, const QString &path);

} // namespace pakuro
