#pragma once

#include <QString>

namespace pakuro {

// What became of asking to eject the card a folder lies on.
enum class EjectOutcome {
    Ejected,      // its file system unmounted, and the drive powered off where it can be
    NotRemovable, // the folder lies on no removable drive: nothing was done
    Busy,         // a program still uses a file on it: it stays mounted
    Failed,       // the system refused or did not answer: it stays mounted
};

// Ejects a card as the desktop's file managers do. Calls may block for as
// long as the system takes to write out what it holds for the card.
class CardEjector {
public:
    virtual ~CardEjector() = default;
    // Whether folder lies on a file system of a removable drive that can
    // be ejected.
    virtual bool canEject(const QString &folder) = 0;
    virtual EjectOutcome eject(const QString &folder) = 0;
};

} // namespace pakuro
