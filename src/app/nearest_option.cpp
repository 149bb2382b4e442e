/*
 * Suggests a known option for a mistyped one: a table-based edit distance, in which an adjacent
 * swap costs one edit, is measured against each known name, and the nearest name within a limit
 * set by the typed length is kept.
 */
#include "nearest_option.h"

#include <algorithm>
#include <vector>

namespace pakuro {
namespace {

// Edits between a and b, a swap of neighbours counting as one (the
// commonest slip of fingers on a keyboard).
qsizetype editsBetween(const QString &a, const QString &b)
{
    const qsizetype rows = a.size() + 1;
    const qsizetype columns = b.size() + 1;
    std::vector<qsizetype> d(size_t(rows * columns));
    auto at = [&](qsizetype i, qsizetype j) -> qsizetype & { return d[size_t(i * columns + j)]; };
    for (qsizetype i = 0; i < rows; ++i)
        at(i, 0) = i;
    for (qsizetype j = 0; j < columns; ++j)
        at(0, j) = j;
    for (qsizetype i = 1; i < rows; ++i) {
        for (qsizetype j = 1; j < columns; ++j) {
            const qsizetype changed = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + changed});
            // Transposition step: for "dleete" against "delete", the swapped "le" costs 1 here,
            // not the 2 changes plain edits would count.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(rows - 1, columns - 1);
}

} // namespace

QString nearestOption(const QString &typed, const QStringList &known)
{
    // For 6 letters the limit is (6-1)/2 = 2; for 3 letters it is 1; for one letter or none it is
    // 0, so only an exact name matches.
    const qsizetype allowed = std::min<qsizetype>(2, (typed.size() - 1) / 2);
    QString nearest;
    qsizetype fewest = allowed + 1;
    for (const QString &name : known) {
        // Only typed is lowercased, and known names are compared as given. The strict < keeps the
        // first of equally near names.
        const qsizetype edits = editsBetween(typed.toLower(), name);
        if (edits < fewest) {
            fewest = edits;
            nearest = name;
        }
    }
    return nearest;
}

} // namespace pakuro
