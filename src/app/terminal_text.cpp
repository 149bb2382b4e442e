#include "terminal_text.h"

#include "native_name.h"

namespace pakuro {
namespace {

bool reordersText(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// The escape for c, or empty text when c may be written as it is.
QString escapeOf(char32_t c)
{
    switch (c) {
    case '\n': return QStringLiteral("\\n");
    case '\r': return QStringLiteral("\\r");
    case '\t': return QStringLiteral("\\t");
    case 0x1B: return QStringLiteral("\\e");
    case '\\': return QStringLiteral("\\\\");
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (reordersText(c))
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return {};
}

// Calls out(piece, isEscape) for every run of text and every escape.
template<typename Out> void walk(const QString &text, Out out)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString escape;
        qsizetype width = 1;
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            width = 2; // a character outside the basic plane: never a control
        } else if (unit.isSurrogate()) {
            // A byte that is not text, kept as a lone surrogate by the listing.
            const QByteArray bytes = encodeName(QString(unit));
            escape = QStringLiteral("\\x%1").arg(uint(uchar(bytes.isEmpty() ? 0 : bytes[0])), 2, 16, QLatin1Char('0'));
        } else {
            escape = escapeOf(unit.unicode());
        }
        if (escape.isEmpty()) {
            plain += text.mid(i, width);
            i += width - 1;
            continue;
        }
        if (!plain.isEmpty())
            out(std::exchange(plain, {}), false);
        out(escape, true);
    }
    if (!plain.isEmpty())
        out(plain, false);
}

bool needsNoQuotes(const QString &text)
{
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() || QStringLiteral("/._-+,:@%").contains(c)))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

QString terminalText(const QString &text)
{
    QString shown;
    walk(text, [&](const QString &piece, bool) { shown += piece; });
    return shown;
}

QString shellQuoted(const QString &path)
{
    if (needsNoQuotes(path))
        return path;
    QString quoted;
    walk(path, [&](const QString &piece, bool isEscape) {
        if (isEscape) {
            quoted += QStringLiteral("$'") + piece + QLatin1Char('\'');
            return;
        }
        quoted +=
            QLatin1Char('\'') + QString(piece).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    });
    return quoted;
}

} // namespace pakuro
