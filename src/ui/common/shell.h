#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

namespace pakuro {

// The title the folder browser shows for both folder buttons.
inline constexpr const char16_t *kFolderBrowserTitle = u"フォルダを選択してね";

// Lets the user pick a folder with the folder browser, owned by owner and
// titled title. It opens at browsingStart(folderText), the folder a folder
// box names, and its side bar offers browsingPlaces(). Only folders of the
// file system can be chosen. Returns the chosen folder in native form,
// without a final separator except for the root; empty text when the user
// cancels. (A desktop's own folder browser, where Qt uses one, shows its
// own side bar, which lists the mounted volumes itself.)
QString browseForFolder(QWidget *owner, const QString &title, const QString &folderText);

// Where the folder browser opens for a folder box holding folderText: that
// folder when it exists, else its nearest parent that does; the home
// folder when the text names no folder (empty, white space, or relative).
QString browsingStart(const QString &folderText);

// The side bar of the folder browser: the home folder, the Pictures folder
// when there is one, each mounted removable volume (a memory card, a
// stick) and the root of the file system.
QList<QUrl> browsingPlaces();

// The text up to, not including, its first NUL character; the whole text
// when it has none.
QString trimAtNul(const QString &text);

// Asks the desktop to open path with the program associated with it. The
// path is handed over as a file URL, never as a command line, so no
// character of a file name can be read as a command. Returns whether the
// desktop accepted the request (nothing is known of what the program does).
bool openWithAssociatedProgram(const QString &path);

} // namespace pakuro
