#include "file_system.h"

#include "native_name.h"

namespace pakuro {

bool FileSystem::nameFits(const QString &, const QString &name)
{
    constexpr qsizetype kNameBytes = 255;
    return encodeName(name).size() <= kNameBytes;
}

} // namespace pakuro
