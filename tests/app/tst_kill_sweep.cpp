// pakuro-transfer killed (SIGKILL) at many points of its work, then run
// again into the same folder, as a user does after a crash. Afterwards no
// hidden temporary file of any run remains, every photo is on the card or
// whole on the disk, and the second run finished the work.
//
// Runs in a folder of the temporary disk, and on an exFAT stick through
// FUSE where root and loop devices allow (no unnamed temporary files there).

#include "mounts.h"
#include "photo_set.h"
#include "temp_tree.h"
#include "transfer_process.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Count of time-based kill points, each drawn from one of this many equal slices of a whole run's
// duration; KillThenRerun uses twice as many.
constexpr int kDelayedKills = 6;
// Photos per card, and also how many file-appearance kill points each kind gets (n runs from 1 to
// kPhotos).
constexpr int kPhotos = 6;
// Also serves as the AfterDelay time for the measuring run, so that run is never killed and ends
// by itself.
constexpr int kTransferTimeoutMs = 60000;

// Decides in SetUp where disk_ lives: a plain folder of the TempTree, or the mount point of an
// exFAT image.
enum class Place { TemporaryFolder, ExfatStick };

struct Sweep {
    const char *name;
    Place place;
    QStringList options;
};

// The options go before the card and disk arguments; name becomes the gtest suffix.
const Sweep kSweeps[] = {
    {"overwrite", Place::TemporaryFolder, {"--overwrite"}},
    {"delete", Place::TemporaryFolder, {"--delete"}},
    {"exfat_overwrite", Place::ExfatStick, {"--overwrite"}},
    {"exfat_delete", Place::ExfatStick, {"--delete"}},
};

// Used by gtest to show the parameter as the command line it runs.
void PrintTo(const Sweep &sweep, std::ostream *out)
{
    *out << "pakuro-transfer " << sweep.options.join(' ').toStdString();
}

// For AtTemporaryFile and AtFinalName, n counts hidden or visible names appearing in the disk
// folder since the run resumed; for AfterDelay it is milliseconds on the run's clock.
struct KillPoint {
    enum Kind { AtTemporaryFile, AtFinalName, AfterDelay } kind;
    long n; // the k-th file created, or milliseconds

    QString describe() const
    {
        switch (kind) {
        case AtTemporaryFile: return QString("as its temporary file %1 appeared").arg(n);
        case AtFinalName: return QString("as final name %1 appeared").arg(n);
        case AfterDelay: return QString("%1 ms after its start").arg(n);
        }
        // Keeps every path returning a value, even for a kind outside the enum.
        return {};
    }
};

// Names appearing in a folder, as they appear.
class FolderWatch {
public:
    // IN_MOVED_TO is watched besides IN_CREATE, so a temporary file renamed into its final name
    // counts as that name appearing.
    explicit FolderWatch(const QString &folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(fd_); }

    // Waits up to 1 ms; counts hidden names (temporary files) or visible ones.
    int wait(bool hidden)
    {
        // The 1 ms limit keeps runAndKill's loop checking often whether the transfer has already
        // exited.
        pollfd ready = {fd_, POLLIN, 0};
        if (::poll(&ready, 1, 1) <= 0)
            return 0;
        // Aligned so each inotify_event can be read in place; one read may hold several events,
        // each sizeof(inotify_event) plus len bytes long.
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        int count = 0;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events without a name are skipped; a name starting with '.' counts only when hidden
            // is true, any other name only when it is false.
            if (event->len > 0 && (event->name[0] == '.') == hidden)
                ++count;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
        return count;
    }

private:
    int fd_;
};

// Each test gets a fresh TempTree; stick_ keeps the exFAT mount alive until the fixture is
// destroyed.
class KillSweep : public ::testing::TestWithParam<Sweep> {
protected:
    void SetUp() override
    {
        if (GetParam().place == Place::ExfatStick) {
            stick_ = std::make_unique<ExfatCard>(tree_.path("stick.img"), tree_.path("stick"), 64);
            if (!stick_->available())
                GTEST_SKIP() << stick_->whyNot().toStdString();
            disk_ = tree_.path("stick");
        } else {
            tree_.makeFolder("disk");
            disk_ = tree_.path("disk");
        }
        tree_.makeFolder("card");
        card_ = tree_.path("card");
    }

