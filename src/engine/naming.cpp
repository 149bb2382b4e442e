/*
 * Builds the parts of numbered copy names: a pattern's lower-cased prefix and digit width, the
 * zero-filled counter, a name's last four characters, and a path whose last component alone is
 * recased.
 */
#include "naming.h"

#include "name_match.h"
#include "native_name.h"

namespace pakuro {

NamePattern parseNamePattern(const QString &pattern)
{
    constexpr int kMaxWidth = 10;
    const qsizetype hash = pattern.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {pattern.toLower(), 1};
    // "img###" gives prefix "img", width 3; "a#b" gives width 2, since every character from the
    // "#" to the end counts.
    return {pattern.left(hash).toLower(), int(qMin<qsizetype>(pattern.size() - hash, kMaxWidth))};
}

QString numberText(int counter, int width)
{
    return QStringLiteral("%1").arg(counter, width, 10, QLatin1Char('0'));
}

QString nameTail(const QString &name)
{
    // Characters, not UTF-16 units: a pair that stands for one character
    // is never split.
    constexpr int kTailCharacters = 4;
    qsizetype start = name.size();
    for (int taken = 0; taken < kTailCharacters && start > 0; ++taken) {
        --start;
        if (start > 0 && name[start].isLowSurrogate() && name[start - 1].isHighSurrogate())
            --start;
    }
    return name.mid(start);
}

QString caseOf(const QString &path, bool upperCase)
{
    // With no separator, lastIndexOf gives -1, so cut is 0 and the whole path is recased.
    const qsizetype cut = path.lastIndexOf(separator()) + 1;
    const QString name = path.mid(cut);
    return path.left(cut) + convertCase(name, upperCase);
}

} // namespace pakuro
