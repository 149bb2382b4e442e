#pragma once

#include <QByteArray>
#include <QString>

namespace pakuro {

// Small files read or written in one go (the preset slots); no file stays
// open. Failures are ProgramErrors numbered by the one errno map.

// The whole contents of the file at path, which must hold no more than
// limit bytes. Opening and reading never wait, whatever path names. Throws
// 53 when the file is missing, 76 when its folder is, 70 when it may not be
// read, 75 when path is a folder, 75 (Detail::NotAFile) when it is anything
// else but a file (a FIFO, a device, a socket), 57 when reading fails, and
// 75 (Detail::TooLargeToRead) when the file holds more than limit.
QByteArray readWholeFile(const QString &path, qint64 limit);

// Replaces the file at path with contents, all or nothing: the contents go
// to a temporary file beside it, which is flushed and only then takes the
// file's name; the folder is flushed after. Throws 76 when the folder is
// missing, 70 when it may not be written, 61 when the disk is full, 57 for
// an I/O error, naming path; the old file then stays as it was and no
// temporary file is left behind.
void replaceWholeFile(const QString &path, const QByteArray &contents);

} // namespace pakuro
