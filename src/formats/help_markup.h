#pragma once

#include <QStringView>
#include <QXmlStreamAttributes>

namespace pakuro {

// Which of a help file's markup reaches the page the help viewer shows.
// The viewer renders pages as rich text, which would fetch images and
// style sheets named in them and may take time that grows with the power
// of how deep tables nest: a page keeps text structure only, nothing that
// names another file.

// What becomes of an element inside a section.
enum class HelpMarkup {
    Kept,     // written to the page as it is, with keptHelpAttributes
    TextOnly, // its tag is left out and its content kept (unknown or unsafe elements, img)
    Left,     // left out with all its content (script, style and the like)
};

HelpMarkup helpMarkupOf(QStringView element);

// Table parts (rows, cells, captions): kept only inside a kept table.
bool isHelpTablePart(QStringView element);

// The attributes of a kept element that its page keeps: a link's target
// when it is a section of the book ("#id"), and a table's border and
// spacing when they are small numbers. Everything else, styles and every
// address of another file included, is left out.
QXmlStreamAttributes keptHelpAttributes(QStringView element, const QXmlStreamAttributes &attributes);

} // namespace pakuro
