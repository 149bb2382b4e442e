/*
 * Reads a help book from XML in a single streaming pass. Each section element adds an entry to
 * book_.sections, together with its own string and writer, and every later token is re-serialised
 * into the writer of each open section. As a result, a parent's HTML contains its children's
 * content. A section's title is the text of its first heading, and a title element outside every
 * section gives the book's title.
 */
#include "help_book.h"

#include "platform_error.h"

#include <QCollator>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

namespace pakuro {
namespace {

bool isHeading(QStringView name)
{
    return name.size() == 2 && name[0] == QLatin1Char('h') && name[1] >= QLatin1Char('1') &&
           name[1] <= QLatin1Char('6');
}

QStringList keywordList(QStringView text)
{
    QStringList keywords;
    // " a, ,b " gives the two keywords a and b.
    for (QStringView keyword : text.split(QLatin1Char(','))) {
        keyword = keyword.trimmed();
        if (!keyword.isEmpty())
            keywords.append(keyword.toString());
    }
    return keywords;
}

// Walks the document once. Every token inside a section is copied, as
// HTML, into that section and into every section around it.
class HelpParser {
public:
    HelpParser(const QByteArray &content, const QString &path) : reader_(content), path_(path) {}

    HelpBook parse();

private:
    // The HTML of a section is written into a string of its own while the
    // section is open: the vector of sections may move as it grows.
    struct OpenSection {
        size_t index;
        // The depth of the section's own start tag; endElement compares against it to close the
        // section.
        int elementDepth;
        std::unique_ptr<QString> html;
        std::unique_ptr<QXmlStreamWriter> writer;
    };

    void startElement();
    void endElement();
    void characters();
    void openSection();
    void closeSection();
    void copyStartElement();
    template<typename Write> void copyToOpenSections(Write write);
    [[noreturn]] void fail(const QString &fault) const;