    // A full card, and on the disk the older photos of the same names.
    void layOut(const Photos &photos, const Photos &oldPhotos)
    {
        // Removes files, hidden ones included, from both folders so every kill point starts from
        // the same layout; subfolders stay, and KillThenRerun clears those itself.
        for (const QString &folder : {card_, disk_}) {
            QDir dir(folder);
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
                dir.remove(name);
        }
        ASSERT_TRUE(writePhotos(card_, photos));
        ASSERT_TRUE(writePhotos(disk_, oldPhotos));
    }

    // Starts a transfer and kills it at the given point (or lets it end
    // first). Returns how long it ran.
    qint64 runAndKill(const KillPoint &point)
    {
        // The watch exists before the process starts, so no name created by the run is missed.
        FolderWatch watch(disk_);
        // Started paused, so the clock below starts right before the work does.
        TransferProcess transfer(GetParam().options + QStringList{card_, disk_}, TransferProcess::Start::Paused);
        EXPECT_TRUE(transfer.started());
        QElapsedTimer clock;
        clock.start();
        transfer.resume();
        int seen = 0;
        while (!transfer.waitForExit(0) && clock.elapsed() < kTransferTimeoutMs) {
            // For the file kinds, seen sums what each wait reports; with n = 3 the kill comes once
            // the third matching name has been read, so the run may already be a little further.
            if (point.kind == KillPoint::AfterDelay
                    ? clock.elapsed() >= point.n
                    : (seen += watch.wait(point.kind == KillPoint::AtTemporaryFile)) >= point.n) {
                transfer.kill();
                break;
            }
            // Only the delay kind sleeps here; the file kinds already wait up to 1 ms inside poll.
            if (point.kind == KillPoint::AfterDelay)
                QThread::usleep(200);
        }
        // Reaps the process whether it was killed or ended by itself.
        EXPECT_TRUE(transfer.waitForExit(kTransferTimeoutMs));
        // The elapsed time includes that final wait; the measuring run uses it as the length of a
        // whole run.
        return clock.elapsed();
    }

    TempTree tree_;
    std::unique_ptr<ExfatCard> stick_;
    QString disk_;
    QString card_;
};

