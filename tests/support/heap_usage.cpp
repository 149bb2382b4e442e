#include "heap_usage.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

std::optional<qint64> heapBytesInUse()
{
#if defined(__GLIBC__)
    // Summed over every arena: small blocks plus the large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return std::nullopt;
#endif
}
