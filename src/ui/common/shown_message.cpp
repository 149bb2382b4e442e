/*
 * Formats a program error's Japanese message, passing each name through shownName.
 */
#include "shown_message.h"

#include "error_words.h"
#include "native_name.h"

namespace pakuro {

QString shownMessage(const ProgramError &error)
{
    return errorText(error, Language::Japanese, shownName);
}

} // namespace pakuro
