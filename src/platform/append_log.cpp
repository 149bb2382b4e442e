#include "append_log.h"

#include "posix_io.h"
#include "program_error.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {

AppendLog::AppendLog(const QString &path) : path_(path)
{
    fd_ = ::open(posix::nativePath(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0666);
    if (fd_ < 0)
        throwErrno(errno, path, Access::Write);
    // Once open, a reader of a FIFO is there: waiting for it to take a line
    // is what a pipe does. A reader that goes away is an error, not a signal.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);
}

AppendLog::~AppendLog()
{
    ::close(fd_);
}

bool AppendLog::append(const QByteArray &line)
{
    return posix::writeAll(fd_, line.constData(), size_t(line.size())) == 0;
}

} // namespace pakuro
