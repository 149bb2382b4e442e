#pragma once

#include <QString>

namespace pakuro {

// The folder of the running program, links resolved, without a final
// separator except for the root. Needs a QCoreApplication.
QString programFolder();

// How a copy of the program was put where it runs. An install places the
// programs in <prefix>/lib/pakuro (the layout is fixed when the program is
// built, PAKURO_INSTALL_PROGRAM_DIR); a copy anywhere else, the build
// folder or a folder unpacked into a home folder, is portable. Whether the
// folder can be written plays no part: root can write /usr/lib/pakuro too.
enum class Installation { Portable, Installed };
Installation installationOf(const QString &programFolder);

} // namespace pakuro
