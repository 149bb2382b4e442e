#include "slot_files.h"

#include "name_match.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pakuro {

QString slotFilePath(const QString &folder, int slot)
{
    const QString name = QStringLiteral("vemli%1.ini").arg(slot);
    // The folder ends with a separator only when it is the root.
    return endsWithSeparator(folder) ? folder + name : folder + separator() + name;
}

QString slotFolderFor(const QString &programFolder)
{
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    // One folder for the window program and pakuro-transfer alike.
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pakuro");
    QDir().mkpath(configFolder);
    return configFolder;
}

} // namespace pakuro
