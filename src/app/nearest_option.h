#pragma once

#include <QString>
#include <QStringList>

namespace pakuro {

// The known name closest to a mistyped one ("dleete" gives "delete"),
// counting a letter added, left out or changed, or two neighbours swapped,
// as one edit each. Empty when none is close enough to be what was meant:
// at most two edits, and fewer than half the letters typed.
QString nearestOption(const QString &typed, const QStringList &known);

} // namespace pakuro
