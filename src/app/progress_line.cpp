/*
 * Builds one terminal line of copy progress. copyLine puts a bar of # before the per cent, the
 * bytes, the time left and the speed. It drops figures from the end until the bar has at least ten
 * columns, and cuts the text when even the per cent alone leaves too little room. Widths count
 * East Asian wide characters as two columns, and lines stay within columns - 1.
 */
#include "progress_line.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pakuro {
namespace {

constexpr int kMinimumBar = 10;

// Japanese and other wide characters take two columns of a terminal.
int columnsOf(char32_t c)
{
    // Anything outside these ranges, combining marks included, counts as one column.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// The longest start of text that takes at most columns - 1 columns.
QString fitted(const QString &text, int columns)
{
    const int room = qMax(columns - 1, 1);
    int used = 0;
    QString result;
    // Works on code points, so surrogate pairs are never split. A wide character that would pass
    // the room is dropped, not half shown.
    for (const char32_t c : text.toUcs4()) {
        used += columnsOf(c);
        if (used > room)
            break;
        result += QString::fromUcs4(&c, 1);
    }
    return result;
}

QString bar(int width, int percent)
{
    // Integer division rounds down: width 40 at 99% fills 39 cells.
    const int filled = width * percent / 100;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.')) +
           QLatin1Char(']');
}

} // namespace

int displayWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += columnsOf(c);
    return width;
}

QString byteSize(qint64 bytes)
{
    static const char *const units[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // Divides at least once, so 1024 bytes gives "1.0 KiB"; sizes past 1024 TiB stay in TiB.
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString clockTime(int seconds)
{
    const int hours = seconds / 3600;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds / 60 % 60, hours ? 2 : 1, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Minutes are padded only under hours: 75 s gives "1:15", and 3725 s gives "1:02:05".
    return hours ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

QString copyLine(const CopyFigures &figures, int columns)
{
    // Rounded to the nearest whole per cent, as the window's bar shows it.
    const int percent =
        figures.totalBytes > 0
            ? std::clamp(int(std::lround(100.0 * double(figures.doneBytes) / double(figures.totalBytes))), 0, 100)
            : 0;
    // In order of importance: the per cent, the bytes, the time left, the speed.
    QStringList parts{QStringLiteral("%1%").arg(percent, 3),
                      QStringLiteral("%1 / %2").arg(byteSize(figures.doneBytes), byteSize(figures.totalBytes))};
    if (figures.secondsLeft >= 0)
        parts << QCoreApplication::translate("TerminalProgress", "%1 left").arg(clockTime(figures.secondsLeft));
    if (figures.bytesPerSecond > 0)
        parts << QStringLiteral("%1/s").arg(byteSize(qint64(figures.bytesPerSecond)));

    const int room = columns - 1;
    // At 80 columns the room is 79; a text 45 columns wide leaves a bar of 79 - 45 - 3 = 31. The
    // bar is capped at 40 columns.
    while (!parts.isEmpty()) {
        const QString text = parts.join(QStringLiteral("  "));
        const int barWidth = room - displayWidth(text) - 3; // two brackets and a space
        if (barWidth >= kMinimumBar)
            return bar(qMin(barWidth, 40), percent) + QLatin1Char(' ') + text;
        // When the per cent alone still leaves under ten columns, the bar is dropped and the text
        // is cut to fit.
        if (parts.size() == 1)
            return fitted(text, columns);
        parts.removeLast();
    }
    return {};
}

QString checkingLine(int elapsedSeconds, int columns)
{
    return fitted(QCoreApplication::translate("TerminalProgress", "Checking copies before deleting... %1")
                      .arg(clockTime(elapsedSeconds)),
                  columns);
}

} // namespace pakuro
