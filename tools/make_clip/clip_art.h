#pragma once

#include <QImage>

#include <vector>

namespace pakuro {

// The progress window's clip: a sheet of paper lifting out of one folder,
// flying over in an arc and dropping into the other, in 265 × 33 pixels
// of a small palette (Format_Indexed8, index 0 the background).
std::vector<QImage> drawWorkingClip();

} // namespace pakuro
