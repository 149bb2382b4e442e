#pragma once

#include <QString>

namespace pakuro {

// A folder as a desktop hands it over: a plain path (relative to the
// current folder or absolute) or a file:// URI. Empty for any other URI.
QString folderFromArgument(const QString &argument);

// Cameras write into DCIM/100XXXXX-style folders. Given a card's root (a
// folder holding DCIM, in any case), the DCIM sub-folder that holds the most
// recently written file; DCIM itself when none of its sub-folders holds a
// file. Any other folder comes back unchanged. Reads only folder listings
// and modification times; never fails.
QString pictureFolderOf(const QString &folder);

// A sub-folder of folder that would be a better source: the picture folder
// of a card's root, otherwise the first sub-folder by name (hidden ones
// left out). Empty when folder has no sub-folder.
QString suggestedSubFolder(const QString &folder);

} // namespace pakuro
