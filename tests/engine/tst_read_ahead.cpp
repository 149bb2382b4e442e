#include "forwarding_file_system.h"
#include "hang_guard.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

using namespace pakuro;

namespace {

// Sources "/0", "/1"…; every seventh will not be read by the copy.
bool copied(size_t i)
{
    return i % 7 != 3;
}

std::function<QString(size_t)> numberedSources()
{
    return [](size_t i) { return copied(i) ? QStringLiteral("/%1").arg(i) : QString(); };
}

// Records what is read ahead, each source bytesEach long, and whether it
// ever went past the lead allowed while the copy stood at copyAt.
class RecordingFileSystem : public ForwardingFileSystem {
public:
    RecordingFileSystem(PosixFileSystem &disk, bool readsAhead, qint64 bytesEach)
        : ForwardingFileSystem(disk), readsAhead_(readsAhead), bytesEach_(bytesEach)
    {
    }

    // The first source not to be read ahead while the copy stands at at.
    size_t frontier(size_t at) const
    {
        size_t i = at;
        for (qint64 bytes = 0; i < at + ReadAhead::kLeadFiles && bytes < ReadAhead::kLeadBytes; ++i)
            bytes += copied(i) ? bytesEach_ : 0;
        return i;
    }

    bool readsAheadIn(const QString &) override { return readsAhead_; }
    qint64 readAhead(const QString &path) override
    {
        std::lock_guard lock(mutex_);
        const size_t index = path.mid(1).toULongLong();
        if (index >= frontier(copyAt))
            tooFarAhead = true;
        if (index == failAt) {
            failed = true;
            changed_.notify_all();
            throw ProgramError(err::DeviceIO, path);
        }
        read.push_back(index);
        changed_.notify_all();
        return bytesEach_;
    }

    void waitUntilRead(size_t count)
    {
        waitFor([&] { return read.size() >= count; });
    }

    void waitUntilFailed()
    {
        waitFor([&] { return failed; });
    }

    std::atomic<size_t> copyAt = 0;
    std::optional<size_t> failAt; // the source whose read fails
    std::vector<size_t> read;
    bool tooFarAhead = false;
    bool failed = false;

private:
    template<typename Done> void waitFor(Done done)
    {
        finishedWithin(std::chrono::seconds(30), [&] {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, done);
            return true;
        });
    }

    const bool readsAhead_;
    const qint64 bytesEach_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

std::vector<size_t> copiedBelow(size_t end)
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < end; ++i)
        if (copied(i))
            indices.push_back(i);
    return indices;
}

TEST(ReadAhead, KeepsItsLeadAndReadsEachSourceOnceInOrder)
{
    PosixFileSystem disk;
    // Small photos stop it at the number of files, large ones at the bytes.
    for (const qint64 bytesEach : {qint64(16) << 10, qint64(1) << 20}) {
        SCOPED_TRACE(bytesEach);
        RecordingFileSystem fs(disk, true, bytesEach);
        const size_t count = 3 * ReadAhead::kLeadFiles;
        size_t end = 0;
        {
            ReadAhead readAhead(fs, QStringLiteral("/"), count, numberedSources());
            // The copy moves on by three quarters of the lead at a time
            // (enough to wake the thread), and ends half-way.
            const size_t step = fs.frontier(0) * 3 / 4;
            for (size_t at = 0; at < count / 2; at += step) {
                fs.copyAt = at;
                readAhead.reached(at);
                end = std::min(count, fs.frontier(at));
                fs.waitUntilRead(copiedBelow(end).size());
            }
        } // the thread stops while it waits
        EXPECT_FALSE(fs.tooFarAhead);
        EXPECT_EQ(fs.read, copiedBelow(end));
    }
}

TEST(ReadAhead, AFailedReadEndsTheReadingAheadAndNothingElse)
{
    PosixFileSystem disk;
    RecordingFileSystem fs(disk, true, qint64(16) << 10);
    fs.failAt = 5;
    const size_t count = 3 * ReadAhead::kLeadFiles;
    finishedWithin(std::chrono::seconds(30), [&] {
        ReadAhead readAhead(fs, QStringLiteral("/"), count, numberedSources());
        fs.waitUntilFailed();
        // The copy goes on to its end and stops as it would have anyway.
        for (size_t at = 0; at < count; at += ReadAhead::kLeadFiles / 4)
            readAhead.reached(at);
        return true;
    });
    EXPECT_EQ(fs.read, copiedBelow(5));
}

TEST(ReadAhead, NothingIsReadWhereItGainsNothing)
{
    PosixFileSystem disk;
    RecordingFileSystem fs(disk, false, 1);
    {
        ReadAhead readAhead(fs, QStringLiteral("/"), 100, numberedSources());
        readAhead.reached(50);
    }
    EXPECT_TRUE(fs.read.empty());
}

} // namespace
