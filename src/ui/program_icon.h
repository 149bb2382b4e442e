#pragma once

#include <QIcon>

namespace pakuro {

// The program's own 32 × 32, 16-colour icon, built into the program.
QIcon programIcon();

} // namespace pakuro
