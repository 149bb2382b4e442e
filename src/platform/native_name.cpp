#include "native_name.h"

namespace pakuro {
namespace {

constexpr char16_t kKeptByteBase = 0xDC00;

bool isKeptByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at data[i], or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF are not valid).
int validSequenceLength(const unsigned char *data, qsizetype size, qsizetype i)
{
    const unsigned char lead = data[i];
    int length;
    char32_t minimum;
    char32_t value;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = data[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// The characters that change the order or the lines of the text around
// them instead of showing as something.
bool reordersText(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E)    // embeddings, overrides, pop
           || (c >= 0x2066 && c <= 0x2069) // isolates
           || c == 0x200E || c == 0x200F   // left-to-right and right-to-left marks
           || c == 0x061C                  // Arabic letter mark
           || c == 0x2028 || c == 0x2029;  // line and paragraph separators
}

// What a character of a name shows as.
QChar shownCharacter(QChar c)
{
    const char16_t code = c.unicode();
    if (code < 0x20)
        return QChar(char16_t(0x2400 + code)); // the control pictures block: ␀ to ␟
    if (code == 0x7F)
        return QChar(char16_t(0x2421)); // ␡
    if ((code >= 0x80 && code <= 0x9F) || reordersText(code))
        return QChar::ReplacementCharacter;
    return c;
}

} // namespace

QString decodeName(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const int length = validSequenceLength(data, size, i);
        if (length == 0) {
            name.append(QChar(char16_t(kKeptByteBase + data[i])));
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(bytes.constData() + i, length));
        i += length;
    }
    return name;
}

QByteArray encodeName(const QString &name)
{
    if (!hasKeptBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            bytes.append(QStringView(name).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name[i]))
            continue;
        // A low surrogate right after a high one is half of a real character.
        if (i > 0 && name[i - 1].isHighSurrogate())
            continue;
        flushRun(i);
        bytes.append(char(name[i].unicode() - kKeptByteBase));
        runStart = i + 1;
    }
    flushRun(name.size());
    return bytes;
}

bool hasKeptBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isKeptByte(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QString displayName(const QString &name)
{
    if (!hasKeptBytes(name))
        return name;
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isKeptByte(shown[i]) && !(i > 0 && shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString shownName(const QString &name)
{
    QString shown = displayName(name);
    // Indexing, not iterating, so that a name with nothing to change is
    // not copied.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (const QChar visible = shownCharacter(c); visible != c)
            shown[i] = visible;
    }
    return shown;
}

QString convertCase(const QString &name, bool upperCase)
{
    if (!hasKeptBytes(name))
        return upperCase ? name.toUpper() : name.toLower();
    QString converted;
    converted.reserve(name.size());
    bool afterKeptByte = false;
    qsizetype runStart = 0;
    auto convertRun = [&](qsizetype end) {
        const QString run = name.mid(runStart, end - runStart);
        converted += upperCase ? run.toUpper() : run.toLower();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool kept = isKeptByte(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate());
        if (kept || afterKeptByte) {
            convertRun(i);
            converted += name[i];
            runStart = i + 1;
        }
        afterKeptByte = kept;
    }
    convertRun(name.size());
    return converted;
}

QByteArray fileUrl(const QString &path)
{
    return "file://" + encodeName(path).toPercentEncoding("/");
}

} // namespace pakuro
