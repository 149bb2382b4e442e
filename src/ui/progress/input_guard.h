#pragma once

#include <QObject>

namespace pakuro {

// While it exists, no input reaches any window of the program: mouse
// buttons and moves, the wheel, keys and shortcuts, drops, and the close
// buttons of the window frames are dropped. Painting, timers and queued
// calls go on, so windows keep repainting while work runs elsewhere.
// Closing a window from the program itself still works. Needs a
// QApplication; create and destroy it on the GUI thread.
class InputGuard : public QObject {
public:
    InputGuard();
    ~InputGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace pakuro
