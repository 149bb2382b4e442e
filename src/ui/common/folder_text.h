#pragma once

#include <QString>

namespace pakuro {

// Whether the text of a folder box names no folder at all: empty, or
// nothing but white space (a box cleared by hand, a line break typed into
// it). Such a text is never taken for the root or the current folder: a
// list does not show it and a transfer refuses it.
inline bool namesNoFolder(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace pakuro
