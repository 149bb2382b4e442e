#pragma once

#include <cstdio>

namespace pakuro {

// True when stream is attached to a terminal.
bool isTerminal(std::FILE *stream);

} // namespace pakuro
