/*
 * Builds the program's icon from an XPM picture in its Qt resources.
 */
#include "program_icon.h"

namespace pakuro {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/pakuro/pakuro.xpm"));
}

} // namespace pakuro
