#pragma once

#include "file_system.h"

#include <QStringList>

namespace pakuro {

// The names a file list shows for folder: regular, non-hidden files only
// (a link to a regular file counts), sorted by name without regard to case.
// Fails with 76 when the folder is missing and 68 when its medium is gone.
QStringList listFiles(FileSystem &fs, const QString &folder);

// The same, from a listing already read.
QStringList visibleFilesOf(std::vector<FolderEntry> entries);

} // namespace pakuro
