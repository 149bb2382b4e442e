// A transfer that deletes its sources and was killed after naming copies
// leaves its journal; the next transfer finishes that work instead of
// copying the photos twice, and trusts nothing the journal says that the
// disk does not bear out.

#include "copy_journal.h"
#include "pass_fixture.h"
#include "transfer.h"

#include <QDir>
#include <QDirIterator>

#include <map>

using namespace pakuro;

namespace {

// The records include non-Latin text, a newline and a tab inside a name, and a name with escaped
// raw bytes. All three must come back unchanged after encoding and decoding.
TEST(JournalRecords, ReadBackWhatWasWrittenAndPassOverATornLine)
{
    const JournalRecord records[] = {
        {"/card/DCIM/100CANON/IMG_0001.JPG", {0x0123456789abcdefULL, 12}, "001.jpg"},
        {QString::fromUtf8("/カード/写真 1\n\t.jpg"), {42, 0}, QString::fromUtf8("旅行(1)/写真.jpg")},
        {QString::fromUtf8("/card/\xff\xfe.jpg"), {7, 3}, "trip(2)/a b.jpg"},
    };
    QByteArray journal;
    for (const JournalRecord &record : records)
        journal += encodeRecord(record);
    const std::vector<JournalRecord> whole(std::begin(records), std::end(records));
    EXPECT_EQ(decodeRecords(journal), whole);

    // A record cut short at the end, as a kill during a write would leave it, is dropped while the
    // whole records before it still decode.
    const QByteArray torn = journal + encodeRecord(records[0]).chopped(5);
    EXPECT_EQ(decodeRecords(torn), whole);
    // Lines the decoder rejects, placed ahead of the good records, are passed over and do not stop
    // the decoding.
    EXPECT_EQ(decodeRecords("1 zz 3 7 61\n2 61 3 7 61\n1 61 -3 7 61\n" + journal), whole);
}

// The disk as a killed run left it: copies named in the destination, their
// sources still on the card, and the run's journal.
class EarlierTransfer : public PassFixture {
protected:
    // Every test starts with three sources, deletion after transfer, and auto-rename with pattern
    // "###". That setup makes the copies 001.jpg, 002.jpg and 003.jpg, as
    // ATransferThatEndsLeavesNoJournal expects.
    void SetUp() override
    {
        addSources({"A.JPG", "B.JPG", "C.JPG"});
        settings.deleteAfterTransfer = 1;
        settings.autoRename = 1;
        settings.namePattern = "###";
    }

    // Takes the checksum by staging a real copy into "scratch". That folder lies outside card and
    // disk, so copiesOfEach never counts it.
    Checksum checksumOf(const QString &name)
    {
        tree.makeFolder("scratch");
        return realFs.stageCopy(tree.path("card/" + name), tree.path("scratch"), Checksumming::Take)->checksum;
    }

    // What the killed run named: the copy and its record.
    void namedBeforeTheKill(const QString &source, const QString &target)
    {
        // The copy holds the source's bytes under its final name. Its record pairs the source path
        // and checksum with the target, relative to "disk".
        tree.write("disk/" + target, contentOf(source));
        journal_ += encodeRecord({tree.folder("card") + source, checksumOf(source), target});
    }

    // The journal goes into a hidden file in "disk". The extra bytes let a test append a torn
    // record.
    void leaveJournal(const QByteArray &extra = {}) { tree.write("disk/.pakuro-journal-0123", journal_ + extra); }

    // runTransfer rewrites the folder texts in the settings it gets, so each run works on a copy
    // and the fixture's settings stay as set up.
    TransferReport transfer()
    {
        TransferSettings copy = settings;
        return runTransfer(copy, entries, sink, realFs);
    }

    // Throws when no entry has that name instead of returning a reference to nothing.
    const EntryResult &entry(const TransferReport &report, const QString &name)
    {
        for (const EntryResult &result : report.entries) {
            if (result.name == name)
                return result;
        }
        throw std::runtime_error("no such entry");
    }

    // Every source's bytes, counted over the card and the disk.
    std::map<QString, int> copiesOfEach()
    {
        std::map<QString, int> count;
        for (const char *name : {"A.JPG", "B.JPG", "C.JPG"})
            count[name] = 0;
        for (const QString &folder : {tree.path("card"), tree.path("disk")}) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QByteArray bytes = tree.read(QDir(tree.path()).relativeFilePath(it.next()));
                for (auto &[name, n] : count)
                    n += bytes == contentOf(name);
            }
        }
        return count;
    }

    QByteArray journal_;
};

TEST_F(EarlierTransfer, CopiesNamedBeforeTheKillAreCheckedAndTheirSourcesDeleted)
{
    namedBeforeTheKill("A.JPG", "001.jpg");
    namedBeforeTheKill("B.JPG", "002.jpg");
    // The record for C loses its last nine bytes, so it is torn and C has to be copied anew.
    leaveJournal(encodeRecord({tree.folder("card") + "C.JPG", checksumOf("C.JPG"), "003.jpg"}).chopped(9));

    const TransferReport report = transfer();
    ASSERT_FALSE(report.failure) << report.failure->message().toStdString();
    EXPECT_EQ(entry(report, "A.JPG").outcome, EntryOutcome::Deleted);
    EXPECT_EQ(entry(report, "A.JPG").targetName, "001.jpg");
    EXPECT_EQ(entry(report, "B.JPG").targetName, "002.jpg");
    EXPECT_EQ(entry(report, "C.JPG").outcome, EntryOutcome::Deleted);
    EXPECT_EQ(entry(report, "C.JPG").targetName, "003.jpg") << "the torn record's copy is made anew";
    EXPECT_EQ(tree.entries("disk"), QStringList({"001.jpg", "002.jpg", "003.jpg"}))
        << "the journal is removed and nothing copied twice";
    EXPECT_EQ(copiesOfEach(), (std::map<QString, int>{{"A.JPG", 1}, {"B.JPG", 1}, {"C.JPG", 1}}));
}

