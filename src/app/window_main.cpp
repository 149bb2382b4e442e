// pakuro: the program's window.
#include "form1.h"
#include "gothic_font.h"
#include "program_icon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pakuro"));
    QApplication::setWindowIcon(pakuro::programIcon());
    QApplication::setFont(pakuro::gothicFont());

    // The interface is Japanese whatever the locale, so the standard
    // buttons of message boxes are too.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    pakuro::Form1 window;
    window.show();
    return QApplication::exec();
}
