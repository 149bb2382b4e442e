#pragma once

#include <QColor>

#include <initializer_list>

namespace pakuro {

// How far apart two colours stand for the eye, from 1 (the same colour) to
// 21 (black on white), as accessibility guidelines measure it.
double contrastRatio(const QColor &a, const QColor &b);

// wanted, when it stands out on background; otherwise the first of the
// fallbacks that does, and the last fallback when none does. Fixed colours
// that suit a light window (black text, a blue address) thus give way to
// the palette's on a dark theme.
QColor readableOn(const QColor &background, const QColor &wanted, std::initializer_list<QColor> fallbacks);

} // namespace pakuro
