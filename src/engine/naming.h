#pragma once

#include <QString>

namespace pakuro {

// A numbered-name pattern such as "img###": the lower-cased text before the
// first "#" and the number's minimum width (every character from the first
// "#" on counts, whatever it is; no "#" gives width 1; at most 10 digits).
struct NamePattern {
    QString prefix;
    int width = 1;
};
NamePattern parseNamePattern(const QString &pattern);

// counter left-filled with zeros to width digits; more digits are kept.
QString numberText(int counter, int width);

// The last four characters of a name, or the whole name when shorter
// (".JPG" of "DSC00001.JPG", "JPEG" of "PHOTO.JPEG").
QString nameTail(const QString &name);

// path with its last component in upper or lower case; the folders keep
// their real case.
QString caseOf(const QString &path, bool upperCase);

} // namespace pakuro
