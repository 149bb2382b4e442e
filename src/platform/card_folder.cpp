#include "card_folder.h"

#include "native_name.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pakuro {
namespace {

QFileInfoList subFolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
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

QString suggestedSubFolder(const QString &folder)
{
    for (const QFileInfo &sub : subFolders(folder)) {
        if (!sub.fileName().startsWith(QLatin1Char('.')))
            return sub.filePath();
    }
    return {};
}

} // namespace pakuro
