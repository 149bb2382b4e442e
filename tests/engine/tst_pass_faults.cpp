// Failures injected at each step of a pass: whatever fails, every source
// is either still on the card or complete under its final name, and no
// final name holds a partial file.

#include "faulty_file_system.h"
#include "pass_fixture.h"

#include <mutex>

using namespace pakuro;
using Op = FaultyFileSystem::Op;

namespace {

class PassFaults : public PassFixture {
protected:
    void SetUp() override
    {
        addSources({"A.JPG", "B.JPG", "C.JPG"});
        settings.deleteAfterTransfer = 1;
    }

    void expectNothingLost()
    {
        const QStringList onDisk = tree.entries("disk");
        for (const QString &name : onDisk)
            EXPECT_FALSE(name.startsWith('.')) << "temporary file left: " << name.toStdString();
        for (const SourceEntry &entry : entries) {
            const QString target = entry.name.toLower();
            const bool onCard = tree.exists("card/" + entry.name);
            const bool copied = onDisk.contains(target);
            EXPECT_TRUE(onCard || copied) << entry.name.toStdString() << " was lost";
            if (copied) {
                EXPECT_EQ(tree.read("disk/" + target), contentOf(entry.name)) << target.toStdString();
            }
            if (onCard) {
                EXPECT_EQ(tree.read("card/" + entry.name), contentOf(entry.name));
            }
        }
    }

    FaultyFileSystem faulty{realFs};
};

struct FaultRow {
    const char *title;
    Op op;
    int k;
    int number;
    QStringList expectedOnCard;
};

class PassFaultAt : public PassFaults, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(PassFaultAt, FailsWithItsNumberAndLosesNothing)
{
    const FaultRow &row = GetParam();
    faulty.failCall(row.op, row.k, row.number);
    EXPECT_EQ(runPass(faulty), row.number);
    EXPECT_EQ(tree.entries("card"), row.expectedOnCard);
    expectNothingLost();
}

const FaultRow kFaultRows[] = {
    {"FirstCopy", Op::Stage, 1, err::DeviceIO, {"A.JPG", "B.JPG", "C.JPG"}},
    // A was copied before B failed: it is named, verified and its source deleted.
    {"SecondCopy", Op::Stage, 2, err::DiskFull, {"B.JPG", "C.JPG"}},
    {"Flush", Op::Flush, 1, err::DeviceIO, {"A.JPG", "B.JPG", "C.JPG"}},
    {"SecondName", Op::Name, 2, err::DiskFull, {"B.JPG", "C.JPG"}},
    {"FolderFlush", Op::FlushFolder, 1, err::DeviceIO, {"A.JPG", "B.JPG", "C.JPG"}},
    // Once a check fails, nothing more is deleted.
    {"SecondVerify", Op::Verify, 2, err::DeviceIO, {"B.JPG", "C.JPG"}},
    {"FirstDelete", Op::Delete, 1, err::PermissionDenied, {"A.JPG", "B.JPG", "C.JPG"}},
};
INSTANTIATE_TEST_SUITE_P(Steps, PassFaultAt, ::testing::ValuesIn(kFaultRows),
                         [](const auto &info) { return std::string(info.param.title); });

// Many small batches: each is flushed while the next one is copied. A
// copy is named only after a flush that began once it was written, and a
// source is deleted only after a flush that began once its copy was named,
// whatever step fails.
class BatchesInFlight : public PassFaults, public ::testing::WithParamInterface<FaultRow> {
protected:
    struct Event {
        Op op;
        bool finished;
        QString name; // the file's name, in lower case
    };

    void SetUp() override
    {
        addSources(numberedPhotos(40, 2));
        settings.deleteAfterTransfer = 1;
        faulty.stagedAtOnce = 8; // batches of four
        faulty.before = [this](Op op, const QString &path) { note(op, false, path); };
        faulty.after = [this](Op op, const QString &path) { note(op, true, path); };
    }

    void note(Op op, bool finished, const QString &path)
    {
        if (op == Op::ReadFolder || op == Op::Verify)
            return;
        std::lock_guard lock(mutex_);
        events_.push_back({op, finished, path.section('/', -1).toLower()});
    }

    qsizetype find(Op op, bool finished, const QString &name) const
    {
        for (qsizetype i = 0; i < qsizetype(events_.size()); ++i) {
            const Event &e = events_[size_t(i)];
            if (e.op == op && e.finished == finished && e.name == name)
                return i;
        }
        return -1;
    }

    // Whether a flush of one of the kinds began after `from` and ended before `to`.
    bool flushedBetween(qsizetype from, qsizetype to, std::initializer_list<Op> kinds) const
    {
        for (const Op kind : kinds) {
            for (qsizetype begin = from + 1; begin < to; ++begin) {
                if (events_[size_t(begin)].op != kind || events_[size_t(begin)].finished)
                    continue;
                for (qsizetype end = begin + 1; end < to; ++end) {
                    if (events_[size_t(end)].op == kind && events_[size_t(end)].finished)
                        return true;
                }
            }
        }
        return false;
    }

