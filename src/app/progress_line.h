#pragma once

#include <QString>
#include <QtGlobal>

namespace pakuro {

// What the progress line shows while files are copied.
struct CopyFigures {
    qint64 doneBytes = 0; // of the entries handled so far, skipped ones included
    qint64 totalBytes = 0;
    double bytesPerSecond = 0; // of the bytes actually copied; 0 while unknown
    int secondsLeft = -1;      // -1 while unknown
};

// One line of at most columns - 1 characters (a full line would make the
// terminal wrap and the bar scroll): a bar, the per cent, bytes, speed and
// time left. In a narrow terminal the least useful parts go first.
QString copyLine(const CopyFigures &figures, int columns);

// The line shown while the copies are read back before sources are deleted.
QString checkingLine(int elapsedSeconds, int columns);

// The columns text takes on a terminal (Japanese characters take two).
int displayWidth(const QString &text);

// 1536 → "1.5 KiB"; whole bytes below 1 KiB.
QString byteSize(qint64 bytes);
// 75 → "1:15", 3700 → "1:01:40".
QString clockTime(int seconds);

} // namespace pakuro
