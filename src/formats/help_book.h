#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace pakuro {

constexpr int kMaxHelpSectionDepth = 32;
constexpr int kMaxHelpElementDepth = 256;
constexpr qint64 kMaxHelpFileBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxHelpBookBytes = 32 * 1024 * 1024;
// How deep the elements a page keeps may nest, and tables in tables.
constexpr int kMaxHelpPageNesting = 12;
constexpr int kMaxHelpTableNesting = 3;

// One section of the help: an entry of the contents and the page the help
// viewer shows for it.
struct HelpSection {
    QString id;           // the section's id; "#id" links lead to it
    QString title;        // the text of its first heading
    int depth = 0;        // 0 for a top-level section, 1 for one inside it…
    QStringList keywords; // its entries in the keyword index

    // Its content as HTML, nested sections included.
    QStringView html() const { return bookHtml ? QStringView(*bookHtml).sliced(htmlStart, htmlLength) : QStringView(); }

    // The HTML of every section of a book is one string, which they share:
    // an outer section's page holds the pages of those inside it, and a
    // copy for each would grow with the square of the nesting.
    std::shared_ptr<const QString> bookHtml;
    qsizetype htmlStart = 0;
    qsizetype htmlLength = 0;
};

struct HelpBook {
    QString title;                       // the document's <title>, may be empty
    std::vector<HelpSection> sections;   // in document order
    QHash<QString, size_t> sectionIndex; // the place in sections of each id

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
// A page keeps text structure only (help_markup.h): paragraphs, headings,
// lists, tables, emphasis, code and links to sections ("#id"). Other
// elements keep their text without their tags; scripts, styles, images
// and whatever names another file are left out. Elements nested deeper
// than kMaxHelpPageNesting in a page, and tables deeper than
// kMaxHelpTableNesting, keep their text without their tags: rich text
// takes time that doubles with each table nested in another.
//
// Sections may nest kMaxHelpSectionDepth deep and elements (the document's
// own included) kMaxHelpElementDepth; the file may hold kMaxHelpFileBytes
// and what is read from it (the HTML, ids, titles and keywords, each
// string and section with its bookkeeping) may take kMaxHelpBookBytes.
// Time and memory grow in step with the size of the file, however deep
// its sections nest.
//
// Throws ProgramError: 53 when the file does not exist; 75 when it cannot
// be read (the system's reason as the detail), is no file at all (a FIFO, a
// device: Detail::NotAFile) or is larger than kMaxHelpFileBytes
// (Detail::TooLargeToRead); 75 too when it is not a help file of this form
// or goes past the other limits, the detail naming the line and the fault.
// Opening and reading never wait, whatever the path names.
HelpBook readHelpBook(const QString &path);

// The same for content already read; path only names the file in errors.
HelpBook parseHelpBook(const QByteArray &content, const QString &path);

} // namespace pakuro
