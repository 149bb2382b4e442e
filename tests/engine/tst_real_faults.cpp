// Faults of real disks: a destination that fills up and a card pulled out
// in the middle of a read. Whatever happens, every source is either still
// on the card or complete under its final name, no final name holds a
// partial file and no temporary file is left.

#include "mounts.h"
#include "pass_fixture.h"

#include <QDir>
#include <QStorageInfo>
#include <QFileInfo>

#include <atomic>
#include <thread>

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
    EXPECT_NE(failure, 0) << "a pulled card must end the transfer with an error";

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

} // namespace
