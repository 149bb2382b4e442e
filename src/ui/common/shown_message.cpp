#include "shown_message.h"

#include "native_name.h"

namespace pakuro {

QString shownMessage(const ProgramError &error)
{
    return ProgramError(error.number(), shownName(error.path()), error.detail(), error.systemError()).message();
}

} // namespace pakuro
