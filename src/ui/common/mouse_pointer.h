#pragma once

namespace pakuro {

// The program-wide mouse pointer by the numbers the windows use:
// 0 default (no override), 1 arrow, 11 hourglass.
enum class MousePointer { Default = 0, Arrow = 1, Hourglass = 11 };
void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

} // namespace pakuro
