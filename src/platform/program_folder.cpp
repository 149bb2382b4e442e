#include "program_folder.h"

#include <QCoreApplication>

namespace pakuro {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace pakuro
