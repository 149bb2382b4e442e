#include "destination.h"

#include "lookup.h"
#include "name_match.h"
#include "program_error.h"

#include <cerrno>
#include <limits>

namespace pakuro {
namespace {

void checkFits(FileSystem &fs, const QString &folder, const QString &name)
{
    if (!fs.nameFits(folder, name))
        throwErrno(ENAMETOOLONG, folder + name, Access::Write);
}

QString numberedName(const TransferSettings &settings, int number)
{
    return settings.newFolderName + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
}

// A transfer killed in the folder made before this one, on a file system
// without unnamed temporary files, left its temporaries there; no later
// transfer writes into that folder again, so this one clears them. A
// folder another transfer still writes into is left as it is.
void clearLeftoversOfEarlierFolder(const QString &folder, FileSystem &fs)
{
    try {
        const std::unique_ptr<FolderLock> lock = fs.lockFolder(folder);
        fs.removeLeftovers(folder);
    } catch (const ProgramError &) {
    }
}

DestinationFolder numberedFolder(const TransferSettings &settings, FileSystem &fs)
{
    const QString &parent = settings.destinationFolder;
    LookupCache lookups(fs);
    for (int number = 1;; ++number) {
        const QString name = numberedName(settings, number);
        if (lookups.find(parent, name, LookupScope::FilesAndFolders).isEmpty()) {
            checkFits(fs, parent, name);
            try {
                fs.makeFolder(parent + name);
                if (number > 1) {
                    const QString earlier =
                        lookups.find(parent, numberedName(settings, number - 1), LookupScope::FilesAndFolders);
                    if (!earlier.isEmpty())
                        clearLeftoversOfEarlierFolder(parent + earlier, fs);
                }
                return DestinationFolder(parent + name);
            } catch (const ProgramError &error) {
                // Made by another transfer meanwhile, or a name the lookup
                // does not see (a hidden one): the next number, then.
                if (error.number() != err::FileExists)
                    throw;
            }
        }
        if (number == std::numeric_limits<qint16>::max())
            throw ProgramError(err::Overflow, parent + name);
    }
}

DestinationFolder fixedFolder(const TransferSettings &settings, FileSystem &fs)
{
    const QString &parent = settings.destinationFolder;
    const QString &name = settings.newFolderName;
    if (name.isEmpty())
        return DestinationFolder(parent);
    if (fs.identify(parent + name))
        return DestinationFolder(parent + name);
    LookupCache lookups(fs);
    const QString found = lookups.find(parent, name, LookupScope::FilesAndFolders);
    if (!found.isEmpty())
        return DestinationFolder(parent + found);
    checkFits(fs, parent, name);
    fs.makeFolder(parent + name);
    return DestinationFolder(parent + name);
}

// An empty folder name stands for the destination itself.
bool pointsOutside(const QString &name)
{
    return !name.isEmpty() && !isPlainName(name);
}

} // namespace

DestinationFolder prepareDestination(const TransferSettings &settings, FileSystem &fs)
{
    return settings.createsNumberedFolder() ? numberedFolder(settings, fs) : fixedFolder(settings, fs);
}

void checkNamesStayInside(const TransferSettings &settings)
{
    if (pointsOutside(settings.newFolderName))
        throw ProgramError(err::PathFileAccess, settings.newFolderName, Detail::FolderNamePointsOutside);
    if (settings.renamesFiles() && pointsOutside(settings.namePattern))
        throw ProgramError(err::PathFileAccess, settings.namePattern, Detail::PatternPointsOutside);
}

} // namespace pakuro
