/*
 * Declares the host Form1 hands to the progress window; besides forwarding to the window, it owns
 * the card ejector the transfer uses.
 */
#pragma once

#include "transfer_host.h"
#include "udisks_ejector.h"

namespace pakuro {

class Form1;

// The main window as the progress window sees it.
class Form1TransferHost : public TransferHost {
public:
    explicit Form1TransferHost(Form1 &window) : window_(window) {}

    QWidget *ownerWindow() override;
    TransferSettings transferSettings() override;
    SourceList sourceEntries() override;
    void setFolderTexts(const QString &sourceFolder, const QString &destinationFolder) override;
    void showSourceFolder() override;
    void showDestinationFolder() override;
    // Every call returns the same ejector, which lives as long as the host.
    CardEjector *cardEjector() override { return &ejector_; }

private:
    Form1 &window_;
    UDisksEjector ejector_;
};

} // namespace pakuro
