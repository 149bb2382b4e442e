// Form1's settings controls: reading them and the reactions of the boxes.
#include "form1.h"

#include "state_check_box.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pakuro {

TransferSettings Form1::settings() const
{
    TransferSettings settings;
    settings.sourceFolder = Text1->toPlainText();
    settings.destinationFolder = Text2->toPlainText();
    settings.newFolderName = Text3->text();
    settings.namePattern = Text4->text();
    settings.deleteAfterTransfer = checkStateOf(Check1);
    settings.autoCreateFolder = checkStateOf(Check2);
    settings.overwriteFiles = checkStateOf(Check3);
    settings.autoRename = checkStateOf(Check4);
    settings.upperCaseNames = checkStateOf(Check5);
    settings.preview = checkStateOf(Check6);
    return settings;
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
