#include "slot_files.h"

#include "name_match.h"

namespace pakuro {

QString slotFilePath(const QString &programFolder, int slot)
{
    const QString name = QStringLiteral("vemli%1.ini").arg(slot);
    // The program folder ends with a separator only when it is the root.
    return endsWithSeparator(programFolder) ? programFolder + name : programFolder + separator() + name;
}

} // namespace pakuro
