/*
 * Measures contrast from relative luminance, then picks the first candidate colour that reaches a
 * ratio of 4.5 against a background.
 */
#include "readable_colour.h"

#include <algorithm>
#include <cmath>

namespace pakuro {
namespace {

// Text this far from its background reads comfortably.
constexpr double kReadableContrast = 4.5;

double relativeLuminance(const QColor &colour)
{
    // Undoes the sRGB curve for one channel in the range 0..1: dark values scale linearly and the
    // rest follow the 2.4 power.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Adding 0.05 to both sides keeps the ratio finite for black, so black on white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &wanted, std::initializer_list<QColor> fallbacks)
{
    // With no fallbacks, wanted is returned even when it fails the test.
    if (contrastRatio(wanted, background) >= kReadableContrast || fallbacks.size() == 0)
        return wanted;
    for (const QColor &fallback : fallbacks) {
        if (contrastRatio(fallback, background) >= kReadableContrast)
            return fallback;
    }
    return *(fallbacks.end() - 1);
}

} // namespace pakuro
