#include "input_guard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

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

// Whether watched is window or lies in it: one of its widgets, or the
// window the window system knows it by.
bool liesIn(QObject *watched, const QWidget *window)
{
    if (!window)
        return false;
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window() == window;
    return watched == window->windowHandle();
}

} // namespace

InputGuard::InputGuard(QWidget *closable, std::function<void()> closeAsked)
    : closable_(closable), closeAsked_(std::move(closeAsked))
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputGuard::~InputGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInput(*event))
        return false;
    if (liesIn(watched, QApplication::activeModalWidget()))
        return false;
    if (closeAsked_ && asksToClose(watched, *event))
        QMetaObject::invokeMethod(this, closeAsked_, Qt::QueuedConnection);
    // A close request that is refused must say so, or the window system
    // may take the window away regardless.
    event->ignore();
    return true;
}

// A key reaches the window system's window first and its focus widget
// next, but the first is dropped here: a press is seen once. Held down,
// Esc repeats; only the first press counts, so that the repeats cannot
// answer the question it brings up.
bool InputGuard::asksToClose(QObject *watched, const QEvent &event) const
{
    if (!liesIn(watched, closable_))
        return false;
    if (event.type() == QEvent::Close)
        return true;
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    return key.key() == Qt::Key_Escape && !key.isAutoRepeat() && key.modifiers() == Qt::NoModifier;
}

} // namespace pakuro
