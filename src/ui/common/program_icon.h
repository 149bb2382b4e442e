#pragma once

#include <QIcon>

namespace pakuro {

// The program's own 32 × 32, 16-colour icon, built into the program, with
// its 16 × 16 and 24 × 24 drawings and, for screens of twice the density,
// the 24 and 32 drawings doubled pixel for pixel (48 and 64): no size is
// blurred by smooth scaling.
QIcon programIcon();

} // namespace pakuro
