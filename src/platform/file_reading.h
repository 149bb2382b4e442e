#pragma once

#include <QString>

#include <memory>

class QIODevice;

namespace pakuro {

// Opens a file for reading by its exact bytes (see native_name.h), for
// readers that take a device rather than a path. Nothing when it cannot
// be opened or is not a regular file; opening never waits (a FIFO).
std::unique_ptr<QIODevice> openForReading(const QString &path);

} // namespace pakuro
