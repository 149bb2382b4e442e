#include "input_guard.h"

#include <QCoreApplication>
#include <QEvent>

namespace pakuro {
namespace {

bool isInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close:
        // The frame's close button; close() from the program is not spontaneous.
        return event.spontaneous();
    default: return false;
    }
}

} // namespace

InputGuard::InputGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputGuard::~InputGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGuard::eventFilter(QObject *, QEvent *event)
{
    if (!isInput(*event))
        return false;
    // A close request that is refused must say so, or the window system
    // may take the window away regardless.
    event->ignore();
    return true;
}

} // namespace pakuro
