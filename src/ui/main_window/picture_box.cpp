/*
 * Builds the sunken frame and keeps its client widget filling the frame's contents rectangle.
 */
#include "picture_box.h"

namespace pakuro {

PictureBox::PictureBox(QWidget *parent) : QFrame(parent), client_(new QWidget(this))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setBackgroundRole(QPalette::Base);
    client_->setForegroundRole(QPalette::Text);
    client_->setAutoFillBackground(true);
    client_->setGeometry(contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Recomputed after each resize, as the border keeps contentsRect inside the frame.
    client_->setGeometry(contentsRect());
}

} // namespace pakuro
