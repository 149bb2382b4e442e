/*
 * Runs each argv entry through decodeName, the program name included, so bytes that are not UTF-8
 * reach the list intact.
 */
#include "native_arguments.h"

#include "native_name.h"

namespace pakuro {

QStringList nativeArguments(int argc, const char *const argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << decodeName(QByteArray(argv[i]));
    return arguments;
}

} // namespace pakuro
