// Any bytes at all as a help file: the reader must end without a crash, a
// hang or a read past the input, and either refuse the file with 75 or
// return a book the viewer can show: sections within the nesting limit,
// each found by its id, each page inside the page of the section around it.
// Each page is then laid out as the viewer shows it, which must end in
// bounded time too.

#include "help_book.h"
#include "help_page_document.h"
#include "program_error.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pakuro;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool inside(const HelpSection &inner, const HelpSection &outer)
{
    return inner.htmlStart >= outer.htmlStart &&
           inner.htmlStart + inner.htmlLength <= outer.htmlStart + outer.htmlLength;
}

void checkBook(const HelpBook &book)
{
    check(!book.sections.empty());
    // The sections around the one being checked, the innermost last.
    std::vector<const HelpSection *> around;
    for (const HelpSection &section : book.sections) {
        check(section.depth >= 0 && section.depth < kMaxHelpSectionDepth);
        check(size_t(section.depth) <= around.size());
        around.resize(size_t(section.depth));
        check(around.empty() || inside(section, *around.back()));
        around.push_back(&section);

        check(!section.id.isEmpty() && !section.title.isEmpty());
        check(book.section(section.id) == &section);
        check(section.bookHtml && section.htmlStart >= 0 && section.htmlLength >= 0 &&
              section.htmlStart + section.htmlLength <= section.bookHtml->size());
        check(section.html().size() == section.htmlLength);
    }
    for (const HelpIndexEntry &entry : helpIndex(book))
        check(book.section(entry.sectionId) != nullptr);
}

// Lays the page out at the width of the viewer's text side.
void render(const HelpSection &section)
{
    HelpPageDocument page;
    page.setHtml(section.html().toString());
    page.setTextWidth(500);
    check(page.size().height() >= 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Layout needs an application. The minimal platform has no screen and
    // no system fonts: every character is laid out as a box, so the time
    // taken is the layout's own, and no font library's caches show as leaks.
    qputenv("QT_QPA_PLATFORM", "minimal");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const HelpBook book = parseHelpBook(file, QStringLiteral("/fuzz/Pakuro.hlp"));
        checkBook(book);
        for (const HelpSection &section : book.sections)
            render(section);
    } catch (const ProgramError &error) {
        check(error.number() == err::PathFileAccess);
    }
    return 0;
}
