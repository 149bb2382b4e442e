#pragma once

#include "transfer_settings.h"

#include <array>

namespace pakuro {

// The ten settings, declared once. Their order is the order of a preset
// record's fields (field 1 first); the kind says whether a field is a text
// or a flag; the member is the setting it holds; the control numbers the
// main window's box that shows it (Text<n> for a text, Check<n> for a
// flag). The preset record, the preset window's fields and the window's
// controls are derived from this table; the command line's options are
// words of its own (transfer_command.cpp) that set the same members.
enum class FieldKind { Text, Flag };

struct SettingField {
    const char *name;
    FieldKind kind;
    QString TransferSettings::*text;    // a text's member, else null
    CheckState TransferSettings::*flag; // a flag's member, else null
    const char *control;
};

inline constexpr std::array kSettingFields{
    SettingField{"source folder", FieldKind::Text, &TransferSettings::sourceFolder, nullptr, "Text1"},
    SettingField{"destination folder", FieldKind::Text, &TransferSettings::destinationFolder, nullptr, "Text2"},
    SettingField{"new folder name", FieldKind::Text, &TransferSettings::newFolderName, nullptr, "Text3"},
    SettingField{"name pattern", FieldKind::Text, &TransferSettings::namePattern, nullptr, "Text4"},
    SettingField{"delete after transfer", FieldKind::Flag, nullptr, &TransferSettings::deleteAfterTransfer, "Check1"},
    SettingField{"create a numbered folder", FieldKind::Flag, nullptr, &TransferSettings::autoCreateFolder, "Check2"},
    SettingField{"overwrite", FieldKind::Flag, nullptr, &TransferSettings::overwriteFiles, "Check3"},
    SettingField{"rename", FieldKind::Flag, nullptr, &TransferSettings::autoRename, "Check4"},
    SettingField{"upper case", FieldKind::Flag, nullptr, &TransferSettings::upperCaseNames, "Check5"},
    SettingField{"preview", FieldKind::Flag, nullptr, &TransferSettings::preview, "Check6"},
};

inline constexpr int kRecordFields = int(kSettingFields.size());

// Record field 1..10.
constexpr const SettingField &settingField(int field)
{
    return kSettingFields[size_t(field - 1)];
}

constexpr int fieldCountOf(FieldKind kind)
{
    int count = 0;
    for (const SettingField &field : kSettingFields)
        count += field.kind == kind ? 1 : 0;
    return count;
}

constexpr int fieldOf(CheckState TransferSettings::*flag)
{
    for (int field = 1; field <= kRecordFields; ++field) {
        if (settingField(field).flag == flag)
            return field;
    }
    return 0;
}

inline constexpr int kTextFields = fieldCountOf(FieldKind::Text);
// The preview flag decides nothing about a transfer: the readers treat it
// by rules of its own, and the fields before it are the ones a transfer uses.
inline constexpr int kPreviewField = fieldOf(&TransferSettings::preview);

// The texts come first, so that a record cut short keeps whole texts.
static_assert(settingField(kTextFields).kind == FieldKind::Text &&
              settingField(kTextFields + 1).kind == FieldKind::Flag);
static_assert(kPreviewField == kRecordFields, "a transfer's fields are those before the preview flag");

} // namespace pakuro
