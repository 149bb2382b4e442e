#pragma once

class QWidget;

namespace pakuro {

// Makes the check box and option button indicators of every check box and
// option button under area no taller than the control itself, so that a
// control placed lower than the style's indicator (a 13-pixel check box, a
// 12-pixel option button) shows its whole indicator instead of a clipped
// one. Controls tall enough keep the style's own size; the controls keep
// their geometry. The style used lives as long as area.
void fitIndicatorsToHeight(QWidget *area);

} // namespace pakuro
