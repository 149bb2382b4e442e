/*
 * Default behaviour for FileSystem: a 255-byte name limit, no journal, and no left journals, for
 * implementations that do not override them.
 */
#include "file_system.h"

#include "native_name.h"

namespace pakuro {

bool NameRule::takes(const QString &name) const
{
    // FAT-style rules count the UTF-16 units of the shown name; the others count the bytes of its
    // on-disk encoding.
    return (countsUtf16Units ? displayName(name).size() : encodeName(name).size()) <= longest;
}

NameRule FileSystem::nameRule(const QString &)
{
    // A default NameRule means 255 bytes.
    return {};
}

std::unique_ptr<JournalFile> FileSystem::startJournal(const QString &)
{
    // Returning nothing means no journal can be kept, so a killed transfer leaves its sources and
    // copies both in place.
    return nullptr;
}

std::vector<std::unique_ptr<LeftJournal>> FileSystem::leftJournals(const QString &)
{
    return {};
}

} // namespace pakuro
