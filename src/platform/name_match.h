#pragma once

#include <QString>

namespace pakuro {

// Names are compared the way Windows compares file names: without regard
// to case (Unicode case folding). Two names are the same when their folded
// forms are.
QString foldedName(const QString &name);

// Splits a path at its last separator: folder part (without the separator,
// "/" for the root, empty for a bare name) and the last component.
struct SplitPath {
    QString folder;
    QString name;
};
SplitPath splitPath(const QString &path);

QChar separator();
bool endsWithSeparator(const QString &text);

} // namespace pakuro
