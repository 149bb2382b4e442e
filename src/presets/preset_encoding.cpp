#include "preset_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pakuro {

QByteArray encodePresetText(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString decodePresetText(const QByteArray &bytes)
{
    // Stateless: a sequence cut off at the end of the file is an error too.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;

    QStringDecoder windowsJapanese("windows-31j", QStringConverter::Flag::Stateless);
    if (!windowsJapanese.isValid())
        windowsJapanese = QStringDecoder("Shift_JIS", QStringConverter::Flag::Stateless);
    if (!windowsJapanese.isValid())
        return text; // a Qt without ICU: the UTF-8 reading with replacement characters
    return windowsJapanese.decode(bytes);
}

} // namespace pakuro
