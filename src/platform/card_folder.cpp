#include "card_folder.h"

#include "native_name.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pakuro {
namespace {

QFileInfoList subFolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QString dcimFolderOf(const QString &folder)
{
    for (const QFileInfo &sub : subFolders(folder)) {
        if (sub.fileName().compare(QLatin1String("DCIM"), Qt::CaseInsensitive) == 0)
            return sub.filePath();
    }
    return {};
}

// The modification time of the newest file directly inside folder; invalid when it holds none.
QDateTime newestFileTime(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time);
    return files.isEmpty() ? QDateTime() : files.first().lastModified();
}

} // namespace

QString folderFromArgument(const QString &argument)
{
    const QUrl url(argument);
    // The path's bytes, decoded as the listing decodes names: a URI of a
    // Shift_JIS folder names that folder, not one of replacement characters.
    if (url.isLocalFile())
        return decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (!url.scheme().isEmpty() && argument.contains(QLatin1String("://")))
        return {};
    return QFileInfo(argument).absoluteFilePath();
}

QString pictureFolderOf(const QString &folder)
{
    const QString dcim = dcimFolderOf(folder);
    if (dcim.isEmpty())
        return folder;
    QString newest = dcim;
    QDateTime newestTime;
    for (const QFileInfo &sub : subFolders(dcim)) {
        const QDateTime time = newestFileTime(sub.filePath());
        if (time.isValid() && (!newestTime.isValid() || time > newestTime)) {
            newest = sub.filePath();
            newestTime = time;
        }
    }
    return newest;
}

QString suggestedSubFolder(const QString &folder)
{
    const QString pictures = pictureFolderOf(folder);
    if (pictures != folder)
        return pictures;
    for (const QFileInfo &sub : subFolders(folder)) {
        if (!sub.fileName().startsWith(QLatin1Char('.')))
            return sub.filePath();
    }
    return {};
}

} // namespace pakuro
