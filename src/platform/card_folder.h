#pragma once

#include <QString>

namespace pakuro {

// A folder as a desktop hands it over: a plain path (relative to the
// current folder or absolute) or a file:// URI. Empty for any other URI.
QString folderFromArgument(const QString &argument);

// For a folder that holds no files directly but is no card (card_layout.h
// reads a card whole): its first sub-folder by name, hidden ones left
// out, as a better source. Empty when folder has no sub-folder.
QString suggestedSubFolder(const QString &folder);

} // namespace pakuro
