#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace pakuro {

// While it exists, no input reaches any window of the program: mouse
// buttons and moves, the wheel, keys and shortcuts, drops, and the close
// buttons of the window frames are dropped. Painting, timers and queued
// calls go on, so windows keep repainting while work runs elsewhere.
// Closing a window from the program itself still works. Needs a
// QApplication; create and destroy it on the GUI thread.
//
// Two things still get through. Esc in closable, and the close button of
// its frame (Alt+F4 too), are not dropped but handed to closeAsked, called
// afterwards from the event loop, never from inside the event; the window
// stays. And a modal box opened meanwhile (the question closeAsked asks)
// takes its input as usual: the others still get none.
class InputGuard : public QObject {
public:
    InputGuard(QWidget *closable = nullptr, std::function<void()> closeAsked = {});
    ~InputGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool asksToClose(QObject *watched, const QEvent &event) const;

    QPointer<QWidget> closable_;
    std::function<void()> closeAsked_;
};

} // namespace pakuro
