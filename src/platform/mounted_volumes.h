#pragma once

#include <QStringList>

namespace pakuro {

// The removable volumes the desktop has mounted for the user running the
// program: the mount points in /media/<user> and /run/media/<user>, where
// a memory card or a stick appears when it is inserted. Never fails: a
// folder that is missing or cannot be read adds nothing.
QStringList removableVolumes();

// The sub-folders of each of folders that have a file system of their own
// mounted on them, folder by folder, each sorted by name. A folder left
// behind with nothing mounted on it, a hidden one or one that cannot be
// examined (the file system of a card pulled out) is not listed.
QStringList mountPointsIn(const QStringList &folders);

} // namespace pakuro
