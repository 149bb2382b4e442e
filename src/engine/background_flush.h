#pragma once

#include "file_system.h"

#include <QString>

#include <future>

namespace pakuro {

// Makes a folder's staged copies, and the names given in it so far,
// durable on a thread of its own, so that the next copies are written
// while the disk catches up. One flush at a time.
class BackgroundFlush {
public:
    BackgroundFlush(FileSystem &fs, const QString &folder) : fs_(fs), folder_(folder) {}
    ~BackgroundFlush();

    // Starts flush() of the folder, followed by flushFolder() when names
    // were given since the last one. Only while none is running.
    void start(bool namesGiven);
    bool running() const { return done_.valid(); }
    // Waits for the running flush; throws its ProgramError.
    void wait();

private:
    FileSystem &fs_;
    QString folder_;
    std::future<void> done_;
};

} // namespace pakuro
