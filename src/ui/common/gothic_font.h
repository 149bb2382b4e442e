#pragma once

#include <QFont>

namespace pakuro {

// The point size of the windows' default font.
inline constexpr qreal kDefaultPointSize = 9.0;

// "ＭＳ Ｐゴシック" at pointSize, falling back to the metrically close
// IPAPGothic and then to Noto Sans CJK JP where it is not installed.
QFont gothicFont(qreal pointSize = kDefaultPointSize);

} // namespace pakuro
