#pragma once

#include "file_system.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace pakuro {

// Starts reading the next few sources on a thread of its own while the
// one before them is copied, so that a disk which answers one small read
// at a time has the next ones asked for already. Only a hint: the copy
// reads every source itself, as always.
class ReadAhead {
public:
    // How far it reads ahead of the copy: a disk answering one small read
    // at a time needs hundreds of them asked for to keep busy.
    static constexpr size_t kLeadFiles = 512;
    static constexpr qint64 kLeadBytes = qint64(64) << 20;

    // sourceOf(i) for i below count: the sources in the order they will be
    // copied, an empty path for one that will not be read; called on the
    // thread. Does nothing where the file system of sourceFolder gains
    // nothing from it.
    ReadAhead(FileSystem &fs, const QString &sourceFolder, size_t count, std::function<QString(size_t)> sourceOf);
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // The copy has come to source index.
    void reached(size_t index);

private:
    void run();

    FileSystem &fs_;
    const size_t count_;
    const std::function<QString(size_t)> sourceOf_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t reached_ = 0;    // guarded by mutex_
    bool stopping_ = false; // guarded by mutex_
    // Where the copy wakes the thread waiting for it; guarded by mutex_.
    size_t wakeAt_ = std::numeric_limits<size_t>::max();
    std::thread thread_;
};

} // namespace pakuro
