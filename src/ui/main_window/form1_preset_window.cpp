#include "form1_preset_window.h"

#include "file_list_box.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "prompts.h"
#include "state_check_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace pakuro {
namespace {

QCheckBox *checkBox(const Form1 &window, int box)
{
    QCheckBox *const boxes[] = {window.Check1, window.Check2, window.Check3,
                                window.Check4, window.Check5, window.Check6};
    return boxes[box - 1];
}

FileListBox *listOf(const Form1 &window, PresetWindow::FileList list)
{
    return list == PresetWindow::FileList::Source ? window.File1 : window.File2;
}

} // namespace

QString Form1PresetWindow::text(int box) const
{
    switch (box) {
    case 1: return window_.Text1->toPlainText();
    case 2: return window_.Text2->toPlainText();
    case 3: return window_.Text3->text();
    default: return window_.Text4->text();
    }
}

void Form1PresetWindow::setText(int box, const QString &text)
{
    switch (box) {
    case 1: window_.Text1->setPlainText(text); break;
    case 2: window_.Text2->setPlainText(text); break;
    case 3: window_.Text3->setText(text); break;
    default: window_.Text4->setText(text); break;
    }
}

CheckState Form1PresetWindow::check(int box) const
{
    return checkStateOf(checkBox(window_, box));
}

void Form1PresetWindow::setCheck(int box, CheckState state)
{
    window_.setCheckState(checkBox(window_, box), state);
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
