#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace pakuro {

// One section of the help: an entry of the contents and the page the help
// viewer shows for it.
struct HelpSection {
    QString id;           // the section's id; "#id" links lead to it
    QString title;        // the text of its first heading
    int depth = 0;        // 0 for a top-level section, 1 for one inside it…
    QStringList keywords; // its entries in the keyword index
    QString html;         // its content as HTML, nested sections included
};

struct HelpBook {
    QString title; // the document's <title>, may be empty
    std::vector<HelpSection> sections; // in document order

    // The section with that id, or nullptr.
    const HelpSection *section(const QString &id) const;
};

// One line of the keyword index.
struct HelpIndexEntry {
    QString keyword;
    QString sectionId;
};

// Every keyword of every section in Japanese order, letter case
// disregarded; a keyword given to several sections has one line per
// section, in document order.
std::vector<HelpIndexEntry> helpIndex(const HelpBook &book);

// The help file is well-formed XHTML (UTF-8 unless its XML declaration
// says otherwise). Each <section> is an entry of the contents and must
// carry a unique id and a heading (h1 to h6), the first of which is its
// title; its attribute data-keywords lists index keywords separated by
// commas. Sections may nest. Everything outside sections but the <title>
// is ignored.
//
// Throws PlatformError: 53 when the file does not exist; 75 when it cannot
// be read or is not a help file of this form, the detail naming the line
// and the fault.
HelpBook readHelpBook(const QString &path);

// The same for content already read; path only names the file in errors.
HelpBook parseHelpBook(const QByteArray &content, const QString &path);

} // namespace pakuro
