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

// What the failed call was doing, so that the words can name the real
// cause (a source that cannot be read is not a target that cannot be
// written).
enum class Access { Other, Read, Write };

// What an error is about beyond its number and path, where the number
// alone would mislead. Values only: the words are made where the error is
// shown (error_words.h), in the language of whoever reads them.
enum class Detail {
    None,
    System,                    // the system's reason: systemError() and access()
    NotAFolder,                // the path names a file, not a folder
    NotAFile,                  // the path names a FIFO, a device or a socket where a file is read
    SourceFolderNotGiven,      // an empty source folder text
    DestinationFolderNotGiven, // an empty destination folder text
    FolderNamePointsOutside,   // the folder name holds a separator, or is "." or ".."
    PatternPointsOutside,      // the same for the name pattern
    NamePointsOutside,         // a target name that would not stand in the destination
    EntryPointsOutside,        // a source entry that is no file of the source folder nor of the card
    EveryNumberTaken,          // the disk answers "taken" for every numbered name
    NotEnoughRoom,             // value(0) bytes needed, value(1) bytes free
    CopyDiffers,               // a copy read back is not what was read from its source
    CannotReadBack,            // the disk cannot be read past its memory: no copy on it is checked
    FolderBusy,                // another transfer writes into the folder
    TransferEnded,             // a copy left unchecked because the transfer ended first
    ChangedAfterRead,          // a source kept because it changed after it was read
    PresetField,               // value(0): the field of the preset record
    QuoteInText,               // value(0): the field whose text holds a double quote
    BadCheckState,             // value(0): the state; text(): the check box
    FileTooLarge,              // value(0): the largest file the file system takes
    TooLargeToRead,            // value(0): the most a file of its kind may hold
    Text,                      // text(): words of another program or library, shown as they are
};

// The one error type of the program, whatever raised it (the file
// services, a preset file, the help file, a check box's state): an error
// number (0 for a reason that is no error, such as TransferEnded), the
// path it concerns (may be empty) and a detail with its values.
class ProgramError : public std::exception {
public:
    ProgramError(int number, QString path, Detail detail = Detail::None);

    // value(i) of the detail, as the Detail it carries lists them.
    ProgramError &withValues(qint64 first, qint64 second = 0);
    // Words that come from elsewhere (Detail::Text, BadCheckState).
    ProgramError &withText(QString text);
    // The system's errno behind the error (Detail::System unless a detail
    // of its own was given).
    ProgramError &withSystemError(int errnoValue, Access access);

    int number() const { return number_; }
    const QString &path() const { return path_; }
    Detail detail() const { return detail_; }
    qint64 value(int i) const { return values_[i]; }
    const QString &text() const { return text_; }
    // The system's errno behind the error, or 0 when none was.
    int systemError() const { return systemError_; }
    Access access() const { return access_; }

    // The whole error in Japanese, as the window shows it (errorText()).
    QString message() const;
    // A short English line for debuggers and crash logs.
    const char *what() const noexcept override;

private:
    int number_;
    QString path_;
    Detail detail_;
    qint64 values_[2] = {0, 0};
    QString text_;
    int systemError_ = 0;
    Access access_ = Access::Other;
    mutable QByteArray what_;
};

// Maps a C errno value to the program's number (one place for the whole program).
int errorNumberFromErrno(int errnoValue);

// The error for errnoValue at path: its number, and the system's reason
// as the detail.
ProgramError errnoError(int errnoValue, const QString &path, Access access = Access::Other);
[[noreturn]] void throwErrno(int errnoValue, const QString &path, Access access = Access::Other);

} // namespace pakuro
