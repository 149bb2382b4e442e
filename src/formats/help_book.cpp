#include "help_book.h"

#include "help_markup.h"
#include "program_error.h"
#include "whole_file.h"

#include <QCollator>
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

// What a string takes beyond its characters: the record in front of them
// and the allocator's header.
constexpr qint64 kStringOverheadBytes = 32;
// A section's entry in the book's index of ids.
constexpr qint64 kIdIndexEntryBytes = 64;
// A keyword's line in the keyword index, which is built from them.
constexpr qint64 kKeywordOverheadBytes = qint64(sizeof(QString) + sizeof(HelpIndexEntry));

qint64 stringBytes(const QString &text)
{
    return qint64(text.capacity()) * qint64(sizeof(QChar)) + kStringOverheadBytes;
}

// Walks the document once, writing what a page keeps of every token inside
// a section (help_markup.h), as HTML, into one string for the whole book;
// each section's page is the stretch of it between its start and end tags.
class HelpParser {
public:
    HelpParser(const QByteArray &content, const QString &path)
        : reader_(content), contentBytes_(content.size()), path_(path), html_(std::make_shared<QString>()),
          writer_(html_.get())
    {
    }

    HelpBook parse();

private:
    struct OpenSection {
        size_t index;
        int elementDepth;
        qsizetype htmlStart;
    };
    // An element open inside a section, as the page has it.
    struct PageElement {
        bool written = false; // its tags are in the page
        bool table = false;
        bool left = false; // left out with its content
    };

    void startElement();
    void endElement();
    void characters();
    void openSection();
    void closeSection();
    void copyStartElement();
    void copyEndElement();
    bool fitsTables(QStringView name) const;
    bool inLeftContent() const { return leftDepth_ > 0; }
    template<typename Write> void copyToOpenSections(Write write);
    void readKeywords(HelpSection &section);
    void checkEntities();
    void count(qint64 bytes);
    void checkMemory(qint64 comingBytes = 0) const;
    [[noreturn]] void fail(const QString &fault) const;

    QXmlStreamReader reader_;
    qint64 contentBytes_;
    QString path_;
    HelpBook book_;
    std::shared_ptr<QString> html_;
    QXmlStreamWriter writer_;
    std::vector<OpenSection> open_;
    std::vector<PageElement> page_; // the elements open inside sections, innermost last
    int writtenDepth_ = 0;          // how many of them are written
    int writtenTables_ = 0;         // how many of those are tables
    int leftDepth_ = 0;             // how many are left out with their content
    qint64 sectionsBytes_ = 0;      // what the sections hold beside their record and their HTML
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
        case QXmlStreamReader::DTD: checkEntities(); break;
        case QXmlStreamReader::EntityReference:
            if (!inLeftContent())
                copyToOpenSections([&](QXmlStreamWriter &w) { w.writeEntityReference(reader_.name().toString()); });
            break;
        default: break;
        }
        checkMemory();
    }
    if (reader_.hasError())
        fail(reader_.errorString());
    if (book_.sections.empty())
        fail(QStringLiteral("目次になる節 (section) がありません。"));
    html_->squeeze();
    for (HelpSection &section : book_.sections)
        section.bookHtml = html_;
    return std::move(book_);
}

void HelpParser::startElement()
{
    if (++elementDepth_ > kMaxHelpElementDepth)
        fail(QStringLiteral("要素の入れ子が深すぎます (%1 段まで)。").arg(kMaxHelpElementDepth));
    const QStringView name = reader_.name();
    if (name == QLatin1String("section")) {
        openSection();
    } else if (name == QLatin1String("title") && open_.empty()) {
        book_.title = reader_.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        --elementDepth_; // its end tag is read with it
    } else {
        if (!open_.empty() && titleHeadingDepth_ < 0 && isHeading(name) &&
            book_.sections[open_.back().index].title.isEmpty())
            titleHeadingDepth_ = elementDepth_;
        copyStartElement();
    }
}

void HelpParser::endElement()
{
    if (!open_.empty() && open_.back().elementDepth == elementDepth_) {
        closeSection();
    } else {
        if (elementDepth_ == titleHeadingDepth_)
            titleHeadingDepth_ = -1;
        copyEndElement();
    }
    --elementDepth_;
}

