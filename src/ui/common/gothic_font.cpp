/*
 * Builds the windows' font from a family list that Qt tries in order, at the requested point size.
 */
#include "gothic_font.h"

#include <QStringList>

namespace pakuro {

QFont gothicFont(qreal pointSize)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace pakuro
