#include "mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace pakuro {

void setMousePointer(MousePointer pointer)
{
    // Keep at most one override, so that setting the pointer twice and
    // then back to the default really restores it.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (pointer == MousePointer::Arrow)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

MousePointer mousePointer()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    if (!cursor)
        return MousePointer::Default;
    return cursor->shape() == Qt::WaitCursor ? MousePointer::Hourglass : MousePointer::Arrow;
}

} // namespace pakuro
