#pragma once

#include "program_error.h"

namespace pakuro {

// error.message() as a message box shows it: the path in the shown form of
// a name (shownName), so that no character of a file or folder name can
// add lines to the box or reorder what it says.
QString shownMessage(const ProgramError &error);

} // namespace pakuro
