// Form1's two file lists: pointing them at folders, previewing and opening
// their entries, and choosing their folders with the folder browser.
#include "file_list_box.h"
#include "file_reading.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "name_match.h"
#include "picture_loader.h"
#include "program_error.h"
#include "prompts.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

namespace pakuro {

SourceList Form1::sourceEntries() const
{
    const std::vector<bool> selected = File1->selectedFlags();
    SourceList entries;
    entries.reserve(selected.size());
    for (int i = 0; i < File1->count(); ++i)
        entries.push_back({File1->name(i), selected[size_t(i)]});
    return entries;
}

void Form1::pointSourceList(const QString &folder)
{
    File1->setFolder(folder);
    File1->refresh();
    File1->selectEveryEntry();
}

void Form1::pointDestinationList(const QString &folder)
{
    File2->setFolder(folder);
    File2->refresh();
}

void Form1::showInitialFolders()
{
    // Both lists start at the process's current folder. One that cannot be
    // read (a current folder removed meanwhile) simply stays empty.
    for (FileListBox *list : {File1, File2}) {
        try {
            list->setFolder(QDir::currentPath());
        } catch (const ProgramError &) {
        }
    }
}

QString Form1::entryPath(const FileListBox *list) const
{
    QString path = (list == File1 ? Text1 : Text2)->toPlainText();
    if (!endsWithSeparator(path))
        path += separator();
    return path + list->currentName();
}

void Form1::preview(FileListBox *list, QLabel *image, QLabel *placeholder)
{
    if (settings().showsPreview()) {
        placeholder->hide();
        setMousePointer(MousePointer::Hourglass);
        // A file that is no picture leaves the frame showing what it showed.
        // It is opened by its exact bytes: names that are not text preview too.
        const std::unique_ptr<QIODevice> file = openForReading(entryPath(list));
        const QImage picture = file ? loadPicture(*file, image->size() * image->devicePixelRatioF()) : QImage();
        if (!picture.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(picture);
            pixmap.setDevicePixelRatio(image->devicePixelRatioF());
            image->setPixmap(pixmap);
        }
    }
    setMousePointer(MousePointer::Default);
}

void Form1::clearPreviewWhenOff()
{
    if (!settings().clearsPreview())
        return;
    Image1->clear();
    Image2->clear();
    Label1->show();
    Label2->show();
}

void Form1::openEntry(FileListBox *list)
{
    openWithAssociatedProgram(entryPath(list));
}

void Form1::chooseSourceFolder()
{
    chooseFolder(Text1, [this](const QString &folder) { pointSourceList(folder); });
}

void Form1::chooseDestinationFolder()
{
    chooseFolder(Text2, [this](const QString &folder) { pointDestinationList(folder); });
}

void Form1::chooseFolder(QPlainTextEdit *text, const std::function<void(const QString &)> &pointList)
{
    const QString chosen = chooseFolder_(this, QString::fromUtf16(kFolderBrowserTitle));
    // A cancelled browser keeps the text, and the list is still pointed
    // at it again.
    if (!chosen.isEmpty())
        text->setPlainText(chosen);
    try {
        pointList(text->toPlainText());
    } catch (const ProgramError &error) {
        prompts().warn(this, error.message(), {});
    }
}

} // namespace pakuro
