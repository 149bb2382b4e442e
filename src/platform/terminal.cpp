#include "terminal.h"

#include <unistd.h>

namespace pakuro {

bool isTerminal(std::FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

} // namespace pakuro
