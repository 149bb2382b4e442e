// Faults of real disks: a destination that fills up and a card pulled out
// in the middle of a read. Whatever happens, every source is either still
// on the card or complete under its final name, no final name holds a
// partial file and no temporary file is left.

#include "faulty_file_system.h"
#include "mounts.h"
#include "pass_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pakuro;

namespace {

class RealFaults : public PassFixture {
protected:
    // Sources of the given sizes (KiB), each with its own content.
    void addSizedSources(const std::vector<std::pair<QString, int>> &files)
    {
        for (const auto &[name, kib] : files) {
            contents[name] = patternBytes(qsizetype(kib) << 10, int(contents.size()) + 1);
            tree.write("card/" + name, contents[name]);
            entries.push_back({name, true});
        }
        settings.sourceFolder = tree.folder("card");
        settings.destinationFolder = tree.folder("disk");
    }

    void expectNothingLost(const QString &cardFolder, const QString &diskFolder)
    {
        const QStringList onDisk = QDir(diskFolder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : onDisk)
            EXPECT_FALSE(name.startsWith('.')) << "temporary file left: " << name.toStdString();
        for (const SourceEntry &entry : entries) {
            const QByteArray &content = contents[entry.name];
            const QString target = entry.name.toLower();
            const bool onCard = QFileInfo::exists(cardFolder + entry.name);
            const bool copied = onDisk.contains(target);
            EXPECT_TRUE(onCard || copied) << entry.name.toStdString() << " was lost";
            if (copied) {
                EXPECT_TRUE(readAll(diskFolder + target) == content) << target.toStdString() << " is not whole";
            }
            if (onCard) {
                EXPECT_TRUE(readAll(cardFolder + entry.name) == content) << entry.name.toStdString();
            }
        }
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::map<QString, QByteArray> contents;
};

TEST_F(RealFaults, DestinationFillingUpKeepsEverySource)
{
    PAKURO_MOUNT_TMPFS_OR_SKIP(disk, tree.path("disk"), "2m");
    addSizedSources({{"A.JPG", 700}, {"B.JPG", 700}, {"C.JPG", 700}, {"D.JPG", 700}});
    settings.deleteAfterTransfer = 1;
    EXPECT_EQ(runPass(realFs), err::DiskFull);
    expectNothingLost(tree.folder("card"), tree.folder("disk"));
    EXPECT_FALSE(tree.exists("card/A.JPG")) << "a verified copy's source is deleted";
    EXPECT_TRUE(tree.exists("card/D.JPG"));
}

TEST_F(RealFaults, OverwriteThatRunsOutOfSpaceKeepsTheOldFile)
{
    PAKURO_MOUNT_TMPFS_OR_SKIP(disk, tree.path("disk"), "2m");
    const QByteArray old = patternBytes(100 << 10, 99);
    tree.write("disk/a.jpg", old);
    tree.write("disk/filler", patternBytes(1400 << 10, 98));
    addSizedSources({{"A.JPG", 1024}});
    settings.overwriteFiles = 1;
    settings.deleteAfterTransfer = 1;
    EXPECT_EQ(runPass(realFs), err::DiskFull);
    EXPECT_TRUE(tree.read("disk/a.jpg") == old);
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "filler"}));
    EXPECT_TRUE(tree.read("card/A.JPG") == contents["A.JPG"]);
}

TEST_F(RealFaults, CardPulledOutMidReadLosesNothing)
{
    ExfatCard card(tree.path("card.img"), tree.path("card-mount"), 64);
    if (!card.available())
        GTEST_SKIP() << card.whyNot().toStdString();
    const QString cardFolder = tree.folder("card-mount");
    PAKURO_MOUNT_TMPFS_OR_SKIP(disk, tree.path("disk"), "256m");
    // B is large enough that the pull lands while it is being read.
    const std::vector<std::pair<QString, int>> files = {{"A.JPG", 512}, {"B.JPG", 40 << 10}, {"C.JPG", 512}};
    for (const auto &[name, kib] : files) {
        contents[name] = patternBytes(qsizetype(kib) << 10, int(contents.size()) + 1);
        QFile file(cardFolder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents[name]), contents[name].size());
        entries.push_back({name, true});
    }
    ASSERT_TRUE(card.remount()) << "reads must come from the card, not from memory";
    settings.sourceFolder = cardFolder;
    settings.destinationFolder = tree.folder("disk");
    settings.deleteAfterTransfer = 1;

    std::atomic<bool> passDone = false;
    std::atomic<bool> pulled = false;
    std::thread puller([&] {
        // Pull the card once part of B has arrived on the disk (the copy
        // in progress has no name yet, so watch the disk fill instead).
        QStorageInfo diskSpace(tree.path("disk"));
        const qint64 emptyFree = diskSpace.bytesFree();
        while (!passDone) {
            diskSpace.refresh();
            if (emptyFree - diskSpace.bytesFree() >= qint64(5) << 20) {
                card.pull();
                pulled = true;
                return;
            }
            std::this_thread::yield();
        }
    });
    const int failure = runPass(realFs);
    passDone = true;
    puller.join();
    if (!pulled)
        GTEST_SKIP() << "the copy finished before the card could be pulled";
    EXPECT_EQ(failure, err::DeviceUnavailable) << "a pulled card is a medium gone, nothing else";

    ASSERT_TRUE(card.remount()) << "the card image must mount again to check the sources";
    expectNothingLost(cardFolder, tree.folder("disk"));
    EXPECT_TRUE(QFileInfo::exists(cardFolder + "B.JPG"));
    EXPECT_FALSE(QFileInfo::exists(tree.path("disk/b.jpg")));
}

} // namespace

