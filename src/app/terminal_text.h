#pragma once

#include <QString>

namespace pakuro {

// A name or path as pakuro-transfer writes it to a terminal or standard
// output: what a name could use to steer the terminal is written as an
// escape instead, as ls does. Control characters (C0, DEL, C1) become \n,
// \t, \e or \xNN, characters that reorder the text (bidirectional
// overrides and isolates) \uNNNN, bytes that are not text \xNN, and a
// backslash is doubled so that an escape cannot be faked. Anything else
// stays as it is.
QString terminalText(const QString &text);

// A path quoted so that it can be pasted into a shell: in single quotes
// when it holds anything but letters, digits and "/._-+,:@%", with every
// escape terminalText() makes outside the quotes, in $'…'.
QString shellQuoted(const QString &path);

} // namespace pakuro
