#pragma once

#include <QWidget>

namespace pakuro {

// A horizontal etched separator: a grey line with a white line right under
// it, each one pixel high, across the widget's whole width. Give it a
// height of 2.
class EtchedLine : public QWidget {
    Q_OBJECT
public:
    explicit EtchedLine(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pakuro
