#pragma once

#include "setting_fields.h"

#include <QString>

namespace pakuro {

// What the preset flows need from the main window. Form1 implements it;
// tests pass a scripted one. Calls come only from the event thread.
class PresetWindow {
public:
    enum class FileList { Source /* File1 */, Destination /* File2 */ };
    enum class Pointer { Default = 0, Hourglass = 11 };

    virtual ~PresetWindow() = default;

    // The control that shows a text field (field.control names it).
    virtual QString text(const SettingField &field) const = 0;
    virtual void setText(const SettingField &field, const QString &text) = 0;

    // The check box that shows a flag field. setCheck gets 0, 1 or 2 only
    // (the flows turn any other value into error 380 first) and runs the
    // box's click reaction when the state changes, and only then.
    virtual CheckState check(const SettingField &field) const = 0;
    virtual void setCheck(const SettingField &field, CheckState state) = 0;

    // Points a file list at folder. Throws ProgramError 76 when the
    // folder does not exist (an empty text names none) and 68 when its
    // medium is gone; the list then keeps the folder it had.
    virtual void setListFolder(FileList list, const QString &folder) = 0;
    // Lists the list's folder again; may throw as setListFolder.
    virtual void refreshList(FileList list) = 0;
    // Sets the selected flag of every entry of the source list.
    virtual void selectEveryEntry() = 0;

    // The slot of the option button that is selected: 1, 2 or 3.
    virtual int selectedSlot() const = 0;

    virtual void beep() = 0;
    virtual void setMousePointer(Pointer pointer) = 0;

    // A modal box showing text with the buttons Retry and Cancel; true for Retry.
    virtual bool retryOrCancel(const QString &text) = 0;
};

} // namespace pakuro
