#include "source_argument.h"

#include "card_folder.h"
#include "form1.h"
#include "program_error.h"
#include "prompts.h"
#include "shown_message.h"

#include <QFileInfo>

namespace pakuro {

void openSourceArgument(Form1 &window, const QString &argument)
{
    const QString folder = folderFromArgument(argument);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts().warn(&window, shownMessage(ProgramError(err::PathNotFound, argument)), {});
        return;
    }
    try {
        window.showSourceFolder(pictureFolderOf(folder));
    } catch (const ProgramError &failure) {
        prompts().warn(&window, shownMessage(failure), {});
    }
}

} // namespace pakuro