TEST_P(KillSweep, SecondTransferLeavesNoLeftoverAndLosesNothing)
{
    const Sweep &sweep = GetParam();
    // Each sweep gets its own photos and delays from the seed.
    std::mt19937 random(20261213u + unsigned(&sweep - kSweeps));
    const Photos photos = makePhotos(kPhotos, random, 512, 3072);
    // Only for --overwrite does the disk start with older photos, under the lowercased names of
    // the card's photos, which the transfer has to replace.
    Photos oldNames;
    if (sweep.options.contains("--overwrite")) {
        for (const auto &[name, unused] : photos)
            oldNames[name.toLower()] = {};
    }
    // The names get new random bytes of 256 to 1024, different from the card's photos.
    const Photos oldPhotos = otherBytes(oldNames, random, 256, 1024);

    layOut(photos, oldPhotos);
    // An uninterrupted run, timed to place the delayed kill points.
    const qint64 whole = runAndKill({KillPoint::AfterDelay, kTransferTimeoutMs});
    std::vector<KillPoint> points;
    // 6 temporary-file points, 6 final-name points and 6 delayed points: 18 kills per sweep.
    for (long k = 1; k <= kPhotos; ++k) {
        points.push_back({KillPoint::AtTemporaryFile, k});
        points.push_back({KillPoint::AtFinalName, k});
    }
    for (int i = 0; i < kDelayedKills; ++i) {
        // Slice i of the run: with whole = 600 ms and i = 2, the delay falls between 200 and 300
        // ms.
        std::uniform_int_distribution<long> within(whole * i / kDelayedKills, whole * (i + 1) / kDelayedKills);
        points.push_back({KillPoint::AfterDelay, within(random)});
    }
    int killedWithLeftovers = 0;
    int failingKills = 0;
    for (const KillPoint &point : points) {
        layOut(photos, oldPhotos);
        runAndKill(point);
        // Leftovers after the kill are only counted, not failed: the second run has to clear them.
        if (!partFiles(disk_).isEmpty())
            ++killedWithLeftovers;

        // Runs to its end without a pause, as a user's retry would.
        TransferProcess second(sweep.options + QStringList{card_, disk_});
        ASSERT_TRUE(second.waitForExit(kTransferTimeoutMs)) << "the second transfer did not end";
        QStringList problems;
        // With --delete, the copies the killed run had made are skipped and
        // their sources stay on the card: status 3 says so.
        const int expectedStatus = sweep.options.contains("--delete") && !sweep.options.contains("--overwrite") ? 3 : 0;
        // Status 0 is accepted in every mode; 3 only in delete-without-overwrite mode.
        if (!second.exitedNormally() || (second.exitCode() != 0 && second.exitCode() != expectedStatus))
            problems << "the second transfer failed: " + second.output();
        if (!partFiles(disk_).isEmpty())
            problems << "left behind: " + partFiles(disk_).join(' ');
        // Hidden files named .pakuro-* left on the card count as sources still held.
        if (const QStringList held = QDir(card_).entryList({".pakuro-*"}, QDir::Files | QDir::Hidden); !held.isEmpty())
            problems << "left held on the card: " + held.join(' ');
        const Photos onDisk = readFiles(disk_);
        const Photos onCard = readFiles(card_);
        // Each file on the disk must hold a card photo; the older bytes still there mean an
        // overwrite never happened.
        for (const auto &[name, bytes] : onDisk) {
            if (!holderOf(bytes, oldPhotos).isEmpty())
                problems << name + " still holds the older photo after the second transfer";
            else if (holderOf(bytes, photos).isEmpty())
                problems << name + " " + describeStranger(bytes, {&photos, &oldPhotos});
        }
        // Each photo must be whole on the card or somewhere on the disk, and its lowercased name
        // must exist on the disk.
        for (const auto &[name, bytes] : photos) {
            const bool onCardWhole = onCard.count(name) && onCard.at(name) == bytes;
            if (!onCardWhole && holderOf(bytes, onDisk).isEmpty())
                problems << name + " is lost";
            // After the second run every copy is made: overwrite mode
            // replaced each older photo, skip mode copied or kept each.
            if (!onDisk.count(name.toLower()))
                problems << name.toLower() + " is missing after the second transfer";
        }
        // Every failing point is counted; only the first three are described.
        if (!problems.isEmpty() && ++failingKills <= 3) {
            ADD_FAILURE() << "pakuro-transfer " << sweep.options.join(' ').toStdString() << " killed "
                          << point.describe().toStdString() << " (a whole run takes " << whole
                          << " ms), then run again:\n  " << problems.join("\n  ").toStdString();
        }
    }
    EXPECT_EQ(failingKills, 0) << "kill points that left leftovers or lost photos, of " << points.size();
    // How often the killed run left hidden files.
    std::cout << killedWithLeftovers << " of " << points.size() << " killed runs left hidden files for the next one\n";
}

INSTANTIATE_TEST_SUITE_P(Transfers, KillSweep, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<Sweep> &info) { return std::string(info.param.name); });

// Every file below folder, by its path there.
Photos readTree(const QString &folder)
{
    // Keys are paths relative to folder, so files in subfolders made by --auto-folder are found; a
    // file that cannot be opened gets placeholder bytes.
    Photos files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "(unreadable)";
    }
    return files;
}

// Moves that rename or make a numbered folder, killed and run again: the
// second run finishes what the first named instead of copying it again.
using KillThenRerun = KillSweep;

