#include "form1_transfer_host.h"

#include "form1.h"

#include <QPlainTextEdit>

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
    window_.Text1->setPlainText(sourceFolder);
    window_.Text2->setPlainText(destinationFolder);
}

void Form1TransferHost::showSourceFolder()
{
    window_.pointSourceList(window_.Text1->toPlainText());
}

void Form1TransferHost::showDestinationFolder()
{
    window_.pointDestinationList(window_.Text2->toPlainText());
}

} // namespace pakuro
