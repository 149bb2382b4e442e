/*
 * Declares the adapter through which the preset flows read and change Form1's settings controls,
 * file lists, chosen slot, mouse pointer and prompts, without touching its widgets.
 */
#pragma once

#include "preset_window.h"

namespace pakuro {

class Form1;

// The main window as the preset flows see it.
class Form1PresetWindow : public PresetWindow {
public:
    explicit Form1PresetWindow(Form1 &window) : window_(window) {}

    QString text(const SettingField &field) const override;
    void setText(const SettingField &field, const QString &text) override;
    CheckState check(const SettingField &field) const override;
    void setCheck(const SettingField &field, CheckState state) override;
    void setListFolder(FileList list, const QString &folder) override;
    void refreshList(FileList list) override;
    void selectEveryEntry() override;
    int selectedSlot() const override;
    void beep() override;
    void setMousePointer(Pointer pointer) override;
    bool retryOrCancel(const QString &text) override;

private:
    // Borrowed, not owned: the window must outlive this object.
    Form1 &window_;
};

} // namespace pakuro
