#pragma once

#include <QByteArray>
#include <QString>

namespace pakuro {

// File names on this system are bytes. Names that are valid UTF-8 become
// ordinary text; every byte that is not part of a valid UTF-8 sequence
// (a Shift_JIS name from an old archive, say) is kept as the lone low
// surrogate U+DC80 + (byte - 0x80), so that encodeName() gives back exactly
// the bytes decodeName() was given. Such a text is only ever shown through
// displayName().
QString decodeName(const QByteArray &bytes);
QByteArray encodeName(const QString &name);

// The text to show for a name: kept bytes become U+FFFD.
QString displayName(const QString &name);

// The form in which a list or a message box shows a name, so that a name
// cannot lay out what the user reads: kept bytes become U+FFFD; control
// characters become visible symbols (a line break shows as "␊", a tab as
// "␉", DEL as "␡", the C1 controls as U+FFFD); the characters that reorder
// or break text (bidi embeddings, overrides, isolates and marks, the line
// and paragraph separators) become U+FFFD. "IMG_0001\u202egpj.sh" shows as
// "IMG_0001�gpj.sh", never as "IMG_0001hs.jpg". For showing only: the name
// itself, bytes and all, is what is copied, opened and compared.
QString shownName(const QString &name);

// Whether name holds bytes that are not valid text.
bool hasKeptBytes(const QString &name);

// name in upper or lower case. Bytes that are not valid text are never
// changed: neither a kept byte nor the character right after one, which
// may be the second byte of the same character in another encoding
// (Shift_JIS "ス" is 0x83 0x58, and 0x58 alone reads "X").
QString convertCase(const QString &name, bool upperCase);

// A file: URL for path that names exactly its bytes.
QByteArray fileUrl(const QString &path);

} // namespace pakuro
