// Journals are hidden files of the destination folder, each held under an
// exclusive flock() by the transfer writing it for as long as it runs. The
// kernel drops the lock of a killed process, so a journal whose lock can be
// taken belongs to no running transfer, and the transfer that took it holds
// it while it finishes that journal's work.

#include "posix_file_system.h"
#include "posix_io.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {
namespace {

using posix::Fd;
using posix::nativePath;

const QLatin1String kJournalPrefix(".pakuro-journal-");

// More than the records of a whole card of small photos; a larger file is
// none of ours.
constexpr qint64 kLargestJournal = qint64(256) << 20;

class PosixJournalFile : public JournalFile {
public:
    PosixJournalFile(Fd fd, QByteArray path) : fd_(std::move(fd)), path_(std::move(path)) {}
    ~PosixJournalFile() override
    {
        // Removed while still locked, so that no other transfer reads it as
        // left behind in between.
        ::unlink(path_.constData());
    }
    bool append(const QByteArray &records) override
    {
        return posix::writeAll(fd_.get(), records.constData(), size_t(records.size())) == 0;
    }

private:
    Fd fd_;
    QByteArray path_;
};

class PosixLeftJournal : public LeftJournal {
public:
    PosixLeftJournal(Fd fd, QByteArray path, QByteArray records)
        : fd_(std::move(fd)), path_(std::move(path)), records_(std::move(records))
    {
    }
    const QByteArray &records() const override { return records_; }
    void remove() override { ::unlink(path_.constData()); }

private:
    Fd fd_; // holds the lock
    QByteArray path_;
    QByteArray records_;
};

// Whether fd is locked for this process now. False, with errno, when
// another process holds it or the file system has no locks.
bool lockNow(int fd, int how)
{
    while (::flock(fd, how) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Whether the file behind fd still has its name: a transfer that finished
// the journal removes it while holding its lock.
bool stillNamed(int fd)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 0 && info.st_size <= kLargestJournal;
}

std::optional<QByteArray> readAll(int fd)
{
    QByteArray all;
    char buffer[65536];
    for (;;) {
        const ssize_t got = posix::readSome(fd, buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return all;
        all.append(buffer, got);
        if (all.size() > kLargestJournal)
            return std::nullopt;
    }
}

} // namespace

std::unique_ptr<JournalFile> PosixFileSystem::startJournal(const QString &folder)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = kJournalPrefix + QString::number(QRandomGenerator::system()->generate64(), 16);
        const QByteArray path = nativePath(folder + QLatin1Char('/') + name);
        Fd fd(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST)
                continue;
            return nullptr; // a folder we may not write a journal into still takes copies
        }
        if (!lockNow(fd.get(), LOCK_EX)) {
            ::unlink(path.constData());
            return nullptr;
        }
        // Another transfer may have taken it for left behind in the instant
        // before the lock, and removed it, empty.
        if (stillNamed(fd.get()))
            return std::make_unique<PosixJournalFile>(std::move(fd), path);
    }
    return nullptr;
}

std::vector<std::unique_ptr<LeftJournal>> PosixFileSystem::leftJournals(const QString &folder)
{
    std::vector<std::unique_ptr<LeftJournal>> journals;
    for (const FolderEntry &entry : readFolder(folder)) {
        if (entry.kind != EntryKind::File || !entry.name.startsWith(kJournalPrefix))
            continue;
        const QByteArray path = nativePath(folder + QLatin1Char('/') + entry.name);
        Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd.valid() || !lockNow(fd.get(), LOCK_EX | LOCK_NB) || !stillNamed(fd.get()))
            continue;
        std::optional<QByteArray> records = readAll(fd.get());
        if (records)
            journals.push_back(std::make_unique<PosixLeftJournal>(std::move(fd), path, std::move(*records)));
    }
    return journals;
}

} // namespace pakuro
