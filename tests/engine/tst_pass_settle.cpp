// What every entry is reported as when a pass ends early, and that the
// report agrees with the disk: twelve photos moved with delete in batches
// of four, each step failing at the first, a middle or the last entry of a
// batch, or while another batch is in flight behind it.

#include "faulty_file_system.h"
#include "pass_fixture.h"

using namespace pakuro;
using Op = FaultyFileSystem::Op;

namespace {

// One letter per entry, in list order: D deleted, C copied (source kept),
// U kept with its copy unchecked, F failed, N never reached.
QString lettersOf(const TransferReport &report)
{
    QString letters;
    for (const EntryResult &entry : report.entries) {
        switch (entry.outcome) {
        case EntryOutcome::Deleted: letters += 'D'; break;
        case EntryOutcome::Copied: letters += 'C'; break;
        case EntryOutcome::KeptUnchecked: letters += 'U'; break;
        case EntryOutcome::Failed: letters += 'F'; break;
        case EntryOutcome::NotReached: letters += 'N'; break;
        default: letters += '?'; break;
        }
    }
    return letters;
}

struct SettleRow {
    const char *title;
    Op op;
    int k;         // the k-th call of op fails
    int stopAfter; // or: the user asks to stop once this many entries were taken (0: never)
    const char *outcomes;
    int failedEntry; // -1: the failure is about no one entry
};

class Settle : public PassFixture, public ::testing::WithParamInterface<SettleRow> {
protected:
    void SetUp() override
    {
        QStringList names;
        for (char c = 'A'; c <= 'L'; ++c)
            names << QStringLiteral("%1.JPG").arg(c);
        addSources(names);
        settings.deleteAfterTransfer = 1;
        faulty.stagedAtOnce = 8; // batches of four
    }

    // Every entry's outcome agrees with where its photo is.
    void expectReportMatchesDisk()
    {
        for (const EntryResult &entry : report.entries) {
            SCOPED_TRACE(entry.name.toStdString());
            const bool onCard = tree.exists("card/" + entry.name);
            const bool onDisk = tree.exists("disk/" + entry.name.toLower());
            EXPECT_TRUE(onCard || onDisk) << "lost";
            if (onCard) {
                EXPECT_EQ(tree.read("card/" + entry.name), contentOf(entry.name));
            }
            if (onDisk) {
                EXPECT_EQ(tree.read("disk/" + entry.name.toLower()), contentOf(entry.name));
            }
            EXPECT_EQ(onCard, entry.outcome != EntryOutcome::Deleted);
            EXPECT_EQ(onDisk, !entry.targetName.isEmpty()) << "the report does not say where the copy is";
            if (entry.outcome == EntryOutcome::NotReached) {
                EXPECT_FALSE(onDisk);
            }
        }
        for (const QString &name : tree.entries("disk"))
            EXPECT_FALSE(name.startsWith('.')) << "temporary file left: " << name.toStdString();
    }

    class StoppingSink : public RecordingSink {
    public:
        int stopAfter = 0;
        void entryCopied(const QString &, qint64) override { ++taken; }
        bool stopRequested() override { return stopAfter > 0 && taken >= stopAfter; }
        int taken = 0;
    };

    FaultyFileSystem faulty{realFs};
};

TEST_P(Settle, EveryEntryGetsTheOutcomeThatHappenedToIt)
{
    const SettleRow &row = GetParam();
    if (row.k)
        faulty.failCall(row.op, row.k, err::DeviceIO);
    StoppingSink stopping;
    stopping.stopAfter = row.stopAfter;
    CopyStart(DestinationFolder(tree.folder("disk")), settings, entries, stopping, faulty, report);

    EXPECT_EQ(lettersOf(report), QString::fromLatin1(row.outcomes));
    expectReportMatchesDisk();
    if (row.k) {
        ASSERT_TRUE(report.failure);
        EXPECT_EQ(report.failure->number(), err::DeviceIO);
    } else {
        EXPECT_FALSE(report.failure);
    }
    EXPECT_EQ(report.stopped, row.stopAfter > 0);
    if (row.failedEntry < 0)
        EXPECT_FALSE(report.failedEntry);
    else
        EXPECT_EQ(report.failedEntry, std::optional<size_t>(size_t(row.failedEntry)));
}

// Batches: A–D, E–H, I–L. A batch is flushed while the next one fills, named
// when that one is full, and its names are made durable with the flush after.
const SettleRow kSettleRows[] = {
    {"CopyFirst", Op::Stage, 1, 0, "FNNNNNNNNNNN", 0},
    {"CopyMiddle", Op::Stage, 2, 0, "DFNNNNNNNNNN", 1},
    {"CopyLast", Op::Stage, 4, 0, "DDDFNNNNNNNN", 3},
    {"CopyBehindAFlush", Op::Stage, 6, 0, "DDDDDFNNNNNN", 5},
    // Nothing flushed after a failed flush is trusted: copies not yet named
    // are dropped, copies named since are kept unchecked.
    {"FlushFirstBatch", Op::Flush, 1, 0, "FFFFFFFFNNNN", -1},
    {"FlushBehindNames", Op::Flush, 2, 0, "UUUUFFFFFFFF", -1},
    // After a failed name nothing more is named; what was named goes on.
    {"NameFirst", Op::Name, 1, 0, "FFFFFFFFNNNN", 0},
    {"NameMiddle", Op::Name, 2, 0, "DFFFFFFFNNNN", 1},
    {"NameLast", Op::Name, 4, 0, "DDDFFFFFNNNN", 3},
    {"NameBehindACheck", Op::Name, 6, 0, "DDDDDFFFFFFF", 5},
    {"FolderFlushInTheBackground", Op::FlushFolder, 1, 0, "UUUUFFFFFFFF", -1},
    {"FolderFlushAtTheEnd", Op::FlushFolder, 3, 0, "DDDDDDDDUUUU", -1},
    // A failed check deletes nothing more; every copy made is still named.
    {"CheckFirst", Op::Verify, 1, 0, "UUUUUUUUUUUU", 0},
    {"CheckMiddle", Op::Verify, 2, 0, "DUUUUUUUUUUU", 1},
    {"CheckInTheSecondBatch", Op::Verify, 5, 0, "DDDDUUUUUUUU", 4},
    {"DeleteFirst", Op::Delete, 1, 0, "FUUUUUUUUUUU", 0},
    {"DeleteThird", Op::Delete, 3, 0, "DDFUUUUUUUUU", 2},
    // A stop settles what is in flight exactly as a failure would.
    {"StopInTheFirstBatch", Op::Count, 0, 3, "DDDNNNNNNNNN", -1},
    {"StopBehindAFlush", Op::Count, 0, 6, "DDDDDDNNNNNN", -1},
    {"StopBeforeTheLast", Op::Count, 0, 11, "DDDDDDDDDDDN", -1},
};
INSTANTIATE_TEST_SUITE_P(Steps, Settle, ::testing::ValuesIn(kSettleRows),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(PassFixture, WithoutDeleteTheCopiesNamedBeforeAFailureAreCopied)
{
    addSources({"A.JPG", "B.JPG", "C.JPG"});
    FaultyFileSystem faulty(realFs);
    faulty.failCall(Op::Stage, 3, err::DiskFull);
    EXPECT_EQ(runPass(faulty), err::DiskFull);
    EXPECT_EQ(lettersOf(report), "CCF");
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "b.jpg"}));
}

} // namespace
