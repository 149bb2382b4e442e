/*
 * Case-folded name keys, and path splitting at the platform separator.
 */
#include "name_match.h"

#include <QDir>

namespace pakuro {

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

SplitPath splitPath(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(separator());
    if (cut < 0)
        return {QString(), path};
    // A cut at 0 means a child of the root: "/a" splits into "/" and "a".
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
