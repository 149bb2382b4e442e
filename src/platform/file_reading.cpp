/*
 * Opens a file by its exact name bytes and hands it over as a QIODevice, refusing anything that is
 * not a regular file without ever waiting on it.
 */
#include "file_reading.h"

#include "native_name.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {

std::unique_ptr<QIODevice> openForReading(const QString &path)
{
    // O_NONBLOCK keeps a FIFO with no writer from stalling the open; O_NOCTTY and O_CLOEXEC keep
    // the descriptor from becoming a terminal or leaking into child processes.
    const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // The check is made on the open descriptor rather than the path, so a name swapped after
    // opening cannot slip a device or FIFO through.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns the descriptor from here on; only when this open fails
    // does the function close it itself.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace pakuro
