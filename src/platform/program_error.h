#pragma once

#include <QString>
#include <exception>

namespace pakuro {

// The program's error numbers. They follow the numbering users of the
// original Windows program know from its messages.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIO = 57;
inline constexpr int FileExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int PastEndOfFile = 62;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
} // namespace err

// The one error type of the program, whatever raised it (the file
// services, a preset file, the help file, a check box's state): an error
// number, the path it concerns (may be empty) and, where the number alone
// would mislead, a detail. The Japanese sentence is built by message(),
// only when it is shown.
class ProgramError : public std::exception {
public:
    ProgramError(int number, QString path, QString detail = {}, int systemError = 0);

    int number() const { return number_; }
    const QString &path() const { return path_; }
    const QString &detail() const { return detail_; }
    // The system's errno behind the error, or 0 when none was.
    int systemError() const { return systemError_; }

    // "<meaning> (エラー N)\n<path>\n<detail>", the lines that are empty left out.
    QString message() const;
    const char *what() const noexcept override;

private:
    int number_;
    QString path_;
    QString detail_;
    int systemError_;
    mutable QByteArray what_;
};

// The meaning of an error number in Japanese, e.g. 61 → "ディスクの空き容量が不足しています。".
QString errorMeaning(int number);

// Maps a C errno value to the program's number (one place for the whole program).
int errorNumberFromErrno(int errnoValue);

// What the failed call was doing, so that the message names the real cause
// (a source that cannot be read is not a target that cannot be written).
enum class Access { Other, Read, Write };

// The detail line for errnoValue: the system's reason where the error
// number alone would mislead, otherwise empty.
QString errnoDetail(int errnoValue, Access access);

// Throws ProgramError for errnoValue and path, with errnoDetail().
[[noreturn]] void throwErrno(int errnoValue, const QString &path, Access access = Access::Other);

} // namespace pakuro
