#pragma once

#include "file_system.h"

#include <QString>

#include <vector>

namespace pakuro {

// Deletes sources only once their copies are safely on the disk: copies
// are collected, then one flush writes a whole batch out, every copy is
// read back from the disk and checked against the checksum taken while the
// source was read, and only then are the sources deleted. A copy that does
// not check out keeps its source and ends the transfer.
class VerifiedDeletion {
public:
    VerifiedDeletion(FileSystem &fs, QString destinationFolder, bool deleteSources);

    void copied(const QString &source, const QString &target, const Checksum &checksum);

    // Flushes, verifies and deletes everything pending.
    void finish();

    // After a failure: whatever can still be finished is finished; errors
    // are dropped in favour of the one that ended the transfer.
    void finishAfterFailure() noexcept;

private:
    void verifyAndDelete(bool reportFailure);

    struct Pending {
        QString source;
        QString target;
        Checksum checksum;
    };

    FileSystem &fs_;
    QString destinationFolder_;
    bool deleteSources_;
    std::vector<Pending> pending_;
    qint64 pendingBytes_ = 0;
    bool written_ = false;
};

} // namespace pakuro
