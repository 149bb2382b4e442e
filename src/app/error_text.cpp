#include "error_text.h"

#include <QCoreApplication>

namespace pakuro {
namespace {

const char *englishMeaning(int number)
{
    switch (number) {
    case err::Overflow: return QT_TRANSLATE_NOOP("PlatformError", "Overflow.");
    case err::OutOfMemory: return QT_TRANSLATE_NOOP("PlatformError", "Out of memory.");
    case err::FileNotFound: return QT_TRANSLATE_NOOP("PlatformError", "File not found.");
    case err::DeviceIO: return QT_TRANSLATE_NOOP("PlatformError", "Device I/O error.");
    case err::FileExists: return QT_TRANSLATE_NOOP("PlatformError", "A file of that name already exists.");
    case err::DiskFull: return QT_TRANSLATE_NOOP("PlatformError", "The disk is full.");
    case err::PastEndOfFile: return QT_TRANSLATE_NOOP("PlatformError", "Read past the end of the file.");
    case err::DeviceUnavailable: return QT_TRANSLATE_NOOP("PlatformError", "Device unavailable.");
    case err::PermissionDenied: return QT_TRANSLATE_NOOP("PlatformError", "Cannot write (permission denied).");
    case err::PathFileAccess: return QT_TRANSLATE_NOOP("PlatformError", "Path/file access error.");
    case err::PathNotFound: return QT_TRANSLATE_NOOP("PlatformError", "Path not found.");
    case err::InvalidPropertyValue: return QT_TRANSLATE_NOOP("PlatformError", "Invalid property value.");
    }
    return QT_TRANSLATE_NOOP("PlatformError", "An error occurred.");
}

} // namespace

QString errorText(const PlatformError &failure)
{
    QString text = QCoreApplication::translate("PlatformError", "%1 (error %2)")
                       .arg(QCoreApplication::translate("PlatformError", englishMeaning(failure.number())))
                       .arg(failure.number());
    if (!failure.path().isEmpty())
        text += QLatin1Char('\n') + failure.path();
    if (!failure.detail().isEmpty())
        text += QLatin1Char('\n') + failure.detail();
    return text;
}

} // namespace pakuro
