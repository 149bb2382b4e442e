#include "posix_io.h"

#include "native_name.h"
#include "program_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro::posix {

QByteArray nativePath(const QString &path)
{
    return encodeName(path);
}

void Fd::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int Fd::closeChecked()
{
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

Hasher::Hasher() : state_(XXH3_createState())
{
    XXH3_64bits_reset(state_.get());
}

void Hasher::add(const char *data, size_t size)
{
    XXH3_64bits_update(state_.get(), data, size);
    size_ += qint64(size);
}

Checksum Hasher::result() const
{
    return {XXH3_64bits_digest(state_.get()), size_};
}

ssize_t readSome(int fd, char *buffer, size_t size)
{
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

int writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += done;
        size -= size_t(done);
    }
    return 0;
}

QString folderOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QStringLiteral(".");
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

Fd openFolder(const QString &folder)
{
    const QByteArray native = nativePath(folder);
    Fd dir(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        const int error = errno;
        struct stat info;
        if (error == ENOTDIR && ::stat(native.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            throw ProgramError(err::PathNotFound, folder, Detail::NotAFolder);
        if (error == ENOENT || error == ENOTDIR)
            throw ProgramError(err::PathNotFound, folder);
        throwErrno(error, folder);
    }
    return dir;
}

} // namespace pakuro::posix
