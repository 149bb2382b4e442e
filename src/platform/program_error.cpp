/*
 * Builds ProgramError values and turns errno values into them. errorNumberFromErrno() maps an
 * errno to one of the program's error numbers. errnoError() adds to that the errno itself and the
 * kind of access, and tells a missing folder from a missing file; throwErrno() throws the result.
 * The with…() setters return the same object, so they can be chained on a temporary before it is
 * thrown.
 */
#include "program_error.h"

#include "error_words.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace pakuro {

ProgramError::ProgramError(int number, QString path, Detail detail)
    : number_(number), path_(std::move(path)), detail_(detail)
{
}

ProgramError &ProgramError::withValues(qint64 first, qint64 second)
{
    values_[0] = first;
    values_[1] = second;
    return *this;
}

ProgramError &ProgramError::withText(QString text)
{
    text_ = std::move(text);
    return *this;
}

ProgramError &ProgramError::withSystemError(int errnoValue, Access access)
{
    systemError_ = errnoValue;
    access_ = access;
    // A detail already set, such as CannotReadBack, is kept; only an error without one becomes a
    // system error.
    if (detail_ == Detail::None)
        detail_ = Detail::System;
    return *this;
}

QString ProgramError::message() const
{
    return errorText(*this, Language::Japanese);
}

const char *ProgramError::what() const noexcept
{
    // The English text is built on the first call and kept in what_, so the pointer returned stays
    // valid for as long as the error object does.
    if (what_.isEmpty())
        what_ = errorText(*this, Language::English).toUtf8();
    return what_.constData();
}

int errorNumberFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case ENOTCONN: // a FUSE file system whose program has gone
        return err::DeviceUnavailable;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case EEXIST: return err::FileExists;
    case EIO: return err::DeviceIO;
    case ENOMEM: return err::OutOfMemory;
    }
    // Any errno not listed above, zero included, becomes the general PathFileAccess.
    return err::PathFileAccess;
}

ProgramError errnoError(int errnoValue, const QString &path, Access access)
{
    int number = errorNumberFromErrno(errnoValue);
    // A missing file and a missing folder on the way to it are told apart.
    if (errnoValue == ENOENT && !path.isEmpty() && !QFileInfo(path).dir().exists())
        number = err::PathNotFound;
    return ProgramError(number, path).withSystemError(errnoValue, access);
}

void throwErrno(int errnoValue, const QString &path, Access access)
{
    throw errnoError(errnoValue, path, access);
}

} // namespace pakuro
