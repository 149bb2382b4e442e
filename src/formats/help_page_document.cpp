#include "help_page_document.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>

namespace pakuro {

QVariant HelpPageDocument::loadResource(int type, const QUrl &)
{
    // Rich text opens an image's file itself when what it is given is no
    // picture: an image is given a blank pixel, anything else empty data.
    if (type == QTextDocument::ImageResource) {
        static const QImage blank = [] {
            QImage pixel(1, 1, QImage::Format_ARGB32);
            pixel.fill(Qt::transparent);
            return pixel;
        }();
        return blank;
    }
    return QByteArray();
}

} // namespace pakuro
