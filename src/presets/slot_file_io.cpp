#include "slot_file_io.h"

#include "platform_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pakuro {
namespace {

constexpr qint64 kLargestSlotFile = 1 << 20;

enum class Opening { ForReading, ForWriting };

int openFailureNumber(const QString &path, Opening opening)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        return err::PathNotFound;
    if (info.isDir())
        return err::PathFileAccess;
    if (opening == Opening::ForReading && !info.exists())
        return err::FileNotFound;
    return err::PermissionDenied;
}

int writeFailureNumber(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::ResourceError: return err::DiskFull; // how Qt reports ENOSPC
    case QFileDevice::RenameError: return err::PermissionDenied;
    default: return err::DeviceIO;
    }
}

} // namespace

QByteArray readSlotFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(openFailureNumber(path, Opening::ForReading), path, file.errorString());
    // One byte more than allowed tells a file that is too large.
    QByteArray contents = file.read(kLargestSlotFile + 1);
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(err::DeviceIO, path, file.errorString());
    if (contents.size() > kLargestSlotFile)
        throw PlatformError(err::PathFileAccess, path, QStringLiteral("設定ファイルとしては大きすぎます。"));
    return contents;
}

void writeSlotFile(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(openFailureNumber(path, Opening::ForWriting), path, file.errorString());

    // Qt 6.4's commit() ignores a failure of its own final flush and would
    // put a cut-off file in the slot's place: flush first and give up on
    // any failure, which removes the temporary file.
    const bool written = file.write(contents) == contents.size() && file.flush();
    if (!written) {
        const PlatformError failure(writeFailureNumber(file), path, file.errorString());
        file.cancelWriting();
        file.commit();
        throw failure;
    }
    if (!file.commit())
        throw PlatformError(writeFailureNumber(file), path, file.errorString());
}

} // namespace pakuro
