#pragma once

#include <QFrame>

namespace pakuro {

// A frame with a sunken border and a client area in the window colour.
// Controls placed in it are children of clientArea() and positioned
// relative to it; whatever reaches past the client area is cut off.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    QWidget *clientArea() const { return client_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *client_;
};

} // namespace pakuro