    QXmlStreamReader reader_;
    QString path_;
    HelpBook book_;
    std::vector<OpenSection> open_;
    // The number of start tags not yet closed, the current one included.
    int elementDepth_ = 0;
    int titleHeadingDepth_ = -1; // depth of the heading that names the innermost section
};

HelpBook HelpParser::parse()
{
    while (!reader_.atEnd()) {
        switch (reader_.readNext()) {
        case QXmlStreamReader::StartElement: startElement(); break;
        case QXmlStreamReader::EndElement: endElement(); break;
        case QXmlStreamReader::Characters: characters(); break;
        case QXmlStreamReader::EntityReference:
            // References are written as references, not expanded, and they never enter a title.
            copyToOpenSections([&](QXmlStreamWriter &w) { w.writeEntityReference(reader_.name().toString()); });
            break;
        default: break;
        }
    }
    if (reader_.hasError())
        fail(reader_.errorString());
    if (book_.sections.empty())
        fail(QStringLiteral("目次になる節 (section) がありません。"));
    return std::move(book_);
}

void HelpParser::startElement()
{
    ++elementDepth_;
    const QStringView name = reader_.name();
    if (name == QLatin1String("section")) {
        openSection();
    } else if (name == QLatin1String("title") && open_.empty()) {
        book_.title = reader_.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        // Without this, every later depth would be one too high and no section would close.
        --elementDepth_; // its end tag is read with it
    } else {
        // A heading starts the innermost section's title only while that title is empty and no
        // heading is being collected; later headings are only copied.
        if (!open_.empty() && titleHeadingDepth_ < 0 && isHeading(name) &&
            book_.sections[open_.back().index].title.isEmpty())
            titleHeadingDepth_ = elementDepth_;
        copyStartElement();
    }
}

void HelpParser::endElement()
{
    // An end tag at the depth where the innermost section opened closes it. The section tag itself
    // is never written into any HTML.
    if (!open_.empty() && open_.back().elementDepth == elementDepth_) {
        closeSection();
    } else {
        if (elementDepth_ == titleHeadingDepth_)
            titleHeadingDepth_ = -1;
        copyToOpenSections([](QXmlStreamWriter &w) { w.writeEndElement(); });
    }
    --elementDepth_;
}

void HelpParser::characters()
{
    // While a heading is being collected, its text goes both into the title and into the HTML.
    if (titleHeadingDepth_ >= 0)
        book_.sections[open_.back().index].title += reader_.text();
    copyToOpenSections([&](QXmlStreamWriter &w) { w.writeCharacters(reader_.text().toString()); });
}

void HelpParser::openSection()
{
    HelpSection section;
    section.id = reader_.attributes().value(QLatin1String("id")).toString();
    // Ids must be present and unique, because the lists and links find sections by id.
    if (section.id.isEmpty())
        fail(QStringLiteral("id のない節があります。"));
    if (book_.section(section.id))
        fail(QStringLiteral("節の id「%1」が重複しています。").arg(section.id));
    section.depth = int(open_.size());
    section.keywords = keywordList(reader_.attributes().value(QLatin1String("data-keywords")));
    book_.sections.push_back(std::move(section));

    OpenSection opened{book_.sections.size() - 1, elementDepth_, std::make_unique<QString>(), nullptr};
    opened.writer = std::make_unique<QXmlStreamWriter>(opened.html.get());
    open_.push_back(std::move(opened));
    titleHeadingDepth_ = -1;
}

void HelpParser::closeSection()
{
    HelpSection &section = book_.sections[open_.back().index];
    // An open heading here means that the section closed inside it.
    if (titleHeadingDepth_ >= 0)
        fail(QStringLiteral("節「%1」の見出しが閉じていません。").arg(section.id));
    section.title = section.title.simplified();
    if (section.title.isEmpty())
        fail(QStringLiteral("節「%1」に見出しがありません。").arg(section.id));
    // The writer is destroyed before its string is moved out, so it never writes into a moved-from
    // string.
    open_.back().writer.reset();
    section.html = std::move(*open_.back().html);
    open_.pop_back();
}

void HelpParser::copyStartElement()
{
    // Written without namespace, as plain HTML tags.
    const QString name = reader_.name().toString();
    const QXmlStreamAttributes attributes = reader_.attributes();
    copyToOpenSections([&](QXmlStreamWriter &w) {
        w.writeStartElement(name);
        for (const QXmlStreamAttribute &attribute : attributes)
            w.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    });
}

template<typename Write> void HelpParser::copyToOpenSections(Write write)
{
    // Outer sections are written first; each ancestor receives every token of its nested sections.
    for (OpenSection &section : open_)
        write(*section.writer);
}

void HelpParser::fail(const QString &fault) const
{
    // Every parse failure becomes a PathFileAccess error on the file, prefixed with the reader's
    // current line number.
    throw PlatformError(err::PathFileAccess, path_,
                        QStringLiteral("%1 行目: %2").arg(reader_.lineNumber()).arg(fault));
}

} // namespace

const HelpSection *HelpBook::section(const QString &id) const
{
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&](const HelpSection &section) { return section.id == id; });
    return found == sections.end() ? nullptr : &*found;
}

std::vector<HelpIndexEntry> helpIndex(const HelpBook &book)
{
    std::vector<HelpIndexEntry> index;
    for (const HelpSection &section : book.sections)
        for (const QString &keyword : section.keywords)
            index.push_back({keyword, section.id});
    // Japanese collation that ignores case. The stable sort keeps document order among equal
    // keywords.
    QCollator collator{QLocale(QLocale::Japanese)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(index.begin(), index.end(), [&](const HelpIndexEntry &a, const HelpIndexEntry &b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });
    return index;
}

HelpBook readHelpBook(const QString &path)
{
    QFile file(path);
    // A missing file is reported apart from one that exists but cannot be opened or read.
    if (!file.exists())
        throw PlatformError(err::FileNotFound, path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(err::PathFileAccess, path, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(err::PathFileAccess, path, file.errorString());
    return parseHelpBook(content, path);
}

HelpBook parseHelpBook(const QByteArray &content, const QString &path)
{
    return HelpParser(content, path).parse();
}

} // namespace pakuro
