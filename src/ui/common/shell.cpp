#include "shell.h"

#include "native_name.h"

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
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, browsingStart(), QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(trimAtNul(chosen));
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
