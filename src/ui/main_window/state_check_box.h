#pragma once

#include "transfer_settings.h"

#include <QCheckBox>

namespace pakuro {

// A check box holding the program's three states: 0 clear, 1 checked,
// 2 grayed. Grayed is drawn as Qt's partially checked state. Only the
// program sets 2: a click (or the space key) on a clear or grayed box
// checks it and on a checked box clears it, so the user gives only 0 and 1.
// stateChanged() is emitted only when the state really changes, whoever
// changes it; the box's click reaction hangs on that signal.
class StateCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

// The state of box as 0, 1 or 2.
CheckState checkStateOf(const QCheckBox *box);

// Sets box to state. Throws ProgramError 380 for a state other than 0, 1, 2
// and then leaves the box as it was.
void setCheckStateOf(QCheckBox *box, CheckState state);

} // namespace pakuro
