#include "file_system.h"

#include "native_name.h"

namespace pakuro {

bool FileSystem::nameFits(const QString &, const QString &name)
{
    constexpr qsizetype kNameBytes = 255;
    return encodeName(name).size() <= kNameBytes;
}

std::unique_ptr<JournalFile> FileSystem::startJournal(const QString &)
{
    return nullptr;
}

std::vector<std::unique_ptr<LeftJournal>> FileSystem::leftJournals(const QString &)
{
    return {};
}

} // namespace pakuro
