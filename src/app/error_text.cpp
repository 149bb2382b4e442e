/*
 * Turns a ProgramError into pakuro-transfer's text: the translated meaning and the error number,
 * then the path and the detail on lines of their own when they are not empty.
 */
#include "error_text.h"

#include <QCoreApplication>

namespace pakuro {
namespace {

// Returns English text marked with QT_TRANSLATE_NOOP under "ProgramError"; errorText translates
// it. Any number without a case here gets the general phrase.
const char *englishMeaning(int number)
{
    switch (number) {
    case err::Overflow: return QT_TRANSLATE_NOOP("ProgramError", "Overflow.");
    case err::OutOfMemory: return QT_TRANSLATE_NOOP("ProgramError", "Out of memory.");
    case err::FileNotFound: return QT_TRANSLATE_NOOP("ProgramError", "File not found.");
    case err::DeviceIO: return QT_TRANSLATE_NOOP("ProgramError", "Device I/O error.");
    case err::FileExists: return QT_TRANSLATE_NOOP("ProgramError", "A file of that name already exists.");
    case err::DiskFull: return QT_TRANSLATE_NOOP("ProgramError", "The disk is full.");
    case err::PastEndOfFile: return QT_TRANSLATE_NOOP("ProgramError", "Read past the end of the file.");
    case err::DeviceUnavailable: return QT_TRANSLATE_NOOP("ProgramError", "Device unavailable.");
    case err::PermissionDenied: return QT_TRANSLATE_NOOP("ProgramError", "Cannot write (permission denied).");
    case err::PathFileAccess: return QT_TRANSLATE_NOOP("ProgramError", "Path/file access error.");
    case err::PathNotFound: return QT_TRANSLATE_NOOP("ProgramError", "Path not found.");
    case err::InvalidPropertyValue: return QT_TRANSLATE_NOOP("ProgramError", "Invalid property value.");
    }
    return QT_TRANSLATE_NOOP("ProgramError", "An error occurred.");
}

} // namespace

QString errorText(const ProgramError &failure)
{
    // The meaning is translated in the context it was marked in, while the number is appended
    // unchanged whatever the language. For example, DiskFull with a path gives "The disk is full.
    // (error N)" and then the path on the next line.
    QString text = QCoreApplication::translate("ProgramError", "%1 (error %2)")
                       .arg(QCoreApplication::translate("ProgramError", englishMeaning(failure.number())))
                       .arg(failure.number());
    if (!failure.path().isEmpty())
        text += QLatin1Char('\n') + failure.path();
    if (!failure.detail().isEmpty())
        text += QLatin1Char('\n') + failure.detail();
    return text;
}

} // namespace pakuro
