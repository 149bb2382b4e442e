#include "source_argument.h"

#include "card_folder.h"
#include "form1.h"
#include "program_error.h"
#include "prompts.h"

#include <QPlainTextEdit>

namespace pakuro {

void openSourceArgument(Form1 &window, const QString &argument)
{
    const QString folder = folderFromArgument(argument);
    if (folder.isEmpty()) {
        prompts().warn(&window, ProgramError(err::PathNotFound, argument).message(), {});
        return;
    }
    // The list reads the folder by its bytes, so it is also what tells that
    // the folder is missing or no folder (76).
    const QString source = pictureFolderOf(folder);
    try {
        window.pointSourceList(source);
        window.Text1->setPlainText(source);
    } catch (const ProgramError &failure) {
        prompts().warn(&window, failure.message(), {});
    }
}

} // namespace pakuro
