#pragma once

#include <QString>

namespace pakuro {

// The folder of the running program, links resolved, without a final
// separator except for the root. Needs a QCoreApplication.
QString programFolder();

} // namespace pakuro
