/*
 * Forwards each TransferHost call to Form1, so a transfer reads the window's current settings and
 * source entries and fills its folder boxes.
 */
#include "form1_transfer_host.h"

#include "form1.h"

namespace pakuro {

QWidget *Form1TransferHost::ownerWindow()
{
    return &window_;
}

TransferSettings Form1TransferHost::transferSettings()
{
    return window_.settings();
}

SourceList Form1TransferHost::sourceEntries()
{
    return window_.sourceEntries();
}

void Form1TransferHost::setFolderTexts(const QString &sourceFolder, const QString &destinationFolder)
{
    window_.setFolderTexts(sourceFolder, destinationFolder);
}

void Form1TransferHost::showSourceFolder()
{
    // The folder is read through settings() at this moment, so the list follows what the folder
    // box now holds.
    window_.pointSourceList(window_.settings().sourceFolder);
}

void Form1TransferHost::showDestinationFolder()
{
    window_.pointDestinationList(window_.settings().destinationFolder);
}

} // namespace pakuro
