#include "destination_folder.h"

#include "name_match.h"

namespace pakuro {

DestinationFolder::DestinationFolder(const QString &folder) : path_(folder)
{
    while (path_.size() > 1 && endsWithSeparator(path_))
        path_.chop(1);
}

QString DestinationFolder::pathOf(const QString &name) const
{
    return endsWithSeparator(path_) ? path_ + name : path_ + separator() + name;
}

} // namespace pakuro
