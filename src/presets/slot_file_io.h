#pragma once

#include <QByteArray>
#include <QString>

namespace pakuro {

// A slot file is read or written in one go; no file stays open.

// The whole contents of the slot file at path.
// Throws 53 when the file is missing, its folder too: a slot that was never
// saved (the configuration folder of an installed copy appears with the
// first save) is a missing slot file, not a missing disk. 75 when path
// is a folder or the file is far larger than any record (1 MiB), 70 when
// it may not be read, 57 when reading fails (see whole_file.h).
QByteArray readSlotFile(const QString &path);

// Replaces the slot file at path with contents, all or nothing: the new
// contents go to a temporary file beside it, which takes the slot file's
// place only once it is completely written and flushed.
// Throws 76 when the folder is missing, 70 when the folder cannot be
// written, 61 when the disk is full, 57 for an I/O error, naming path;
// the old slot file then stays as it was and no temporary file is left
// behind.
void writeSlotFile(const QString &path, const QByteArray &contents);

} // namespace pakuro
