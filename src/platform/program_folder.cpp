/*
 * Gives the program's folder and decides from how it ends whether this copy is installed or
 * portable.
 */
#include "program_folder.h"

#include <QCoreApplication>

namespace pakuro {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

Installation installationOf(const QString &programFolder)
{
    // The leading slash stops a last folder name that merely ends in the same letters from
    // matching.
    const QString installed = QLatin1Char('/') + QStringLiteral(PAKURO_INSTALL_PROGRAM_DIR);
    return programFolder.endsWith(installed) ? Installation::Installed : Installation::Portable;
}

} // namespace pakuro
