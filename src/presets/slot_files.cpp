#include "slot_files.h"

#include "name_match.h"

#include <QDir>
#include <QStandardPaths>

namespace pakuro {
namespace {

// One folder for the window program and pakuro-transfer alike.
QString configurationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pakuro");
}

QString picturesOrHome()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

QString slotFilePath(const QString &folder, int slot)
{
    const QString name = QStringLiteral("vemli%1.ini").arg(slot);
    // The folder ends with a separator only when it is the root.
    return endsWithSeparator(folder) ? folder + name : folder + separator() + name;
}

PresetFolders presetFoldersFor(const QString &programFolder, Installation installation)
{
    if (installation == Installation::Portable)
        return {programFolder, programFolder};
    return {configurationFolder(), picturesOrHome()};
}

void prepareSlotFolder(const QString &slotFolder)
{
    if (slotFolder == configurationFolder())
        QDir().mkpath(slotFolder);
}

} // namespace pakuro
