#include "indicator_fit_style.h"

#include <QCheckBox>
#include <QProxyStyle>
#include <QRadioButton>

#include <algorithm>

namespace pakuro {
namespace {

// The application's style, with indicators shrunk to the control's height.
// The style draws and hit-tests the indicator in a square of these
// metrics, so the whole box or circle then lies inside the control.
class IndicatorFitStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int styleSize = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return widget ? std::min(styleSize, widget->height()) : styleSize;
        default: return styleSize;
        }
    }
};

} // namespace

void fitIndicatorsToHeight(QWidget *area)
{
    auto *style = new IndicatorFitStyle;
    // Made after the controls, the style goes after them too when area is
    // destroyed.
    style->setParent(area);
    for (QCheckBox *box : area->findChildren<QCheckBox *>())
        box->setStyle(style);
    for (QRadioButton *button : area->findChildren<QRadioButton *>())
        button->setStyle(style);
}

} // namespace pakuro
