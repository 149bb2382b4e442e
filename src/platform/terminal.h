#pragma once

#include <cstdio>

namespace pakuro {

// True when stream is attached to a terminal.
bool isTerminal(std::FILE *stream);

// The width of the terminal stream is attached to, in columns; 0 when it
// is not a terminal or does not say.
int terminalColumns(std::FILE *stream);

} // namespace pakuro
