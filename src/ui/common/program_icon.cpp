/*
 * Assembles the program icon from three built-in pixmaps, and adds pixel-doubled copies of the
 * larger two so that high-density screens get sizes that are not blurred.
 */
#include "program_icon.h"

#include <QPixmap>

namespace pakuro {

QIcon programIcon()
{
    QIcon icon;
    // The 16 × 16 drawing would clash with the 32 × 32 icon if doubled.
    const std::pair<const char *, bool> drawings[] = {
        {"pakuro-16.xpm", false}, {"pakuro-24.xpm", true}, {"pakuro.xpm", true}};
    for (const auto &[name, doubled] : drawings) {
        const QPixmap art(QStringLiteral(":/pakuro/") + QLatin1String(name));
        icon.addPixmap(art);
        // Fast transformation repeats pixels rather than interpolating them.
        if (doubled)
            icon.addPixmap(art.scaled(art.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

} // namespace pakuro
