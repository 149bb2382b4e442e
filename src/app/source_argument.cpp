#include "source_argument.h"

#include "card_folder.h"
#include "form1.h"
#include "program_error.h"
#include "prompts.h"
#include "shown_message.h"

namespace pakuro {

void openSourceArgument(Form1 &window, const QString &argument)
{
    const QString folder = folderFromArgument(argument);
    if (folder.isEmpty()) {
        prompts().warn(&window, shownMessage(ProgramError(err::PathNotFound, argument)), {});
        return;
    }
    // The list reads the folder by its bytes, so it is also what tells that
    // the folder is missing or no folder (76).
    try {
        window.showSourceFolder(folder);
    } catch (const ProgramError &failure) {
        prompts().warn(&window, shownMessage(failure), {});
    }
}

} // namespace pakuro
