#pragma once

#include "preset_window.h"

namespace pakuro {

class Form1;

// The main window as the preset flows see it.
class Form1PresetWindow : public PresetWindow {
public:
    explicit Form1PresetWindow(Form1 &window) : window_(window) {}

    QString text(int box) const override;
    void setText(int box, const QString &text) override;
    CheckState check(int box) const override;
    void setCheck(int box, CheckState state) override;
    void setListFolder(FileList list, const QString &folder) override;
    void refreshList(FileList list) override;
    void selectEveryEntry() override;
    int selectedSlot() const override;
    void beep() override;
    void setMousePointer(Pointer pointer) override;
    bool retryOrCancel(const QString &text) override;

private:
    Form1 &window_;
};

} // namespace pakuro
