#include "shell.h"

#include "mounted_volumes.h"
#include "native_name.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace pakuro {

QString browseForFolder(QWidget *owner, const QString &title, const QString &folderText)
{
    QFileDialog browser(owner, title, browsingStart(folderText));
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    browser.setSidebarUrls(browsingPlaces());
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(trimAtNul(browser.selectedFiles().constFirst()));
}

QString browsingStart(const QString &folderText)
{
    const QString text = folderText.trimmed();
    if (text.isEmpty() || QDir::isRelativePath(text))
        return QDir::homePath();
    // A folder of a card that is no longer inserted opens at what is left
    // of its path; the root always is.
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(text));
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    return QDir::toNativeSeparators(folder);
}

QList<QUrl> browsingPlaces()
{
    QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir() && pictures != QDir::homePath())
        places << QUrl::fromLocalFile(pictures);
    for (const QString &volume : removableVolumes())
        places << QUrl::fromLocalFile(volume);
    places << QUrl::fromLocalFile(QDir::rootPath());
    return places;
}

QString trimAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

bool openWithAssociatedProgram(const QString &path)
{
    // The URL names the file's exact bytes, for names that are not valid text too.
    return QDesktopServices::openUrl(QUrl::fromEncoded(fileUrl(path)));
}

} // namespace pakuro
