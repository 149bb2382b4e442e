#pragma once

#include <QString>

class QWidget;

namespace pakuro {

// The title the folder browser shows for both folder buttons.
inline constexpr const char16_t *kFolderBrowserTitle = u"フォルダを選択してね";

// Lets the user pick a folder with the desktop's folder browser, owned by
// owner and titled title. Only folders of the file system can be chosen.
// Returns the chosen folder in native form, without a final separator
// except for the root; empty text when the user cancels.
QString browseForFolder(QWidget *owner, const QString &title);

// The text up to, not including, its first NUL character; the whole text
// when it has none.
QString trimAtNul(const QString &text);

// Asks the desktop to open path with the program associated with it. The
// path is handed over as a file URL, never as a command line, so no
// character of a file name can be read as a command. Returns whether the
// desktop accepted the request (nothing is known of what the program does).
bool openWithAssociatedProgram(const QString &path);

} // namespace pakuro