void HelpParser::characters()
{
    if (inLeftContent())
        return;
    if (titleHeadingDepth_ >= 0)
        book_.sections[open_.back().index].title += reader_.text();
    // Counted before it is copied: a run of text may be megabytes long.
    if (!open_.empty())
        checkMemory(qint64(reader_.text().size()) * qint64(sizeof(QChar)));
    copyToOpenSections([&](QXmlStreamWriter &w) { w.writeCharacters(reader_.text().toString()); });
}

void HelpParser::openSection()
{
    if (open_.size() >= size_t(kMaxHelpSectionDepth))
        fail(QStringLiteral("節の入れ子が深すぎます (%1 段まで)。").arg(kMaxHelpSectionDepth));
    HelpSection section;
    section.id = reader_.attributes().value(QLatin1String("id")).toString();
    if (section.id.isEmpty())
        fail(QStringLiteral("id のない節があります。"));
    if (book_.sectionIndex.contains(section.id))
        fail(QStringLiteral("節の id「%1」が重複しています。").arg(section.id));
    section.depth = int(open_.size());
    count(kIdIndexEntryBytes + stringBytes(section.id));
    readKeywords(section);
    book_.sectionIndex.insert(section.id, book_.sections.size());
    book_.sections.push_back(std::move(section));

    // A start tag just written waits for its '>' (it might yet close as
    // '/>'): written out now, the page starts after it.
    if (!open_.empty())
        writer_.writeCharacters(QString());
    open_.push_back({book_.sections.size() - 1, elementDepth_, html_->size()});
    titleHeadingDepth_ = -1;
}

void HelpParser::closeSection()
{
    HelpSection &section = book_.sections[open_.back().index];
    if (titleHeadingDepth_ >= 0)
        fail(QStringLiteral("節「%1」の見出しが閉じていません。").arg(section.id));
    section.title = section.title.simplified();
    if (section.title.isEmpty())
        fail(QStringLiteral("節「%1」に見出しがありません。").arg(section.id));
    section.htmlStart = open_.back().htmlStart;
    section.htmlLength = html_->size() - section.htmlStart;
    count(stringBytes(section.title));
    open_.pop_back();
}

void HelpParser::copyStartElement()
{
    if (open_.empty())
        return;
    const QStringView name = reader_.name();
    PageElement element;
    element.table = name == u"table";
    const HelpMarkup markup = helpMarkupOf(name);
    if (markup == HelpMarkup::Left) {
        element.left = true;
        ++leftDepth_;
    } else {
        element.written =
            markup == HelpMarkup::Kept && !inLeftContent() && writtenDepth_ < kMaxHelpPageNesting && fitsTables(name);
    }
    const QXmlStreamAttributes attributes =
        element.written ? keptHelpAttributes(name, reader_.attributes()) : QXmlStreamAttributes();
    // A link that leads to no section of the book is just its text.
    if (name == u"a" && attributes.isEmpty())
        element.written = false;
    if (element.written) {
        ++writtenDepth_;
        writtenTables_ += element.table;
        // Written without namespace, as plain HTML tags.
        writer_.writeStartElement(name.toString());
        writer_.writeAttributes(attributes);
    }
    page_.push_back(element);
}

void HelpParser::copyEndElement()
{
    if (open_.empty())
        return;
    const PageElement element = page_.back();
    page_.pop_back();
    if (element.written) {
        --writtenDepth_;
        writtenTables_ -= element.table;
        writer_.writeEndElement();
    }
    leftDepth_ -= element.left;
}

// A table within the nesting allowed; a row or cell only inside a table
// that is written.
bool HelpParser::fitsTables(QStringView name) const
{
    if (name == u"table")
        return writtenTables_ < kMaxHelpTableNesting;
    if (!isHelpTablePart(name))
        return true;
    const auto table = std::find_if(page_.rbegin(), page_.rend(), [](const PageElement &e) { return e.table; });
    return table != page_.rend() && table->written;
}

