#pragma once

#include "destination_folder.h"
#include "file_system.h"
#include "lookup.h"
#include "naming.h"
#include "transfer_report.h"
#include "transfer_settings.h"

#include <QSet>
#include <QString>

#include <variant>

namespace pakuro {

struct SourceEntry;

// Which name in the destination folder each entry's copy gets, by the
// settings' mode, and which names are no longer free. A name this
// transfer has written, is about to write or found taken is reserved:
// no later entry writes it again.
//
// The destination folder is read once; what the transfer adds is noted
// as it goes, so that thousands of names cost one listing.
class TargetChooser {
public:
    TargetChooser(const DestinationFolder &folder, const TransferSettings &settings, FileSystem &fs);

    // Copying into a folder that is also a source folder: the names of
    // the entries there are never replaced by another entry.
    void protectEntryNames(const QSet<QString> &names) { entryNamesHere_ = names; }

    // The name the copy of an entry called fileName gets in skip and
    // overwrite mode, or the outcome that needs no copy at all (a name
    // already there, a folder in the way, the source itself). Nothing in
    // renaming mode: the number is taken once the copy is made.
    std::variant<QString, EntryOutcome> choose(const QString &fileName, const QString &source);

    // Renaming mode: the first free numbered name from the counter on,
    // cased and reserved. The counter goes on past 32767; only a number
    // an int cannot hold fails, with 6.
    QString nextNumbered(const QString &fileName);

    // Renaming mode: taken was found taken when the copy was to be named
    // (by another program, or by an entry the lookup does not see). Gives
    // the next free numbered name.
    QString numberedAfterTaken(const QString &taken, const QString &fileName);
    // Whether one copy finding misses names taken is more than the
    // folder's listing could explain: then something answers "taken" for
    // every name, and searching on would never end.
    bool tooManyTaken(qsizetype misses);

    // Whether name is reserved (case disregarded).
    // Overwrite mode: whether the target choose() gave names a file the
    // destination's listing shows. Only such a file is replaced; a name
    // that turns out taken although no listed file has it (a file made
    // meanwhile, another name of a listed file such as NTFS's short
    // names) is left alone.
    bool replacesAListedFile(const QString &target) const { return listedTargets_.contains(target); }

    bool isReserved(const QString &name);
    void reserve(const QString &name);

private:
    QString overwriteTarget(const QString &fileName, const QString &casedName);
    QString numberedCandidate(const QString &fileName) const;
    QString cased(const QString &name) const;
    QString pathOf(const QString &name) const { return folder_.pathOf(name); }

    const DestinationFolder &folder_;
    const TransferSettings &settings_;
    FileSystem &fs_;
    LookupCache lookups_;
    QSet<QString> entryNamesHere_;
    QSet<QString> listedTargets_; // overwrite targets the listing shows
    NamePattern pattern_;
    int counter_ = 1;
};

} // namespace pakuro
