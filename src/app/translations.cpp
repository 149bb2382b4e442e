/*
 * Installs the program's catalogue for the current locale from the resources under :/i18n and,
 * only once that loads, Qt's qtbase catalogue from Qt's translations folder.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pakuro {

void installTranslations(const QString &catalogue)
{
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QLocale(), catalogue, QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete own;
        return;
    }
    QCoreApplication::installTranslator(own);
    // Qt's texts (the parser's own errors, for one) in the same language.
    auto *qt = new QTranslator(QCoreApplication::instance());
    // Uses own->language() rather than the locale, so Qt's texts match the catalogue actually
    // loaded.
    if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace pakuro
