#include "whole_file.h"

#include "native_name.h"
#include "program_error.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {
namespace {

// Closes a descriptor when it goes out of scope.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int get() const { return fd_; }
    // Closes now and gives the errno of a failed close, or 0.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Returns 0 or the errno of the failed write.
int writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += done;
        size -= done;
    }
    return 0;
}

// A name beside path that nothing else uses, created empty with the mode
// a new file gets (the umask applies, as for any file the program saves).
std::pair<QString, int> createTemporaryBeside(const QString &path)
{
    const QFileInfo info(path);
    for (int attempt = 0;; ++attempt) {
        const QString temporary =
            info.path() + QStringLiteral("/.%1.%2.tmp")
                              .arg(info.fileName())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {temporary, fd};
        if (errno != EEXIST || attempt == 100)
            throwErrno(errno, path, Access::Write);
    }
}

} // namespace

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    OpenFile file(::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        throwErrno(errno, path, Access::Read);
    // Opening never waits (a FIFO). One byte more than allowed tells a file
    // that is too large, one still growing included.
    QByteArray contents(limit + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < contents.size()) {
        const ssize_t done = ::read(file.get(), contents.data() + got, size_t(contents.size() - got));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno, path, Access::Read);
        }
        if (done == 0)
            break;
        got += done;
    }
    if (got > limit)
        throw ProgramError(err::PathFileAccess, path, Detail::TooLargeToRead).withValues(limit);
    contents.truncate(got);
    return contents;
}

void replaceWholeFile(const QString &path, const QByteArray &contents)
{
    auto [temporary, fd] = createTemporaryBeside(path);
    const QByteArray temporaryName = encodeName(temporary);
    OpenFile file(fd);
    int error = writeAll(file.get(), contents.constData(), contents.size());
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (const int closeError = file.close(); error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporaryName.constData(), encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryName.constData());
        throwErrno(error, path, Access::Write);
    }
    // The new name is on the disk only once the folder is flushed; a file
    // system that cannot flush a folder (EINVAL) has nothing to flush.
    OpenFile folder(::open(encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && ::fsync(folder.get()) != 0 && errno != EINVAL)
        throwErrno(errno, path, Access::Write);
}

} // namespace pakuro
