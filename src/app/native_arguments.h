#pragma once

#include <QStringList>

namespace pakuro {

// The program's arguments as the folder listing names files: each argument
// is bytes, and bytes that are not valid UTF-8 (a Shift_JIS folder name)
// are kept (decodeName), so a path given here names exactly the folder
// the user typed. QCoreApplication::arguments() would turn such bytes into
// U+FFFD and name no folder at all.
// Give it argc and argv after QApplication took its own options out.
QStringList nativeArguments(int argc, const char *const argv[]);

} // namespace pakuro
