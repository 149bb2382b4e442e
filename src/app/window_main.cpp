// pakuro: the program's window.
#include "form1.h"
#include "gothic_font.h"
#include "native_arguments.h"
#include "pakuro_version.h"
#include "posix_file_system.h"
#include "program_folder.h"
#include "program_icon.h"
#include "source_argument.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// --help and --version are answered before any window system is needed,
// so they work without a display (the manual page is made from them).
bool answeredWithoutWindow(int argc, char *argv[])
{
    if (argc != 2)
        return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("pakuro %d.%d.%d\n", pakuro::kVersionMajor, pakuro::kVersionMinor, pakuro::kVersionRevision);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf("Usage: pakuro [FOLDER | file://URI]\n"
                    "Moves the pictures of a camera memory card to a folder on the hard disk in one step.\n"
                    "The window is in Japanese.\n"
                    "\n"
                    "Without an argument the window starts from preset 1. Given a FOLDER, or a file:// URI\n"
                    "as a desktop passes it when a memory card is inserted, that folder becomes the source,\n"
                    "with every file selected. A card (a folder holding DCIM, or the DCIM folder itself)\n"
                    "is listed whole: every camera folder DCIM/100XXXXX and the video folders.\n"
                    "\n"
                    "Options:\n"
                    "  -h, --help     show this help and exit\n"
                    "  --version      show the version and exit\n");
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredWithoutWindow(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pakuro"));
    QApplication::setWindowIcon(pakuro::programIcon());
    QApplication::setFont(pakuro::gothicFont());

    // The interface is Japanese whatever the locale, so the standard
    // buttons of message boxes are too.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    pakuro::PosixFileSystem files;
    const QString program = pakuro::programFolder();
    pakuro::Form1 window({files, pakuro::presetFoldersFor(program, pakuro::installationOf(program))});
    window.startupLoad();
    window.show();
    // QApplication has taken its own options (-style, -platform...) out of argv.
    const QStringList arguments = pakuro::nativeArguments(argc, argv);
    if (arguments.size() > 1)
        pakuro::openSourceArgument(window, arguments.at(1));
    return QApplication::exec();
}
