#pragma once

#include <QByteArray>
#include <QString>

namespace pakuro {

// Slot files carry no marker of their encoding. They are written in the
// locale's encoding (UTF-8 here). A file that is not valid UTF-8 as a whole
// was written on a Japanese Windows system and is read as code page 932
// (Shift_JIS with the Windows extensions), so its Japanese folder names
// load intact. A UTF-8 byte-order mark at the start is dropped.
QByteArray encodePresetText(const QString &text);
QString decodePresetText(const QByteArray &bytes);

} // namespace pakuro
