#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The bytes the allocator has handed out and not yet had back, across all
// threads; nothing where the C library cannot tell. Tests compare it before
// and after a reader runs to see the memory that what it read really holds.
std::optional<qint64> heapBytesInUse();

// Runs work and returns the most the heap grew beyond what it held before
// while work ran, looked at every millisecond from a thread of its own (a
// buffer that lives for less may go unseen); nothing where the C library
// cannot tell.
std::optional<qint64> heapGrowthDuring(const std::function<void()> &work);
