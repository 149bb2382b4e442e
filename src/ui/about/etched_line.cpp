/*
 * Paints the etched separator: row 0 grey and row 1 white, each across the whole width, with any
 * lower rows left unpainted.
 */
#include "etched_line.h"

#include <QPainter>

namespace pakuro {

EtchedLine::EtchedLine(QWidget *parent) : QWidget(parent) {}

void EtchedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, QColor(0x80, 0x80, 0x80));
    painter.fillRect(0, 1, width(), 1, Qt::white);
}

} // namespace pakuro
