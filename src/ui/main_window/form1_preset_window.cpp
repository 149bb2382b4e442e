/*
 * Adapts Form1 to the PresetWindow interface the preset flows call. Each override forwards to a
 * Form1 member or a program-wide helper, translating the interface's list and pointer values into
 * Form1's own. Only a reference to the window is held, so one is cheap to make per flow but must
 * not outlive the window.
 */
#include "form1_preset_window.h"

#include "form1.h"
#include "mouse_pointer.h"
#include "prompts.h"

#include <QApplication>

namespace pakuro {
namespace {

Form1::List listOf(PresetWindow::FileList list)
{
    // Any value other than Source is taken as Destination.
    return list == PresetWindow::FileList::Source ? Form1::List::Source : Form1::List::Destination;
}

} // namespace

QString Form1PresetWindow::text(const SettingField &field) const
{
    return window_.settingText(field);
}

void Form1PresetWindow::setText(const SettingField &field, const QString &text)
{
    window_.setSettingText(field, text);
}

CheckState Form1PresetWindow::check(const SettingField &field) const
{
    return window_.settingState(field);
}

void Form1PresetWindow::setCheck(const SettingField &field, CheckState state)
{
    window_.setSettingState(field, state);
}

void Form1PresetWindow::setListFolder(FileList list, const QString &folder)
{
    window_.setListFolder(listOf(list), folder);
}

void Form1PresetWindow::refreshList(FileList list)
{
    window_.refreshList(listOf(list));
}

void Form1PresetWindow::selectEveryEntry()
{
    // Only the source list has a select-all, so no list is named.
    window_.selectEverySourceEntry();
}

int Form1PresetWindow::selectedSlot() const
{
    return window_.selectedSlot();
}

void Form1PresetWindow::beep()
{
    QApplication::beep();
}

void Form1PresetWindow::setMousePointer(Pointer pointer)
{
    // The pointer is set for the whole program; anything but Hourglass restores the default.
    pakuro::setMousePointer(pointer == Pointer::Hourglass ? MousePointer::Hourglass : MousePointer::Default);
}

bool Form1PresetWindow::retryOrCancel(const QString &text)
{
    // The main window is given as the prompt's parent.
    return prompts().retryOrCancel(&window_, text);
}

} // namespace pakuro
