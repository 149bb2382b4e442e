#pragma once

#include "card_ejector.h"
#include "copy_pass.h"
#include "transfer_settings.h"

class QWidget;

namespace pakuro {

// What the progress window needs from the main window to run a transfer.
// Every call is made on the GUI thread.
class TransferHost {
public:
    virtual ~TransferHost() = default;

    // The window the progress window is centred over and message boxes are
    // owned by (may be null).
    virtual QWidget *ownerWindow() = 0;

    // The settings as the controls show them now.
    virtual TransferSettings transferSettings() = 0;
    // The source list's entries in list order, with their selected flags.
    virtual SourceList sourceEntries() = 0;

    // Writes the two normalised folder texts back into Text1 and Text2.
    virtual void setFolderTexts(const QString &sourceFolder, const QString &destinationFolder) = 0;

    // Points File1 at Text1, refreshes it and selects every entry.
    // May throw ProgramError when the folder cannot be listed (the list then
    // keeps its folder and entries); the transfer run carries on with its
    // next step.
    virtual void showSourceFolder() = 0;
    // Points File2 at Text2 and refreshes it; fails like showSourceFolder.
    virtual void showDestinationFolder() = 0;

    // What ejects a card once a move has emptied it; null where none can be.
    virtual CardEjector *cardEjector() { return nullptr; }
};

} // namespace pakuro
