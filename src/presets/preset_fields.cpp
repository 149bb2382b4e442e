/*
 * Turns the text fields of a slot record into settings. integerValue checks for a 16-bit whole
 * number, checkStateValue narrows that to 0..2, and applyFields stores each field in its text or
 * flag setting, stopping at the first field that does not convert.
 */
#include "preset_fields.h"

#include <QRegularExpression>

namespace pakuro {

ProgramError fieldError(int number, const QString &path, int field)
{
    return ProgramError(number, path, Detail::PresetField).withValues(field);
}

qint16 integerValue(const QString &text, const QString &path, int field)
{
    // Only ASCII digits with one optional sign are accepted; inner spaces, a decimal point or a
    // letter fail with 380.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?([0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const QRegularExpressionMatch match = wholeNumber.match(trimmed);
    if (!match.hasMatch())
        throw fieldError(err::InvalidPropertyValue, path, field);

    // Digits are accumulated with a cap, so that any length of digits ends
    // in an overflow rather than a wrapped value.
    qint32 magnitude = 0;
    for (QChar digit : match.capturedView(1)) {
        magnitude = magnitude * 10 + digit.digitValue();
        // The cap of 32768 lets -32768 through; for "40000", 4000*10+0 passes the cap and throws
        // at the last digit.
        if (magnitude > 32768)
            throw fieldError(err::Overflow, path, field);
    }
    const qint32 value = trimmed.startsWith(QLatin1Char('-')) ? -magnitude : magnitude;
    // Positive 32768 is the one magnitude that passes the cap yet still overflows here.
    if (value > 32767)
        throw fieldError(err::Overflow, path, field);
    return qint16(value);
}

CheckState checkStateValue(const QString &text, const QString &path, int field)
{
    const qint16 value = integerValue(text, path, field);
    if (value < 0 || value > 2)
        throw fieldError(err::InvalidPropertyValue, path, field);
    return value;
}

void applyFields(TransferSettings &settings, const QStringList &fields, const QString &path)
{
    // Fields past kRecordFields are ignored; with fewer fields, the later settings keep the values
    // they had.
    for (int field = 1; field <= fields.size() && field <= kRecordFields; ++field) {
        const QString &value = fields[field - 1];
        if (isTextField(field))
            textField(settings, field) = value;
        else
            flagField(settings, field) = checkStateValue(value, path, field);
    }
}

} // namespace pakuro
