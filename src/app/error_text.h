#pragma once

#include "program_error.h"

namespace pakuro {

// A failure as pakuro-transfer reports it, in the language of the run:
// "<meaning> (error N)", the path and the detail on lines of their own.
QString errorText(const ProgramError &failure);

} // namespace pakuro
