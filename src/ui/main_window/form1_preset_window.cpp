#include "form1_preset_window.h"

#include "file_list_box.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "prompts.h"
#include "state_check_box.h"

#include <QApplication>
#include <QRadioButton>

namespace pakuro {
namespace {

FileListBox *listOf(const Form1 &window, PresetWindow::FileList list)
{
    return list == PresetWindow::FileList::Source ? window.File1 : window.File2;
}

} // namespace

QString Form1PresetWindow::text(int box) const
{
    return window_.boxText(box);
}

void Form1PresetWindow::setText(int box, const QString &text)
{
    window_.setBoxText(box, text);
}

CheckState Form1PresetWindow::check(int box) const
{
    return checkStateOf(window_.checkBox(box));
}

void Form1PresetWindow::setCheck(int box, CheckState state)
{
    window_.setCheckState(window_.checkBox(box), state);
}

void Form1PresetWindow::setListFolder(FileList list, const QString &folder)
{
    listOf(window_, list)->setFolder(folder);
}

void Form1PresetWindow::refreshList(FileList list)
{
    listOf(window_, list)->refresh();
}

void Form1PresetWindow::selectEveryEntry()
{
    window_.File1->selectEveryEntry();
}

int Form1PresetWindow::selectedSlot() const
{
    if (window_.Option2->isChecked())
        return 2;
    return window_.Option3->isChecked() ? 3 : 1;
}

void Form1PresetWindow::beep()
{
    QApplication::beep();
}

void Form1PresetWindow::setMousePointer(Pointer pointer)
{
    pakuro::setMousePointer(pointer == Pointer::Hourglass ? MousePointer::Hourglass : MousePointer::Default);
}

bool Form1PresetWindow::retryOrCancel(const QString &text)
{
    return prompts().retryOrCancel(&window_, text);
}

} // namespace pakuro
