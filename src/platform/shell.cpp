#include "shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace pakuro {
namespace {

// Browsing starts at the desktop, as on the system the program comes
// from; a desktop without a desktop folder starts at the home folder.
QString browsingStart()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

} // namespace

QString browseForFolder(QWidget *owner, const QString &title)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, browsingStart(),
                                                             QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(trimAtNul(chosen));
}

QString trimAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

bool openWithAssociatedProgram(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace pakuro