// Outside every section nothing is kept.
template<typename Write> void HelpParser::copyToOpenSections(Write write)
{
    if (!open_.empty())
        write(writer_);
}

// The keywords are counted one by one: a list of millions ends as soon as
// it passes the limit.
void HelpParser::readKeywords(HelpSection &section)
{
    const QStringView list = reader_.attributes().value(QLatin1String("data-keywords"));
    for (QStringView keyword : qTokenize(list, QLatin1Char(','))) {
        keyword = keyword.trimmed();
        if (keyword.isEmpty())
            continue;
        section.keywords.append(keyword.toString());
        count(kKeywordOverheadBytes + stringBytes(section.keywords.back()));
    }
}

// The reader hands out the text of every entity a run of text refers to
// in one piece, before anything here can count it: forty kilobytes of
// references to a long entity make gigabytes. Entities the document
// declares itself are allowed only while the whole file, were it made of
// references to the longest of them, would stay within the limit.
void HelpParser::checkEntities()
{
    qint64 longest = 0;
    for (const QXmlStreamEntityDeclaration &entity : reader_.entityDeclarations()) {
        // One holding references may grow to the reader's own limit.
        const QStringView value = entity.value();
        longest =
            std::max<qint64>(longest, value.contains(QLatin1Char('&')) ? reader_.entityExpansionLimit() : value.size());
    }
    // The shortest reference, "&a;", takes three bytes.
    if (longest > 0 && contentBytes_ / 3 * longest * qint64(sizeof(QChar)) > kMaxHelpBookBytes)
        fail(QStringLiteral("宣言された実体 (ENTITY) が大きすぎます。"));
}

void HelpParser::count(qint64 bytes)
{
    sectionsBytes_ += bytes;
    checkMemory();
}

void HelpParser::checkMemory(qint64 comingBytes) const
{
    // The sections still open hold little until they close: their HTML is
    // counted as it is written, and their titles grow only with it.
    const qint64 bytes = comingBytes + qint64(html_->capacity()) * qint64(sizeof(QChar)) + sectionsBytes_ +
                         qint64(book_.sections.capacity()) * qint64(sizeof(HelpSection));
    if (bytes > kMaxHelpBookBytes)
        fail(QStringLiteral("ヘルプが大きすぎます (%1 MiB まで)。").arg(kMaxHelpBookBytes / (1024 * 1024)));
}

void HelpParser::fail(const QString &fault) const
{
    throw ProgramError(err::PathFileAccess, path_, Detail::Text)
        .withText(QStringLiteral("%1 行目: %2").arg(reader_.lineNumber()).arg(fault));
}

} // namespace

const HelpSection *HelpBook::section(const QString &id) const
{
    const auto found = sectionIndex.constFind(id);
    return found == sectionIndex.constEnd() ? nullptr : &sections[*found];
}

std::vector<HelpIndexEntry> helpIndex(const HelpBook &book)
{
    std::vector<HelpIndexEntry> index;
    for (const HelpSection &section : book.sections)
        for (const QString &keyword : section.keywords)
            index.push_back({keyword, section.id});
    QCollator collator{QLocale(QLocale::Japanese)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(index.begin(), index.end(), [&](const HelpIndexEntry &a, const HelpIndexEntry &b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });
    return index;
}

HelpBook readHelpBook(const QString &path)
{
    QByteArray content;
    try {
        content = readWholeFile(path, kMaxHelpFileBytes);
    } catch (const ProgramError &failure) {
        // A file that is missing is missing, whichever part of its path is;
        // every other failure is a help file that cannot be read.
        const bool missing = failure.number() == err::FileNotFound || failure.number() == err::PathNotFound;
        if (missing)
            throw ProgramError(err::FileNotFound, path);
        if (failure.number() == err::PathFileAccess)
            throw;
        throw ProgramError(err::PathFileAccess, path, failure.detail())
            .withSystemError(failure.systemError(), failure.access());
    }
    return parseHelpBook(content, path);
}

HelpBook parseHelpBook(const QByteArray &content, const QString &path)
{
    return HelpParser(content, path).parse();
}

} // namespace pakuro
