#include "destination.h"

#include "lookup.h"
#include "name_match.h"
#include "program_error.h"

#include <limits>

namespace pakuro {
namespace {

QString numberedFolder(const TransferSettings &settings, FileSystem &fs)
{
    LookupCache lookups(fs);
    auto nameFor = [&](int number) {
        return settings.newFolderName + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
    };
    for (int number = 1;; ++number) {
        const QString folder = settings.destinationFolder + nameFor(number);
        if (lookups.lookup(folder, LookupScope::FilesAndFolders).isEmpty()) {
            try {
                fs.makeFolder(folder);
                return folder + separator();
            } catch (const ProgramError &error) {
                // Made by another transfer meanwhile, or a name the lookup
                // does not see (a hidden one): the next number, then.
                if (error.number() != err::FileExists)
                    throw;
            }
        }
        if (number == std::numeric_limits<qint16>::max())
            throw ProgramError(err::Overflow, folder);
    }
}

QString fixedFolder(const TransferSettings &settings, FileSystem &fs)
{
    const QString &name = settings.newFolderName;
    if (name.isEmpty())
        return settings.destinationFolder + separator();
    const QString found = lookup(fs, settings.destinationFolder + name, LookupScope::FilesAndFolders);
    if (!found.isEmpty() && foldedName(found) == foldedName(name))
        return settings.destinationFolder + found + separator();
    fs.makeFolder(settings.destinationFolder + name);
    return settings.destinationFolder + name + separator();
}

} // namespace

QString prepareDestination(const TransferSettings &settings, FileSystem &fs)
{
    return settings.createsNumberedFolder() ? numberedFolder(settings, fs) : fixedFolder(settings, fs);
}

} // namespace pakuro