    std::mutex mutex_;
    std::vector<Event> events_;
};

TEST_P(BatchesInFlight, NameOnlyWhatIsFlushedAndDeleteOnlyWhatIsNamed)
{
    const FaultRow &row = GetParam();
    if (row.number)
        faulty.failCall(row.op, row.k, row.number);
    EXPECT_EQ(runPass(faulty), row.number);
    expectNothingLost();

    int named = 0;
    for (const SourceEntry &entry : entries) {
        const QString name = entry.name.toLower();
        const qsizetype naming = find(Op::Name, false, name);
        if (naming < 0)
            continue;
        ++named;
        EXPECT_TRUE(flushedBetween(find(Op::Stage, true, name), naming, {Op::Flush}))
            << name.toStdString() << " was named before its copy was flushed";
        const qsizetype deleting = find(Op::Delete, false, name);
        if (deleting >= 0) {
            EXPECT_TRUE(flushedBetween(find(Op::Name, true, name), deleting, {Op::Flush, Op::FlushFolder}))
                << entry.name.toStdString() << " was deleted before its copy's name was flushed";
        }
    }
    if (!row.number) {
        EXPECT_EQ(named, 40);
        EXPECT_TRUE(tree.entries("card").isEmpty());
    }
}

const FaultRow kInFlightRows[] = {
    {"NoFault", Op::Count, 0, 0, {}},
    {"SecondFlush", Op::Flush, 2, err::DeviceIO, {}},
    {"FirstFolderFlush", Op::FlushFolder, 1, err::DeviceIO, {}},
    {"SixthName", Op::Name, 6, err::DiskFull, {}},
    {"TenthCopy", Op::Stage, 10, err::DeviceIO, {}},
};
INSTANTIATE_TEST_SUITE_P(Steps, BatchesInFlight, ::testing::ValuesIn(kInFlightRows),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(PassFaults, ANameTakenJustBeforeTheCopyIsNeverOverwritten)
{
    // Another program writes the target name between the lookup and the copy.
    faulty.before = [&](Op op, const QString &target) {
        if (op == Op::Name && (target.endsWith("a.jpg") || target.endsWith("001.jpg")))
            tree.write("disk/" + target.section('/', -1), "someone else's");
    };
    runPass(faulty);
    EXPECT_EQ(tree.read("disk/a.jpg"), "someone else's");
    EXPECT_TRUE(tree.exists("card/A.JPG")) << "a skipped file keeps its source";
    EXPECT_FALSE(tree.exists("card/B.JPG"));

    settings.autoRename = 1;
    entries = {{"A.JPG", true}};
    runPass(faulty);
    EXPECT_EQ(tree.read("disk/001.jpg"), "someone else's");
    EXPECT_EQ(tree.read("disk/002.jpg"), contentOf("A.JPG")) << "renaming searches on";
    EXPECT_FALSE(tree.exists("card/A.JPG"));
}

// Overwrite mode replaces only a file the destination's listing showed: a
// name that turns out taken by a file it did not show (made meanwhile, or
// another name of a listed file, as NTFS's short names are) is left alone.
TEST_F(PassFaults, OverwriteReplacesOnlyAFileTheListingShowed)
{
    tree.write("disk/b.jpg", "old b, listed");
    settings.overwriteFiles = 1;
    faulty.before = [&](Op op, const QString &target) {
        if (op == Op::Name && target.endsWith("a.jpg") && !tree.exists("disk/a.jpg"))
            tree.write("disk/a.jpg", "someone else's");
    };
    runPass(faulty);
    EXPECT_EQ(tree.read("disk/a.jpg"), "someone else's");
    EXPECT_EQ(tree.read("disk/b.jpg"), contentOf("B.JPG")) << "a listed file is replaced";
    EXPECT_TRUE(tree.exists("card/A.JPG")) << "a skipped file keeps its source";
    EXPECT_FALSE(tree.exists("card/B.JPG"));
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Skipped);
}

TEST_F(PassFaults, AFailedTransferWithoutDeleteStillFlushesAndNamesWhatItCopied)
{
    settings.deleteAfterTransfer = 0;
    // Every name is given only after a flush of the copies, and the folder
    // is flushed after the last name.
    int flushes = 0;
    bool namedBeforeFlush = false;
    bool namedSinceFolderFlush = false;
    faulty.before = [&](Op op, const QString &) {
        if (op == Op::Flush)
            ++flushes;
        if (op == Op::Name) {
            namedBeforeFlush = namedBeforeFlush || flushes == 0;
            namedSinceFolderFlush = true;
        }
        if (op == Op::FlushFolder)
            namedSinceFolderFlush = false;
    };
    faulty.failCall(Op::Stage, 3, err::DiskFull);
    EXPECT_EQ(runPass(faulty), err::DiskFull);
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(faulty.calls(Op::Flush), 1);
    EXPECT_FALSE(namedBeforeFlush) << "a copy was named before it was flushed";
    EXPECT_FALSE(namedSinceFolderFlush) << "the names were not flushed before the failure was reported";
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "B.JPG", "C.JPG"}));
    expectNothingLost();
}

} // namespace