TEST_P(KillThenRerun, EveryPhotoEndsUpOnTheDiskExactlyOnce)
{
    const Sweep &sweep = GetParam();
    // Seeded from the name's length, which differs between the rename and auto-folder modes.
    std::mt19937 random(20261214u + unsigned(std::strlen(sweep.name)));
    const Photos photos = makePhotos(kPhotos, random, 512, 3072);
    // The disk starts empty: these modes never meet an older photo.
    layOut(photos, {});
    const qint64 whole = runAndKill({KillPoint::AfterDelay, kTransferTimeoutMs});
    std::vector<KillPoint> points;
    for (long k = 1; k <= kPhotos; ++k)
        points.push_back({KillPoint::AtFinalName, k}); // seen only where names appear at the top
    // Twice as many delayed points, drawn from 12 slices of the whole run.
    for (int i = 0; i < 2 * kDelayedKills; ++i) {
        std::uniform_int_distribution<long> within(whole * i / (2 * kDelayedKills),
                                                   whole * (i + 1) / (2 * kDelayedKills));
        points.push_back({KillPoint::AfterDelay, within(random)});
    }
    int failingKills = 0;
    for (const KillPoint &point : points) {
        layOut(photos, {});
        // Removes the folders an earlier round made, since layOut clears only files.
        for (const QString &made : QDir(disk_).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(disk_ + '/' + made).removeRecursively();
        runAndKill(point);

        TransferProcess second(sweep.options + QStringList{card_, disk_});
        ASSERT_TRUE(second.waitForExit(kTransferTimeoutMs)) << "the second transfer did not end";
        QStringList problems;
        // Unlike KillSweep, only status 0 passes: the second run must move everything.
        if (!second.exitedNormally() || second.exitCode() != 0)
            problems << "the second transfer did not move everything: " + second.output();
        const Photos onDisk = readTree(disk_);
        for (const auto &[path, bytes] : onDisk) {
            // A hidden name anywhere in the tree is a leftover temporary file.
            if (QFileInfo(path).fileName().startsWith('.'))
                problems << "left behind: " + path;
        }
        const Photos onCard = readFiles(card_);
        for (const auto &[name, bytes] : photos) {
            // Counts 1 for a whole copy on the card plus 1 for each disk file with the same bytes:
            // a lost photo scores 0, one copied twice or copied and kept on the card scores 2.
            int copies = onCard.count(name) && onCard.at(name) == bytes;
            for (const auto &[path, content] : onDisk)
                copies += content == bytes;
            if (copies != 1)
                problems << QString("%1 is there %2 times").arg(name).arg(copies);
        }
        if (!problems.isEmpty() && ++failingKills <= 3) {
            ADD_FAILURE() << "pakuro-transfer " << sweep.options.join(' ').toStdString() << " killed "
                          << point.describe().toStdString() << " (a whole run takes " << whole
                          << " ms), then run again:\n  " << problems.join("\n  ").toStdString();
        }
    }
    EXPECT_EQ(failingKills, 0) << "kill points after which a photo was lost or doubled, of " << points.size();
}

// Each mode deletes from the card and also renames to trip-### or moves into a folder built from
// "trip".
const Sweep kMoves[] = {
    {"rename_delete", Place::TemporaryFolder, {"--rename", "--pattern", "trip-###", "--delete"}},
    {"auto_folder_delete", Place::TemporaryFolder, {"--auto-folder", "--folder", "trip", "--delete"}},
    {"exfat_rename_delete", Place::ExfatStick, {"--rename", "--pattern", "trip-###", "--delete"}},
    {"exfat_auto_folder_delete", Place::ExfatStick, {"--auto-folder", "--folder", "trip", "--delete"}},
};
// The same fixture and kill loop, run over the moving modes.
INSTANTIATE_TEST_SUITE_P(Moves, KillThenRerun, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Sweep> &info) { return std::string(info.param.name); });

} // namespace
