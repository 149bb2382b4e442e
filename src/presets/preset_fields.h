#pragma once

#include "platform_error.h"
#include "transfer_settings.h"

#include <QStringList>

namespace pakuro {

// A slot record holds the ten settings in a fixed order: fields 1 to 4 are
// the texts (Text1..Text4: source, destination, new folder name, pattern),
// fields 5 to 10 the flags (Check1..Check6: delete, auto folder, overwrite,
// auto rename, upper case, preview).
inline constexpr int kRecordFields = 10;
inline constexpr int kTextFields = 4;

inline bool isTextField(int field) { return field <= kTextFields; }
// The check box a flag field belongs to: field 5 → Check1 ... field 10 → Check6.
inline int checkBoxOfField(int field) { return field - kTextFields; }

// The setting stored in record field 1..4 (texts) or 5..10 (flags).
QString &textField(TransferSettings &settings, int field);
const QString &textField(const TransferSettings &settings, int field);
CheckState &flagField(TransferSettings &settings, int field);
CheckState flagField(const TransferSettings &settings, int field);

// The failure of record field `field` of the slot file at path.
PlatformError fieldError(int number, const QString &path, int field);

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
