// The flows of the preset slots, the transfer, the about box and the help
// file. The controls and menu items are already connected to them; each
// does nothing until its flow is built.
#include "form1.h"

namespace pakuro {

void Form1::startupLoad() {}

void Form1::startTransfer() {}

void Form1::reloadPreset() {}

void Form1::savePreset() {}

void Form1::selectSlot(int slot)
{
    Q_UNUSED(slot);
}

void Form1::showAbout() {}

void Form1::showHelp() {}

} // namespace pakuro