// The killed run's copy of A lies in 旅行(1). The new run makes 旅行(2) for B and C, while A's result
// still points to its copy in the old folder.
TEST_F(EarlierTransfer, CopiesInTheNumberedFolderOfTheKilledRunAreNamedFromTheNewOne)
{
    settings.autoRename = 0;
    settings.autoCreateFolder = 1;
    settings.newFolderName = QString::fromUtf8("旅行");
    tree.makeFolder(QString::fromUtf8("disk/旅行(1)"));
    namedBeforeTheKill("A.JPG", QString::fromUtf8("旅行(1)/a.jpg"));
    leaveJournal();

    const TransferReport report = transfer();
    ASSERT_FALSE(report.failure);
    EXPECT_EQ(report.destinationFolder.path(), tree.path(QString::fromUtf8("disk/旅行(2)")));
    EXPECT_EQ(entry(report, "A.JPG").outcome, EntryOutcome::Deleted);
    // cleanPath normalises the joined target path before it is compared.
    EXPECT_EQ(QDir::cleanPath(report.targetPath(entry(report, "A.JPG"))),
              tree.path(QString::fromUtf8("disk/旅行(1)/a.jpg")));
    EXPECT_EQ(tree.entries(QString::fromUtf8("disk/旅行(2)")), QStringList({"b.jpg", "c.jpg"}));
    EXPECT_EQ(copiesOfEach(), (std::map<QString, int>{{"A.JPG", 1}, {"B.JPG", 1}, {"C.JPG", 1}}));
}

// One row describes a journal record that the disk does not bear out.
struct Distrust {
    const char *title;
    const char *target; // the record's target
    bool alterCopy;     // the copy no longer holds the recorded bytes
    bool alterSource;   // the source was edited since
};

class WhatTheDiskDoesNotBearOut : public EarlierTransfer, public ::testing::WithParamInterface<Distrust> {};

// The record is not followed: A is copied as usual, and no photo is lost.
TEST_P(WhatTheDiskDoesNotBearOut, IsCopiedAsUsual)
{
    const Distrust &row = GetParam();
    // In the rows whose target is "001", the record's target is the copy written under that
    // extensionless name.
    tree.write("disk/001", contentOf("A.JPG"));
    journal_ = encodeRecord({tree.folder("card") + "A.JPG", checksumOf("A.JPG"), QString::fromUtf8(row.target)});
    leaveJournal();
    if (row.alterCopy)
        tree.write("disk/001", contentOf("X.JPG"));
    // Because the edit keeps the size, comparing sizes alone would not reveal it.
    const QByteArray edited = "picture a.jpg"; // the same size as before
    if (row.alterSource)
        tree.write("card/A.JPG", edited);

    const TransferReport report = transfer();
    ASSERT_FALSE(report.failure);
    const EntryResult &a = entry(report, "A.JPG");
    EXPECT_EQ(a.outcome, EntryOutcome::Deleted);
    EXPECT_NE(a.targetName, "001") << "the record was followed";
    // The new copy holds what the card held when it was copied, which is the edited bytes in
    // SourceEdited.
    EXPECT_EQ(tree.read("disk/" + a.targetName), row.alterSource ? edited : contentOf("A.JPG"));
    EXPECT_FALSE(tree.exists("card/A.JPG"));
}

// TargetOutside and TargetIsTheSourceFolder point out of "disk". TargetTooDeep points into
// subfolders a/b that were never made.
const Distrust kDistrust[] = {
    {"CopyChanged", "001", true, false},
    {"SourceEdited", "001", false, true},
    {"TargetOutside", "../card/A.JPG", false, false},
    {"TargetTooDeep", "a/b/001", false, false},
    {"TargetIsTheSourceFolder", "../card", false, false},
};
INSTANTIATE_TEST_SUITE_P(Records, WhatTheDiskDoesNotBearOut, ::testing::ValuesIn(kDistrust),
                         [](const auto &info) { return std::string(info.param.title); });

// A journal that startJournal opened and that is still held stands for a running transfer. Its
// record must not be followed, and the copy "001" must stay untouched.
TEST_F(EarlierTransfer, TheJournalOfARunningTransferIsLeftAlone)
{
    namedBeforeTheKill("A.JPG", "001");
    const std::unique_ptr<JournalFile> running = realFs.startJournal(tree.path("disk"));
    ASSERT_TRUE(running);
    ASSERT_TRUE(running->append(journal_));

    const TransferReport report = transfer();
    ASSERT_FALSE(report.failure);
    EXPECT_NE(entry(report, "A.JPG").targetName, "001");
    EXPECT_EQ(tree.read("disk/001"), contentOf("A.JPG")) << "another transfer's copy was touched";
}

// A run that finishes leaves only its three copies in "disk", with no journal file.
TEST_F(EarlierTransfer, ATransferThatEndsLeavesNoJournal)
{
    const TransferReport report = transfer();
    ASSERT_FALSE(report.failure);
    EXPECT_EQ(tree.entries("disk"), QStringList({"001.jpg", "002.jpg", "003.jpg"}));
}

} // namespace
