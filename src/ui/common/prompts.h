#pragma once

#include <QString>

class QWidget;

namespace pakuro {

// The program's message boxes, modal and titled with the application
// title. Tests install a scripted Prompts to answer them.
class Prompts {
public:
    virtual ~Prompts() = default;
    // An OK box; details, when not empty, behind the box's details button.
    virtual void inform(QWidget *owner, const QString &text, const QString &details) = 0;
    // An OK box with a second button labelled action; true when that one
    // was pressed.
    virtual bool informWithAction(QWidget *owner, const QString &text, const QString &details,
                                  const QString &action) = 0;
    // An OK box with the warning icon, for failures.
    virtual void warn(QWidget *owner, const QString &text, const QString &details) = 0;
    // Retry and Cancel; true for Retry.
    virtual bool retryOrCancel(QWidget *owner, const QString &text) = 0;
    // A question with Yes and No, No the default (Enter and Esc choose it);
    // true for Yes.
    virtual bool yesOrNo(QWidget *owner, const QString &text) = 0;
};

// The prompts in use: message boxes unless a test installed others.
Prompts &prompts();
// Installs replacement prompts (nullptr restores the message boxes); the
// caller keeps ownership.
void setPrompts(Prompts *replacement);

} // namespace pakuro
