/*
 * Builds the slot record from settings: texts quoted, flags in decimal, all in field order and
 * encoded by encodePresetText; requireStorable is the check to run before it.
 */
#include "preset_record.h"

#include "preset_encoding.h"
#include "preset_fields.h"
#include "program_error.h"

namespace pakuro {

QByteArray formatRecord(const TransferSettings &settings)
{
    QStringList fields;
    for (int field = 1; field <= kRecordFields; ++field) {
        if (isTextField(field))
            fields.append(QLatin1Char('"') + textField(settings, field) + QLatin1Char('"'));
        else
            fields.append(QString::number(flagField(settings, field)));
    }
    return encodePresetText(fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
}

void requireStorable(const TransferSettings &settings, const QString &path)
{
    // Fields 1 to kTextFields are all of the texts, since setting_fields.h asserts that every text
    // comes before the first flag.
    for (int field = 1; field <= kTextFields; ++field) {
        if (textField(settings, field).contains(QLatin1Char('"')))
            throw ProgramError(err::InvalidPropertyValue, path, Detail::QuoteInText).withValues(field);
    }
}

} // namespace pakuro
