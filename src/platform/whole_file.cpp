#include "whole_file.h"

#include "posix_io.h"
#include "program_error.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {
using namespace posix;

namespace {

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
        const int fd = ::open(nativePath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {temporary, fd};
        if (errno != EEXIST || attempt == 100)
            throwErrno(errno, path, Access::Write);
    }
}

} // namespace

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    Fd file(::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        throwErrno(errno, path, Access::Read);
    // Opening never waits (a FIFO); anything but a file is refused before it
    // is read, since reading a FIFO or a device may wait for ever or never end.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throwErrno(errno, path, Access::Read);
    if (S_ISDIR(status.st_mode))
        throwErrno(EISDIR, path, Access::Read);
    if (!S_ISREG(status.st_mode))
        throw ProgramError(err::PathFileAccess, path, Detail::NotAFile);
    // One byte more than allowed tells a file that is too large, one still
    // growing included.
    QByteArray contents(limit + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < contents.size()) {
        const ssize_t done = readSome(file.get(), contents.data() + got, size_t(contents.size() - got));
        if (done < 0)
            throwErrno(errno, path, Access::Read);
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
    const QByteArray temporaryName = nativePath(temporary);
    Fd file(fd);
    int error = writeAll(file.get(), contents.constData(), size_t(contents.size()));
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (const int closeError = file.closeChecked(); error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporaryName.constData(), nativePath(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryName.constData());
        throwErrno(error, path, Access::Write);
    }
    // The new name is on the disk only once the folder is flushed; a file
    // system that cannot flush a folder (EINVAL) has nothing to flush.
    Fd folder(::open(nativePath(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid() && ::fsync(folder.get()) != 0 && errno != EINVAL)
        throwErrno(errno, path, Access::Write);
}

} // namespace pakuro
