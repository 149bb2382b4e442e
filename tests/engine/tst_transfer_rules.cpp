// Rules a whole transfer keeps whatever the settings and the names say:
// copies stay inside the destination, one odd name fails only itself, a
// name is never a pattern, the renaming search always ends, and a card
// that cannot fit is refused before anything is made.

#include "dry_run_file_system.h"
#include "faulty_file_system.h"
#include "pass_fixture.h"
#include "transfer.h"

#include <cerrno>

using namespace pakuro;

namespace {

// Each test starts with two sources on the card, A.JPG and B.JPG, added in SetUp; tests then
// change settings, entries or the tree before calling transfer.
class TransferRules : public PassFixture {
protected:
    void SetUp() override { addSources({"A.JPG", "B.JPG"}); }

    // Runs one whole transfer through the given file system, so a test can put a dry run or a
    // faulty disk in front of the real one.
    TransferReport transfer(FileSystem &fs)
    {
        // runTransfer gets a copy, so the fixture's settings are the same for every call within
        // one test, such as a dry run followed by the real run.
        TransferSettings copy = settings;
        return runTransfer(copy, entries, sink, fs);
    }
    // The plain run goes through realFs, the fixture's file system over tree.
    TransferReport transfer() { return transfer(realFs); }
};

// One setting combination whose folder name or pattern points outside the destination: autoFolder
// and rename go to autoCreateFolder and autoRename, and detail is the refusal the run must report.
struct EscapeRow {
    const char *title;
    const char *folderName;
    const char *pattern;
    CheckState autoFolder;
    CheckState rename;
    Detail detail;
};

class NamesThatPointOutside : public TransferRules, public ::testing::WithParamInterface<EscapeRow> {};

// For every row the run must fail with PathFileAccess and the row's detail, and leave the top
// level holding only card and disk, the disk empty and both files still on the card, so the check
// comes before any folder, copy or delete.
TEST_P(NamesThatPointOutside, AreRefusedBeforeAnythingIsMade)
{
    const EscapeRow &row = GetParam();
    settings.newFolderName = QString::fromUtf8(row.folderName);
    settings.namePattern = QString::fromUtf8(row.pattern);
    settings.autoCreateFolder = row.autoFolder;
    settings.autoRename = row.rename;
    // With deletion on, a refusal that came only after some copies would show as files missing
    // from the card.
    settings.deleteAfterTransfer = 1;
    const TransferReport report = transfer();
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->number(), err::PathFileAccess);
    EXPECT_EQ(report.failure->detail(), row.detail);
    EXPECT_EQ(tree.entries(), QStringList({"card", "disk"})) << "something was made beside the destination";
    EXPECT_TRUE(tree.entries("disk").isEmpty());
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "B.JPG"}));
}

// The pattern rows turn renaming on and leave the folder name empty, because a pattern that names
// no copies is not checked, as APatternIsOnlyCheckedWhenItNamesTheCopies shows.
const EscapeRow kEscapeRows[] = {
    {"FolderUp", "../outside", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"FolderAbsolute", "/x", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"FolderNested", "a/b", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"FolderBackslash", "a\\b", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"FolderDotDot", "..", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"FolderDot", ".", "###", 0, 0, Detail::FolderNamePointsOutside},
    {"NumberedFolderUp", "../up", "###", 1, 0, Detail::FolderNamePointsOutside},
    {"PatternUp", "", "../../etc/profile.d/x#", 0, 1, Detail::PatternPointsOutside},
    {"PatternInASubFolder", "", "sub/x##", 0, 1, Detail::PatternPointsOutside},
    {"PatternDotDot", "", "..", 0, 1, Detail::PatternPointsOutside},
};
// Each instance is named by its row's title, so titles stay letters only, as gtest names require.
INSTANTIATE_TEST_SUITE_P(Settings, NamesThatPointOutside, ::testing::ValuesIn(kEscapeRows),
                         [](const auto &info) { return std::string(info.param.title); });

// With renaming left as the fixture sets it, "../x#" names nothing: the run goes ahead and the
// copies keep their own names, lower-cased, A.JPG becoming a.jpg.
TEST_F(TransferRules, APatternIsOnlyCheckedWhenItNamesTheCopies)
{
    settings.namePattern = "../x#";
    EXPECT_FALSE(transfer().failure);
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "b.jpg"}));
}

