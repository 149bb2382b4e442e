#include "state_check_box.h"

#include "program_error.h"

namespace pakuro {

void StateCheckBox::nextCheckState()
{
    // Partially checked counts as not checked, so a click on a grayed box checks it.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Maps Qt's check states to the program's 0, 1, 2 and back, and makes a click only ever check or
// clear.
CheckState checkStateOf(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    // Reached only for a value outside Qt's three states.
    return 0;
}

void setCheckStateOf(QCheckBox *box, CheckState state)
{
    switch (state) {
    case 0: box->setCheckState(Qt::Unchecked); return;
    case 1: box->setCheckState(Qt::Checked); return;
    case 2: box->setCheckState(Qt::PartiallyChecked); return;
    }
    throw ProgramError(err::InvalidPropertyValue, QString(), Detail::BadCheckState)
        .withValues(state)
        .withText(box->objectName());
}

} // namespace pakuro
