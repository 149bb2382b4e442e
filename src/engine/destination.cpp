#include "destination.h"

#include "lookup.h"
#include "name_match.h"
#include "platform_error.h"

#include <limits>

namespace pakuro {
namespace {

QString numberedFolder(const TransferSettings &settings, FileSystem &fs)
{
    LookupCache lookups(fs);
    auto nameFor = [&](int number) {
        return settings.newFolderName + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
    };
    int number = 1;
    while (!lookups.lookup(settings.destinationFolder + nameFor(number), LookupScope::FilesAndFolders).isEmpty()) {
        if (number == std::numeric_limits<qint16>::max())
            throw PlatformError(err::Overflow, settings.destinationFolder + nameFor(number));
        ++number;
    }
    const QString folder = settings.destinationFolder + nameFor(number);
    fs.makeFolder(folder);
    return folder + separator();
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
