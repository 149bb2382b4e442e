#pragma once

#include <QString>

namespace pakuro {

// Loads the program's catalogue for the user's language (compiled into the
// program) and, with it, Qt's own for the same language, so that a run
// speaks one language: English where the program has no catalogue.
// Needs a QCoreApplication.
void installTranslations(const QString &catalogue);

} // namespace pakuro