namespace {

TEST_F(RealFaults, CopiesOntoAFileSystemWithoutUnnamedFilesOrHardLinks)
{
    // exFAT through FUSE has neither: copies go through hidden named files
    // and the no-replace move falls back as far as it must.
    ExfatCard card(tree.path("stick.img"), tree.path("stick"), 16);
    if (!card.available())
        GTEST_SKIP() << card.whyNot().toStdString();
    addSizedSources({{"DSC0001.JPG", 64}, {"写真.JPG", 64}});
    const QString stick = tree.folder("stick");
    QFile existing(stick + "001.jpg");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("old") == 3);
    existing.close();
    settings.destinationFolder = stick;
    settings.autoRename = 1;
    settings.deleteAfterTransfer = 1;
    CopyStart(DestinationFolder(stick), settings, entries, sink, realFs, report);
    EXPECT_FALSE(report.failure);
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"001.jpg", "002.jpg", "003.jpg"}));
    EXPECT_TRUE(readAll(stick + "001.jpg") == "old");
    EXPECT_TRUE(readAll(stick + "002.jpg") == contents["DSC0001.JPG"]);
    EXPECT_TRUE(readAll(stick + "003.jpg") == contents["写真.JPG"]);
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

// exFAT through FUSE hands out a new inode number for an untouched file
// within seconds, and keeps file times to the 10 ms at best: a source is
// known by its bytes there. A move empties the card of what did not
// change, and keeps what was written into, appended to or replaced after
// its copy was made, whatever its times say.
TEST_F(RealFaults, MoveFromAFuseCardDeletesExactlyTheSourcesThatAreAsRead)
{
    ExfatCard card(tree.path("card.img"), tree.path("card-mount"), 64);
    if (!card.available())
        GTEST_SKIP() << card.whyNot().toStdString();
    const QString cardFolder = tree.folder("card-mount");
    tree.makeFolder("disk");
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        contents[name] = patternBytes(48 << 10, i + 1);
        QFile file(cardFolder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents[name]), contents[name].size());
        entries.push_back({name, true});
    }
    ASSERT_TRUE(card.remount());
    settings.sourceFolder = cardFolder;
    settings.destinationFolder = tree.folder("disk");
    settings.deleteAfterTransfer = 1;

    // Just before their deletion is decided, three sources change.
    const std::map<QString, std::function<void(const QString &)>> changes = {
        {"IMG_0007.JPG",
         [](const QString &path) { // written into, its times put back
             const QByteArray native = QFile::encodeName(path);
             struct stat before;
             ASSERT_EQ(::stat(native.constData(), &before), 0);
             const int fd = ::open(native.constData(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "edit", 4, 100), 4);
             ::close(fd);
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
         }},
        {"IMG_0020.JPG",
         [](const QString &path) { // appended to
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         }},
        {"IMG_0033.JPG",
         [](const QString &path) { // replaced by another file
             QFile::remove(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(patternBytes(48 << 10, 999));
         }},
    };
    FaultyFileSystem fs(realFs);
    std::map<QString, QByteArray> changed;
    fs.before = [&](FaultyFileSystem::Op op, const QString &path) {
        const QString name = QFileInfo(path).fileName();
        if (op != FaultyFileSystem::Op::Delete || !changes.count(name))
            return;
        changes.at(name)(path);
        changed[name] = readAll(path);
    };
    EXPECT_EQ(runPass(fs), 0);

    ASSERT_TRUE(card.remount());
    const QStringList left = QDir(cardFolder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"IMG_0007.JPG", "IMG_0020.JPG", "IMG_0033.JPG"}));
    for (const auto &[name, content] : changed)
        EXPECT_TRUE(readAll(cardFolder + name) == content) << name.toStdString() << " lost its change";
    for (const auto &[name, content] : contents)
        EXPECT_TRUE(readAll(tree.folder("disk") + name.toLower()) == content) << name.toStdString();
    for (const EntryResult &result : report.entries) {
        const bool kept = changes.count(result.name);
        EXPECT_EQ(result.outcome, kept ? EntryOutcome::KeptChanged : EntryOutcome::Deleted)
            << result.name.toStdString();
    }
}

// A FUSE file system without a block device of its own answers reads and
// flushes as its program likes: nothing read back proves a copy is on a
// disk. Copies are made; every source stays, with the reason.
TEST_F(RealFaults, AFuseDiskThatCannotBeReadBackKeepsEverySource)
{
    if (::geteuid() != 0 || !QFileInfo::exists("/dev/fuse") || runCommand("bindfs", {"--version"}) != 0)
        GTEST_SKIP() << "needs root, /dev/fuse and bindfs (package bindfs)";
    tree.makeFolder("real-disk");
    tree.makeFolder("disk");
    if (runCommand("bindfs", {tree.path("real-disk"), tree.path("disk")}) != 0)
        GTEST_SKIP() << "bindfs cannot mount here";
    struct Unmount {
        QString at;
        ~Unmount() { runCommand("umount", {at}); }
    } unmount{tree.path("disk")};
    addSizedSources({{"A.JPG", 64}, {"B.JPG", 700}, {"C.JPG", 16}});
    settings.deleteAfterTransfer = 1;
    EXPECT_EQ(runPass(realFs), 0);
    expectNothingLost(tree.folder("card"), tree.folder("disk"));
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "B.JPG", "C.JPG"}));
    EXPECT_EQ(tree.entries("real-disk"), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    for (const EntryResult &result : report.entries) {
        EXPECT_EQ(result.outcome, EntryOutcome::KeptUnchecked) << result.name.toStdString();
        ASSERT_TRUE(result.reason);
        EXPECT_EQ(result.reason->detail(), Detail::CannotReadBack);
    }
}

} // namespace
