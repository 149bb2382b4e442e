#pragma once

#include "file_system.h"
#include "posix_io.h"

#include <sys/types.h>

namespace pakuro::posix {

// The temporary file a copy is written to before it gets its final name.
// Where the file system allows, a file without a name that no listing ever
// shows and that vanishes by itself if the program dies; otherwise a
// hidden ".pakuro-….part" file, which removeLeftovers() clears away after
// a killed transfer.
class PosixStagedCopy : public StagedCopy {
public:
    // mode: the permission bits the copy is created with (less the umask).
    PosixStagedCopy(const QString &folder, mode_t mode);
    // Discards the copy unless it was named.
    ~PosixStagedCopy() override;

    int fd() const { return fd_.get(); }

    // Once the content is written (and flushed where that is done per
    // file): a named temporary file is closed, so that errors the file
    // system keeps for close() are seen before the copy is trusted.
    void finishWriting();

    // Gives the copy its final name; see FileSystem::name().
    NameOutcome nameAs(const QString &target, ReplaceMode mode);

private:
    NameOutcome linkUnnamed(const QByteArray &target, const QString &targetPath);
    void replaceWithUnnamed(const QByteArray &target, const QString &targetPath);

    QString folder_;
    Fd fd_;
    QString path_; // the hidden temporary's path; empty for an unnamed file or once named
};

// The name of a temporary file ".pakuro-<random>-<mark>.part": the mark,
// made from the random part, tells it from a file of someone else's that
// only looks like one.
QString hiddenTemporaryName(quint64 random);
// Whether a folder entry is a temporary file a transfer of ours left behind.
bool isLeftoverName(const QString &name);

} // namespace pakuro::posix
