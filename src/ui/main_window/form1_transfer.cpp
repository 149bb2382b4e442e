/*
 * Gives a transfer its view of Form1: the owner window, the current settings and source entries,
 * and the two folder boxes, which it writes directly and reads back to repoint the lists.
 */
#include "form1_transfer.h"

#include "form1.h"

#include <QPlainTextEdit>

namespace pakuro {

QWidget *Form1Transfer::ownerWindow()
{
    return &window_;
}

TransferSettings Form1Transfer::transferSettings()
{
    return window_.settings();
}

SourceList Form1Transfer::sourceEntries()
{
    return window_.sourceEntries();
}

void Form1Transfer::setFolderTexts(const QString &sourceFolder, const QString &destinationFolder)
{
    window_.Text1->setPlainText(sourceFolder);
    window_.Text2->setPlainText(destinationFolder);
}

void Form1Transfer::showSourceFolder()
{
    window_.pointSourceList(window_.Text1->toPlainText());
}

void Form1Transfer::showDestinationFolder()
{
    window_.pointDestinationList(window_.Text2->toPlainText());
}

} // namespace pakuro
