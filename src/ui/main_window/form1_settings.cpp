// Form1's settings controls: reading them and the reactions of the boxes.
#include "form1.h"
#include "setting_fields.h"
#include "state_check_box.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pakuro {

TransferSettings Form1::settings() const
{
    TransferSettings settings;
    for (const SettingField &field : kSettingFields) {
        if (field.kind == FieldKind::Text)
            settings.*field.text = boxText(field.control);
        else
            settings.*field.flag = checkStateOf(checkBox(field.control));
    }
    return settings;
}

QString Form1::boxText(int box) const
{
    switch (box) {
    case 1: return Text1->toPlainText();
    case 2: return Text2->toPlainText();
    case 3: return Text3->text();
    default: return Text4->text();
    }
}

void Form1::setBoxText(int box, const QString &text)
{
    switch (box) {
    case 1: Text1->setPlainText(text); break;
    case 2: Text2->setPlainText(text); break;
    case 3: Text3->setText(text); break;
    default: Text4->setText(text); break;
    }
}

StateCheckBox *Form1::checkBox(int box) const
{
    StateCheckBox *const boxes[] = {Check1, Check2, Check3, Check4, Check5, Check6};
    return boxes[box - 1];
}

void Form1::setCheckState(QCheckBox *box, CheckState state)
{
    setCheckStateOf(box, state);
}

void Form1::showPatternBoxAsChecked()
{
    Text4->setVisible(settings().showsPatternBox());
}

void Form1::exitProgram()
{
    // Leaves the event loop without closing any window, so no closing
    // reaction runs and nothing is asked.
    QCoreApplication::exit(0);
}

} // namespace pakuro
