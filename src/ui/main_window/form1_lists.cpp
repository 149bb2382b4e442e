// Form1's two file lists: pointing them at folders, previewing and opening
// their entries, and choosing their folders with the folder browser.
#include "card_layout.h"
#include "file_list_box.h"
#include "folder_text.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "name_match.h"
#include "preview_loader.h"
#include "program_error.h"
#include "prompts.h"
#include "shown_message.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

namespace pakuro {

FileListBox *Form1::listBox(List list) const
{
    return list == List::Source ? sourceList : destinationList;
}

QPlainTextEdit *Form1::folderBox(const FileListBox *list) const
{
    return list == sourceList ? sourceFolderBox : destinationFolderBox;
}

SourceList Form1::sourceEntries() const
{
    const std::vector<bool> selected = sourceList->selectedFlags();
    SourceList entries;
    entries.reserve(selected.size());
    for (int i = 0; i < sourceList->count(); ++i)
        entries.push_back({sourceList->name(i), selected[size_t(i)]});
    return entries;
}

void Form1::setListFolder(List list, const QString &folder)
{
    listBox(list)->setFolder(folder);
}

void Form1::refreshList(List list)
{
    listBox(list)->refresh();
}

void Form1::selectEverySourceEntry()
{
    sourceList->selectEveryEntry();
}

void Form1::pointSourceList(const QString &folder)
{
    setListFolder(List::Source, folder);
    refreshList(List::Source);
    selectEverySourceEntry();
}

void Form1::pointDestinationList(const QString &folder)
{
    setListFolder(List::Destination, folder);
    refreshList(List::Destination);
}

void Form1::showSourceFolder(const QString &folder)
{
    pointSourceList(folder);
    sourceFolderBox->setPlainText(folder);
}

void Form1::showInitialFolders()
{
    // Both lists start at the process's current folder. One that cannot be
    // read (a current folder removed meanwhile) simply stays empty.
    for (FileListBox *list : {sourceList, destinationList}) {
        try {
            list->setFolder(QDir::currentPath());
        } catch (const ProgramError &) {
        }
    }
}

QString Form1::entryPath(const FileListBox *list) const
{
    const QString folder = folderBox(list)->toPlainText();
    // A box that names no folder does not stand for the root.
    if (namesNoFolder(folder))
        return {};
    // A card's entry lies below the card's root, wherever on the card the
    // box points.
    return sourcePathOf(folder, list->currentName());
}

void Form1::preview(FileListBox *list, QLabel *image, QLabel *placeholder)
{
    if (settings().showsPreview()) {
        placeholder->hide();
        // The hourglass stays up until every picture asked for has come;
        // the window takes input all the while.
        setMousePointer(MousePointer::Hourglass);
        previews->request(image, entryPath(list), image->size() * image->devicePixelRatioF());
    } else if (!previews->busy()) {
        setMousePointer(MousePointer::Default);
    }
}

void Form1::showPreview(QLabel *image, const QImage &picture)
{
    // A file that is no picture leaves the frame showing what it showed.
    if (picture.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(image->devicePixelRatioF());
    image->setPixmap(pixmap);
}

void Form1::clearPreviewWhenOff()
{
    if (!settings().clearsPreview())
        return;
    // Pictures still on their way would fill the frames again.
    previews->forget(sourceImage);
    previews->forget(destinationImage);
    sourceImage->clear();
    destinationImage->clear();
    sourcePlaceholder->show();
    destinationPlaceholder->show();
}

void Form1::openEntry(FileListBox *list)
{
    // Opened by its real name, whatever the list shows for it.
    if (const QString path = entryPath(list); !path.isEmpty())
        openWithAssociatedProgram(path);
}

void Form1::chooseSourceFolder()
{
    chooseFolder(List::Source);
}

void Form1::chooseDestinationFolder()
{
    chooseFolder(List::Destination);
}

void Form1::chooseFolder(List list)
{
    QPlainTextEdit *box = folderBox(listBox(list));
    const QString chosen = chooseFolder_(this, QString::fromUtf16(kFolderBrowserTitle), box->toPlainText());
    // A cancelled browser changes nothing: not the text, not the list, and
    // not a selection the user narrowed.
    if (chosen.isEmpty())
        return;
    box->setPlainText(chosen);
    try {
        list == List::Source ? pointSourceList(chosen) : pointDestinationList(chosen);
    } catch (const ProgramError &error) {
        warn(error);
    }
}

void Form1::warn(const ProgramError &error)
{
    prompts().warn(this, shownMessage(error), {});
}

} // namespace pakuro
