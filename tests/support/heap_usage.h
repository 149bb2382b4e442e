#pragma once

#include <QtGlobal>

#include <optional>

// The bytes the allocator has handed out and not yet had back, across all
// threads; nothing where the C library cannot tell. Tests compare it before
// and after a reader runs to see the memory that what it read really holds.
std::optional<qint64> heapBytesInUse();
