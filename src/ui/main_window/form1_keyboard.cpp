// Form1's keys beyond the menu's shortcuts: Enter presses the focused
// command button, F1 opens the help and F10 opens the menu bar. None of
// them changes a caption: the letters in brackets stay plain text.
#include "form1.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace pakuro {

void Form1::connectKeys()
{
    // Enter presses the focused button, as Space does. Outside a dialog a
    // button takes Enter only when it is auto-default; none of these is the
    // window's default button, so Enter elsewhere still presses nothing.
    for (QPushButton *button :
         {chooseSourceButton, chooseDestinationButton, reloadButton, saveButton, startButton, exitButton})
        button->setAutoDefault(true);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("helpKey"));
    connect(help, &QShortcut::activated, this, [this] { showHelp(); });

    // The menu bar opens on its first menu; the arrow keys go on from there
    // and Esc closes it again, as after Alt.
    auto *menu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menu->setObjectName(QStringLiteral("menuKey"));
    connect(menu, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(fileMenu->menuAction()); });
}

} // namespace pakuro