TEST_F(TransferRules, ANameIsNeverAPattern)
{
    // Skip mode: "a?.jpg" is not the file "ab.jpg".
    tree.write("card/a?.jpg", "a question");
    entries.push_back({"a?.jpg", true});
    // Written before the run so that if "a?" were read as a wildcard, ab.jpg would count as
    // already there and skip mode would leave "a?.jpg" uncopied.
    tree.write("disk/ab.jpg", "another picture");
    EXPECT_FALSE(transfer().failure);
    EXPECT_EQ(tree.read("disk/a?.jpg"), "a question");
    EXPECT_EQ(tree.read("disk/ab.jpg"), "another picture");
}

TEST_F(TransferRules, ANameTooLongForTheDiskFailsOnlyItselfAndTheDryRunSaysSo)
{
    // Fits in 255 bytes only before its case changes: "Ⱥ" takes two bytes,
    // its lower case "ⱥ" three.
    const QString longName = "0" + QString(120, QChar(0x023A)) + ".JPG";
    tree.write("card/" + longName, "long");
    // Put between A.JPG and B.JPG so that a file on each side of the failure shows whether it
    // still gets copied and deleted.
    entries.insert(entries.begin() + 1, {longName, true});
    settings.deleteAfterTransfer = 1;

    // The dry run goes first, while the card still holds all three files, and must report the same
    // outcome for each entry as the real run.
    DryRunFileSystem dryRun(realFs);
    const TransferReport predicted = transfer(dryRun);
    const TransferReport report = transfer();
    for (const TransferReport *run : {&predicted, &report}) {
        EXPECT_FALSE(run->failure);
        ASSERT_EQ(run->entries.size(), 3u);
        EXPECT_EQ(run->entries[0].outcome, EntryOutcome::Deleted);
        EXPECT_EQ(run->entries[1].outcome, EntryOutcome::Failed);
        ASSERT_TRUE(run->entries[1].reason);
        EXPECT_EQ(run->entries[1].reason->systemError(), ENAMETOOLONG);
        EXPECT_EQ(run->entries[2].outcome, EntryOutcome::Deleted);
    }
    // Deletion is on, yet the long name stays on the card because its copy failed.
    EXPECT_EQ(tree.entries("card"), QStringList({longName}));
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "b.jpg"}));
}

TEST_F(TransferRules, AFolderNameTooLongIsRefusedByTheDryRunAsByTheRealOne)
{
    // 300 bytes is past the 255 a single name may take, so the folder itself cannot be made.
    settings.newFolderName = QString(300, 'x');
    DryRunFileSystem dryRun(realFs);
    // The casts give the braced list one element type, FileSystem pointers.
    for (FileSystem *fs : {static_cast<FileSystem *>(&dryRun), static_cast<FileSystem *>(&realFs)}) {
        const TransferReport report = transfer(*fs);
        ASSERT_TRUE(report.failure);
        EXPECT_EQ(report.failure->systemError(), ENAMETOOLONG);
    }
    EXPECT_TRUE(tree.entries("disk").isEmpty());
}

TEST_F(TransferRules, TheRenamingSearchEndsWhenEveryNameIsTaken)
{
    // A disk that answers "taken" for every name it is given.
    class EverythingTaken : public ForwardingFileSystem {
    public:
        using ForwardingFileSystem::ForwardingFileSystem;
        // Every name is answered as taken and nothing is forwarded, so no copy is ever named into
        // place; the run must give up with EveryNumberTaken instead of trying numbers forever.
        NameOutcome name(StagedCopy &, const QString &, ReplaceMode) override { return NameOutcome::TargetTaken; }
    } taken(realFs);
    settings.autoRename = 1;
    settings.deleteAfterTransfer = 1;
    const TransferReport report = transfer(taken);
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->detail(), Detail::EveryNumberTaken);
    // Deletion was on, yet nothing left the card, because no copy was ever named into place.
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "B.JPG"}));
    EXPECT_TRUE(tree.entries("disk").isEmpty());
}

// A disk with only so much room.
class SmallDisk : public ForwardingFileSystem {
public:
    // Forwards every call to disk except the free-space question.
    SmallDisk(FileSystem &disk, qint64 free) : ForwardingFileSystem(disk), free_(free) {}
    // Reports the same free space for whatever path is asked about.
    std::optional<qint64> freeBytes(const QString &) override { return free_; }

private:
    qint64 free_;
};

