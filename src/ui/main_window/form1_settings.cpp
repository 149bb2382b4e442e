// Form1's settings controls: reading and setting them through the settings
// table, and the reactions of the boxes.
#include "form1.h"
#include "state_check_box.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace pakuro {
namespace {

// Where field stands in kSettingFields, found by the setting it holds.
size_t indexOf(const SettingField &field)
{
    size_t index = 0;
    while (index + 1 < kSettingFields.size() &&
           (kSettingFields[index].text != field.text || kSettingFields[index].flag != field.flag))
        ++index;
    Q_ASSERT(kSettingFields[index].text == field.text && kSettingFields[index].flag == field.flag);
    return index;
}

} // namespace

TransferSettings Form1::settings() const
{
    TransferSettings settings;
    for (const SettingField &field : kSettingFields) {
        if (field.kind == FieldKind::Text)
            settings.*field.text = settingText(field);
        else
            settings.*field.flag = settingState(field);
    }
    return settings;
}

// The folder boxes take several lines; the other texts are one-line boxes.
QString Form1::settingText(const SettingField &field) const
{
    QWidget *control = settingControls[indexOf(field)];
    if (const auto *lines = qobject_cast<const QPlainTextEdit *>(control))
        return lines->toPlainText();
    return static_cast<const QLineEdit *>(control)->text();
}

void Form1::setSettingText(const SettingField &field, const QString &text)
{
    QWidget *control = settingControls[indexOf(field)];
    if (auto *lines = qobject_cast<QPlainTextEdit *>(control))
        lines->setPlainText(text);
    else
        static_cast<QLineEdit *>(control)->setText(text);
}

QCheckBox *Form1::flagBox(const SettingField &field) const
{
    return static_cast<QCheckBox *>(settingControls[indexOf(field)]);
}

CheckState Form1::settingState(const SettingField &field) const
{
    return checkStateOf(flagBox(field));
}

void Form1::setSettingState(const SettingField &field, CheckState state)
{
    setCheckStateOf(flagBox(field), state);
}

void Form1::setFolderTexts(const QString &sourceFolder, const QString &destinationFolder)
{
    sourceFolderBox->setPlainText(sourceFolder);
    destinationFolderBox->setPlainText(destinationFolder);
}

int Form1::selectedSlot() const
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (slotButtons[size_t(slot - 1)]->isChecked())
            return slot;
    }
    return 1;
}

void Form1::showPatternBoxAsChecked()
{
    namePatternBox->setVisible(settings().showsPatternBox());
}

void Form1::exitProgram()
{
    // Leaves the event loop without closing any window, so no closing
    // reaction runs and nothing is asked.
    QCoreApplication::exit(0);
}

} // namespace pakuro
