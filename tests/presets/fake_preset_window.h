#pragma once

#include "preset_window.h"

#include <QStringList>

#include <array>
#include <functional>

// A main window reduced to what the preset flows touch. Its file lists
// look at real folders; it records every change in `log` and answers the
// Retry/Cancel prompt with `answer`.
class FakePresetWindow : public pakuro::PresetWindow {
public:
    FakePresetWindow();

    // The state a fresh window shows: empty texts but the pattern "###",
    // clear boxes, both lists on the process's current folder.
    std::array<QString, 4> texts;
    std::array<pakuro::CheckState, 6> checks{};
    std::array<QString, 2> listFolders;
    int slot = 1;

    QStringList unreachable; // folders whose medium is gone: 68
    QStringList log;         // "File1 → <folder>", "Text2 := <text>", "Check3 := 1", "beep"...
    int prompts = 0;
    std::function<bool()> answer = [] { return false; };

    // Texts and checks hold the fields in record order, texts first.
    QString text(const pakuro::SettingField &field) const override { return texts.at(indexOf(field)); }
    void setText(const pakuro::SettingField &field, const QString &text) override;
    pakuro::CheckState check(const pakuro::SettingField &field) const override
    {
        return checks.at(indexOf(field) - texts.size());
    }
    void setCheck(const pakuro::SettingField &field, pakuro::CheckState state) override;
    void setListFolder(FileList list, const QString &folder) override;
    void refreshList(FileList list) override;
    void selectEveryEntry() override;
    int selectedSlot() const override { return slot; }
    void beep() override;
    void setMousePointer(Pointer pointer) override;
    bool retryOrCancel(const QString &text) override;

    // Everything a flow may change, for comparing before and after.
    QStringList state() const;

private:
    // Where field stands in the record.
    static size_t indexOf(const pakuro::SettingField &field) { return size_t(&field - pakuro::kSettingFields.data()); }
};
