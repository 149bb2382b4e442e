/*
 * Asks the system whether a stdio stream is a terminal, and how many columns wide it is.
 */
#include "terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace pakuro {

bool isTerminal(std::FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

int terminalColumns(std::FILE *stream)
{
    struct winsize size {};
    // On a stream that is no terminal the ioctl fails, which gives 0.
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace pakuro
