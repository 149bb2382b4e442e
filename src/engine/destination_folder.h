#pragma once

#include <QString>

namespace pakuro {

// The folder a transfer's copies go into, made once when the destination
// is prepared and used as it is by everything after: its path without a
// final separator ("/" alone for the root), and the path of a name in it.
class DestinationFolder {
public:
    DestinationFolder() = default;
    // folder may end with one or more separators; they are dropped.
    explicit DestinationFolder(const QString &folder);

    const QString &path() const { return path_; }
    bool isEmpty() const { return path_.isEmpty(); }
    // The path of the entry called name directly inside the folder.
    QString pathOf(const QString &name) const;

    friend bool operator==(const DestinationFolder &, const DestinationFolder &) = default;

private:
    QString path_;
};

// Whether name stands for an entry directly inside a folder, whatever the
// file system: not empty, no separator ("/" or "\\"), not "." or "..".
bool isPlainName(const QString &name);

} // namespace pakuro
