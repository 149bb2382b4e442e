/*
 * Supplies the program's message boxes through a replaceable Prompts object. prompts() returns a
 * replacement when one is installed, and otherwise a static MessageBoxPrompts. Every method of
 * MessageBoxPrompts runs a modal QMessageBox titled with the application title. The shared helper
 * ask covers the fixed-button boxes, while informWithAction builds its own box to add a custom
 * button.
 */
#include "prompts.h"

#include "pakuro_version.h"

#include <QMessageBox>
#include <QPushButton>

namespace pakuro {
namespace {

QMessageBox::StandardButton ask(QWidget *owner, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, const QString &details = {},
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, buttons, owner);
    box.setDetailedText(details);
    // NoButton means Qt's own default choice is left untouched.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec returns the pressed standard button as an int.
    return QMessageBox::StandardButton(box.exec());
}

class MessageBoxPrompts : public Prompts {
public:
    void inform(QWidget *owner, const QString &text, const QString &details) override
    {
        ask(owner, QMessageBox::NoIcon, text, QMessageBox::Ok, details);
    }
    bool informWithAction(QWidget *owner, const QString &text, const QString &details, const QString &action) override
    {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, owner);
        box.setDetailedText(details);
        // The added button is compared by address after exec, because an ActionRole button has no
        // standard-button value to return.
        const QPushButton *actionButton = box.addButton(action, QMessageBox::ActionRole);
        box.exec();
        return box.clickedButton() == actionButton;
    }
    void warn(QWidget *owner, const QString &text, const QString &details) override
    {
        ask(owner, QMessageBox::Warning, text, QMessageBox::Ok, details);
    }
    bool retryOrCancel(QWidget *owner, const QString &text) override
    {
        return ask(owner, QMessageBox::Warning, text, QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry;
    }
    bool yesOrNo(QWidget *owner, const QString &text) override
    {
        return ask(owner, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) ==
               QMessageBox::Yes;
    }
};

Prompts *installed = nullptr;

} // namespace

Prompts &prompts()
{
    static MessageBoxPrompts messageBoxes;
    // A replacement installed by setPrompts is not owned here, so it must stay alive for as long
    // as it is installed.
    return installed ? *installed : messageBoxes;
}

void setPrompts(Prompts *replacement)
{
    installed = replacement;
}

} // namespace pakuro
