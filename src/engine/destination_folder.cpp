/*
 * Holds a destination path with trailing separators dropped and joins names onto it; also tells
 * single-level names from ones that could leave a folder.
 */
#include "destination_folder.h"

#include "name_match.h"

namespace pakuro {

DestinationFolder::DestinationFolder(const QString &folder) : path_(folder)
{
    // The size test keeps the root whole: "/a//" becomes "/a", while "/" stays "/".
    while (path_.size() > 1 && endsWithSeparator(path_))
        path_.chop(1);
}

QString DestinationFolder::pathOf(const QString &name) const
{
    return endsWithSeparator(path_) ? path_ + name : path_ + separator() + name;
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace pakuro