// Two 3000-byte files need 6000 bytes; with 5999 free the run must refuse with the needed and the
// free bytes as values 0 and 1, before the trip folder is made or any file deleted.
TEST_F(TransferRules, ACardThatCannotFitIsRefusedBeforeAnythingIsMade)
{
    tree.write("card/A.JPG", QByteArray(3000, 'a'));
    tree.write("card/B.JPG", QByteArray(3000, 'b'));
    settings.autoCreateFolder = 1;
    settings.newFolderName = "trip";
    settings.deleteAfterTransfer = 1;
    SmallDisk small(realFs, 5999);
    const TransferReport report = transfer(small);
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->number(), err::DiskFull);
    EXPECT_EQ(report.failure->detail(), Detail::NotEnoughRoom);
    EXPECT_EQ(report.failure->value(0), 6000);
    EXPECT_EQ(report.failure->value(1), 5999);
    EXPECT_TRUE(tree.entries("disk").isEmpty()) << "a folder was made";
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG", "B.JPG"}));

    // Exactly 6000 free is enough: need equal to free passes.
    SmallDisk justEnough(realFs, 6000);
    EXPECT_FALSE(transfer(justEnough).failure);
}

TEST_F(TransferRules, AnOverwriteFitsWhenTheFilesItReplacesMakeRoom)
{
    tree.write("card/A.JPG", QByteArray(3000, 'a'));
    tree.write("card/B.JPG", QByteArray(3000, 'b'));
    tree.write("disk/a.jpg", QByteArray(2000, 'o'));
    tree.write("disk/other.jpg", QByteArray(2000, 'o'));
    settings.overwriteFiles = 1;
    // a.jpg is replaced and its 2000 bytes come back; other.jpg is not replaced and gives nothing,
    // so 6000 - 2000 = 4000 fits exactly.
    SmallDisk small(realFs, 4000); // 6000 needed, 2000 of them freed by a.jpg
    EXPECT_FALSE(transfer(small).failure);
    EXPECT_EQ(tree.read("disk/a.jpg"), QByteArray(3000, 'a'));
}

// a.jpg is already on the disk, so with the fixture's settings A.JPG is skipped and only B.JPG's
// 3000 bytes are counted: 2999 free is refused and 3000 is enough.
TEST_F(TransferRules, AFileThatWillBeSkippedTakesNoRoom)
{
    tree.write("card/A.JPG", QByteArray(3000, 'a'));
    tree.write("card/B.JPG", QByteArray(3000, 'b'));
    // The content differs in size from A.JPG, so only the name makes this a file to skip.
    tree.write("disk/a.jpg", "already copied last time");
    SmallDisk tooSmall(realFs, 2999);
    const TransferReport refused = transfer(tooSmall);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->number(), err::DiskFull);
    SmallDisk enoughForB(realFs, 3000);
    const TransferReport report = transfer(enoughForB);
    EXPECT_FALSE(report.failure);
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Skipped);
    EXPECT_EQ(tree.read("disk/b.jpg"), QByteArray(3000, 'b'));
}

} // namespace

namespace {

// The failure comes from an exception in the middle of the run, and the report must still show
// what happened to each file before it.
TEST_F(TransferRules, RunningOutOfMemoryKeepsTheAccountOfWhatWasDone)
{
    // Memory runs out while the third file is copied.
    class Exhausted : public ForwardingFileSystem {
    public:
        using ForwardingFileSystem::ForwardingFileSystem;
        // Throws on the third call before forwarding, so C.JPG never gets a staged copy, while
        // A.JPG and B.JPG go through the real disk.
        std::unique_ptr<StagedCopy> stageCopy(const QString &source, const QString &folder, Checksumming how) override
        {
            // copies is counted up before the comparison: the calls are 1, 2, 3.
            if (++copies == 3)
                throw std::bad_alloc();
            return ForwardingFileSystem::stageCopy(source, folder, how);
        }
        // Counts calls to stageCopy over the whole run.
        int copies = 0;
    } exhausted(realFs);
    tree.write("card/C.JPG", "c");
    entries.push_back({"C.JPG", true});
    settings.deleteAfterTransfer = 1;
    const TransferReport report = transfer(exhausted);
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->number(), err::OutOfMemory);
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::Deleted);
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::Deleted);
    EXPECT_EQ(report.entries[2].outcome, EntryOutcome::Failed);
    // A and B were copied and deleted before memory ran out; C stays on the card.
    EXPECT_EQ(tree.entries("card"), QStringList({"C.JPG"}));
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "b.jpg"}));
}

} // namespace
