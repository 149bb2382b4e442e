#pragma once

#include "destination_folder.h"
#include "file_system.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace pakuro {

// A copy a transfer that deletes its sources was about to name: its
// source, the checksum of the bytes read from it, and where the copy goes,
// relative to the folder the journal lies in ("001.jpg", or
// "trip(1)/001.jpg" for a numbered or fixed folder made there).
struct JournalRecord {
    QString source;
    Checksum checksum;
    QString target;
    friend bool operator==(const JournalRecord &, const JournalRecord &) = default;
};

// One line per record, names by their bytes, so that any name survives.
QByteArray encodeRecord(const JournalRecord &record);
// Every whole record of a journal. A line that does not read as one (the
// last one, cut short by a kill) is passed over.
std::vector<JournalRecord> decodeRecords(const QByteArray &records);

// The journal of one transfer into base (the destination folder the user
// gave), for its copies named in destination (base or a folder made in
// it). It keeps none when sources are kept, or when the disk cannot keep
// one; a record that cannot be written ends the journal, not the transfer:
// at worst a rerun copies those photos again.
class CopyJournal {
public:
    CopyJournal(FileSystem &fs, const DestinationFolder &base, const DestinationFolder &destination,
                bool deletesSources);

    // Called just before the copy of source gets the name target in destination.
    void aboutToName(const QString &source, const Checksum &checksum, const QString &targetName);

private:
    std::unique_ptr<JournalFile> file_;
    QString prefix_; // of targets, relative to base
};

} // namespace pakuro
