#pragma once

#include <QByteArray>
#include <QString>

namespace pakuro {

// A file that lines are appended to, each handed to the system as soon as
// it is written, so that a run killed half-way still leaves every line it
// wrote. Opening never blocks: a FIFO with no reader, a folder or a
// missing folder fails at once.
class AppendLog {
public:
    // Opens (or creates) path for appending. Throws ProgramError with the
    // reason when it cannot be opened.
    explicit AppendLog(const QString &path);
    ~AppendLog();
    AppendLog(const AppendLog &) = delete;
    AppendLog &operator=(const AppendLog &) = delete;

    // Appends line. Returns false when it could not be written whole (the
    // disk is full, the reader went away); later lines are still tried.
    bool append(const QByteArray &line);

private:
    QString path_;
    int fd_;
};

} // namespace pakuro
