#pragma once

#include <QString>

namespace pakuro {

class Form1;

// The window program's one optional argument, a folder path or a file://
// URI as a desktop passes it when a card is inserted: after the startup
// load it becomes the source folder, with every entry selected. A card
// (its root or its DCIM folder) is listed whole: every camera folder.
// An argument that is no folder is reported in a message box and the
// window keeps what the startup load showed.
void openSourceArgument(Form1 &window, const QString &argument);

} // namespace pakuro
