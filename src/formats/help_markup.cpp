/*
 * Classifies XHTML element and attribute names for help pages. helpMarkupOf sorts an element into
 * kept, left out or text only by looking it up in fixed name lists, and isHelpTablePart tells
 * table parts from other elements. keptHelpAttributes filters a kept element's attributes down to
 * links to sections and small table spacing numbers. Every lookup is a linear, case-sensitive
 * comparison with Latin-1 names.
 */
#include "help_markup.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace pakuro {
namespace {

constexpr std::array kKeptElements{
    "p",   "br",    "h1",    "h2",    "h3",    "h4",    "h5",  "h6",         "ul", "ol",
    "li",  "dl",    "dt",    "dd",    "b",     "i",     "em",  "strong",     "u",  "sub",
    "sup", "small", "big",   "tt",    "code",  "kbd",   "pre", "blockquote", "hr", "a",
    "div", "span",  "table", "thead", "tbody", "tfoot", "tr",  "th",         "td", "caption",
};
constexpr std::array kTableParts{"thead", "tbody", "tfoot", "tr", "th", "td", "caption"};
// Elements whose content is code, data or another document, never text to read.
constexpr std::array kLeftElements{"script",   "style", "object", "embed",    "applet",   "iframe", "frame",
                                   "frameset", "svg",   "math",   "template", "audio",    "video",  "canvas",
                                   "head",     "title", "link",   "meta",     "textarea", "select", "noscript"};

template<size_t N> bool isOneOf(QStringView name, const std::array<const char *, N> &names)
{
    // An exact, case-sensitive match: "P" does not equal "p" and so falls through to text only.
    return std::any_of(names.begin(), names.end(), [name](const char *n) { return name == QLatin1StringView(n); });
}

// A number from 0 to 20: a table's border, padding or spacing in pixels.
bool isSmallNumber(QStringView value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // toInt fails on empty or non-numeric text such as "2px", so such a value is dropped, as is 21
    // or -1.
    return ok && number >= 0 && number <= 20;
}

} // namespace

HelpMarkup helpMarkupOf(QStringView element)
{
    if (isOneOf(element, kKeptElements))
        return HelpMarkup::Kept;
    if (isOneOf(element, kLeftElements))
        return HelpMarkup::Left;
    // Any element in neither list, such as font, keeps its text without its tags.
    return HelpMarkup::TextOnly;
}

bool isHelpTablePart(QStringView element)
{
    return isOneOf(element, kTableParts);
}

QXmlStreamAttributes keptHelpAttributes(QStringView element, const QXmlStreamAttributes &attributes)
{
    QXmlStreamAttributes kept;
    for (const QXmlStreamAttribute &attribute : attributes) {
        // Attributes of another namespace (xml:lang, xlink:href) are never kept.
        if (!attribute.namespaceUri().isEmpty())
            continue;
        const QStringView name = attribute.name();
        const QStringView value = attribute.value();
        // A bare "#" has size 1 and is dropped, while "#intro" is kept; whether that id names a
        // section is not checked here.
        const bool sectionLink = element == u"a" && name == u"href" && value.startsWith(u'#') && value.size() > 1;
        const bool tableSpacing = element == u"table" &&
                                  (name == u"border" || name == u"cellpadding" || name == u"cellspacing") &&
                                  isSmallNumber(value);
        if (sectionLink || tableSpacing)
            kept.append(name.toString(), value.toString());
    }
    return kept;
}

} // namespace pakuro
