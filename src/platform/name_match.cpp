#include "name_match.h"

#include <QDir>

namespace pakuro {
namespace {

// Classic wildcard match with backtracking on the last "*"; both sides folded.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

bool hasWildcards(const QString &pattern)
{
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

bool namesMatch(const QString &pattern, const QString &name)
{
    const QString foldedPattern = foldedName(pattern);
    const QString folded = foldedName(name);
    if (!hasWildcards(pattern))
        return foldedPattern == folded;
    return wildcardMatch(foldedPattern, folded);
}

SplitPath splitPath(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(separator());
    if (cut < 0)
        return {QString(), path};
    return {cut == 0 ? QString(separator()) : path.left(cut), path.mid(cut + 1)};
}

QChar separator()
{
    return QDir::separator();
}

bool endsWithSeparator(const QString &text)
{
    return text.endsWith(separator());
}

} // namespace pakuro