namespace {

// On a disk that journals no names, a source is deleted only once every
// copy has checked out: a disk that lost one copy's bytes may have lost
// another's folder entry, which no read-back sees.
TEST_F(PassFaults, WithoutJournaledNamesOneBadCopyKeepsEverySource)
{
    struct Row {
        bool journaled;
        bool thirdCheckFails;
        QStringList onCard;
    };
    for (const Row &row :
         {Row{true, true, {"C.JPG"}}, Row{false, true, {"A.JPG", "B.JPG", "C.JPG"}}, Row{false, false, {}}}) {
        SCOPED_TRACE(testing::Message() << "journaled " << row.journaled << ", third check fails "
                                        << row.thirdCheckFails);
        startAgain();
        FaultyFileSystem disk(realFs);
        disk.namesJournaled = row.journaled;
        if (row.thirdCheckFails)
            disk.failCall(Op::Verify, 3, err::DeviceIO);
        int deletedBeforeTheLastCheck = 0;
        disk.before = [&](Op op, const QString &) {
            if (op == Op::Delete && disk.calls(Op::Verify) < 3)
                ++deletedBeforeTheLastCheck;
        };
        EXPECT_EQ(runPass(disk), row.thirdCheckFails ? err::DeviceIO : 0);
        EXPECT_EQ(tree.entries("card"), row.onCard);
        if (!row.journaled) {
            EXPECT_EQ(deletedBeforeTheLastCheck, 0);
        }
        expectNothingLost();
    }
}

// Copies checked by several threads at once: whether every check passes or
// one fails half-way, each photo is on the card or whole on the disk, and
// only the sources of copies that checked out are gone.
TEST_F(PassFixture, ChecksRunningSideBySideLoseNothing)
{
    addSources(numberedPhotos(600, 4));
    settings.deleteAfterTransfer = 1;
    for (const int failingCheck : {0, 250}) {
        SCOPED_TRACE(testing::Message() << "failing check " << failingCheck);
        startAgain();
        FaultyFileSystem faulty(realFs);
        faulty.stagedAtOnce = 200;
        faulty.checks = 4;
        if (failingCheck)
            faulty.failCall(FaultyFileSystem::Op::Verify, failingCheck, err::DeviceIO);
        EXPECT_EQ(runPass(faulty), failingCheck ? err::DeviceIO : 0);
        int deleted = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const QString &name = entries[i].name;
            const bool onCard = tree.exists("card/" + name);
            const bool onDisk = tree.exists("disk/" + name.toLower());
            ASSERT_TRUE(onCard || onDisk) << name.toStdString() << " was lost";
            if (onDisk) {
                ASSERT_EQ(tree.read("disk/" + name.toLower()), contentOf(name));
            }
            EXPECT_EQ(!onCard, report.entries[i].outcome == EntryOutcome::Deleted) << name.toStdString();
            deleted += onCard ? 0 : 1;
        }
        if (!failingCheck) {
            EXPECT_EQ(deleted, 600);
        }
    }
}

TEST_F(PassFixture, ACheckFailingWhileLaterFilesAreCopiedEndsThePass)
{
    // More files than three batches hold: the first batch is checked while
    // the next ones are copied, and its failure stops the copying at the
    // latest once copying is as far ahead as the checker allows.
    addSources(numberedPhotos(4000, 4));
    settings.deleteAfterTransfer = 1;
    FaultyFileSystem faulty(realFs);
    faulty.stagedAtOnce = 500;
    faulty.failCall(FaultyFileSystem::Op::Verify, 1, err::DeviceIO);
    EXPECT_EQ(runPass(faulty), err::DeviceIO);
    EXPECT_LT(faulty.calls(FaultyFileSystem::Op::Stage), 4000) << "copying went on to the end";
    EXPECT_TRUE(tree.exists("card/IMG0000.JPG")) << "the copy that failed its check keeps its source";
    // The failure names the file whose check failed, not the one copying had reached.
    ASSERT_TRUE(report.failedEntry);
    EXPECT_EQ(*report.failedEntry, 0u);
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::KeptUnchecked);
    for (const SourceEntry &entry : entries) {
        const QString &name = entry.name;
        const bool onCard = tree.exists("card/" + name);
        const bool onDisk = tree.exists("disk/" + name.toLower());
        ASSERT_TRUE(onCard || onDisk) << name.toStdString() << " was lost";
        if (onDisk) {
            ASSERT_EQ(tree.read("disk/" + name.toLower()), contentOf(name));
        }
    }
}

} // namespace
