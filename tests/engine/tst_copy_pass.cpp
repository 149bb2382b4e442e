/*
 * Runs one copy pass at a time through PassFixture and checks what it leaves on the card and the
 * disk and what it reports. The pass tests cover numbered renaming, skipping and overwriting,
 * copying into the source folder, the progress values, how checking overlaps copying, and names
 * that are not plain ASCII. FaultyFileSystem wraps the real file system so a test can count
 * operations of a kind or run a hook before each one; CrowdedDisk instead adds fake entries to
 * folder listings. Each test arranges the tree and settings first, then calls runPass once, or
 * once per loop round after startAgain.
 */
#include "faulty_file_system.h"
#include "pass_fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace pakuro;

namespace {

// One renaming run: the pattern and case setting, what the disk already holds (a trailing "/"
// makes a folder), the sources, and the disk listing expected afterwards.
struct RenameCase {
    const char *title;
    const char *pattern;
    bool upper;
    QStringList existing; // already in the destination
    QStringList sources;
    QStringList expected; // the destination afterwards, sorted
};

class RenamingMode : public PassFixture, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenamingMode, GivesNumberedNamesSearchingForwardPastTakenOnes)
{
    const RenameCase &c = GetParam();
    for (const QString &name : c.existing) {
        // A folder of the candidate's name must be stepped past just like a file.
        if (name.endsWith('/'))
            tree.makeFolder("disk/" + name);
        else
            tree.write("disk/" + name, "already there");
    }
    addSources(c.sources);
    settings.autoRename = 1;
    settings.namePattern = QString::fromUtf8(c.pattern);
    settings.upperCaseNames = c.upper;
    // The wrapper counts Stage calls, so a source copied twice under two numbers shows up as a
    // count above the number of sources.
    FaultyFileSystem counting(realFs);
    runPass(counting);
    EXPECT_EQ(tree.entries("disk"), c.expected);
    EXPECT_EQ(counting.calls(FaultyFileSystem::Op::Stage), c.sources.size()) << "an entry was copied twice";
    // Renaming never writes over a name that is taken, so each file that was there keeps its
    // content; folders have none to check.
    for (const QString &name : c.existing) {
        if (!name.endsWith('/')) {
            EXPECT_EQ(tree.read("disk/" + name), "already there") << name.toStdString();
        }
    }
}

// Worked examples: "Photo" has no "#", so a one-digit number is appended and the name is
// lower-cased to photo1.jpg. Twelve hashes give ten digits. In "img##x" the tail character counts
// toward the width, giving img001. The last four characters of the source name are added: ".JPG"
// gives .jpg, "README" gives adme, and "PHOTO.JPEG" gives jpeg with no dot. With img001 and img003
// taken, A gets img002 and B gets img004.
const RenameCase kRenameCases[] = {
    {"Hashes", "###", false, {}, {"A.JPG", "B.JPG", "C.JPG"}, {"001.jpg", "002.jpg", "003.jpg"}},
    {"PrefixUpper", "Trip##", true, {}, {"A.JPG", "B.jpg"}, {"TRIP01.JPG", "TRIP02.JPG"}},
    {"NoHash", "Photo", false, {}, {"A.JPG", "B.JPG"}, {"photo1.jpg", "photo2.jpg"}},
    {"Empty", "", false, {}, {"A.JPG", "B.JPG"}, {"1.jpg", "2.jpg"}},
    {"TwelveHashes", "############", false, {}, {"A.JPG"}, {"0000000001.jpg"}},
    {"TailCountsToWidth", "img##x", false, {}, {"A.JPG"}, {"img001.jpg"}},
    {"NameTailIsFourCharacters", "###", false, {}, {"PHOTO.JPEG", "README"}, {"001adme", "001jpeg"}},
    {"SearchOnlyMovesForward",
     "img###",
     false,
     {"img001.jpg", "img003.jpg"},
     {"A.JPG", "B.JPG"},
     {"img001.jpg", "img002.jpg", "img003.jpg", "img004.jpg"}},
    {"TakenNameInOtherCase", "img###", false, {"IMG001.JPG"}, {"A.JPG"}, {"IMG001.JPG", "img002.jpg"}},
    {"FolderOfThatNameIsSteppedPast", "###", false, {"001.jpg/"}, {"A.JPG"}, {"001.jpg", "002.jpg"}},
    // Names the lookup cannot see once they exist: hidden ones, and case
    // forms that do not fold back to the candidate.
    {"HiddenNames", ".###", false, {}, {"A.JPG", "B.JPG"}, {".001.jpg", ".002.jpg"}},
    {"HiddenNameAlreadyThere", ".###", false, {".001.jpg"}, {"A.JPG"}, {".001.jpg", ".002.jpg"}},
    {"DotlessIInUpperCase", "ı##", true, {}, {"A.JPG", "B.JPG"}, {"I01.JPG", "I02.JPG"}},
    {"CharacterOutsideTheBasicPlaneInTheTail", "###", false, {}, {"写真😀abc"}, {"001😀abc"}},
};
INSTANTIATE_TEST_SUITE_P(Patterns, RenamingMode, ::testing::ValuesIn(kRenameCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(PassFixture, RenamingSkipsUnselectedEntriesWithoutUsingANumber)
{
    addSources({"A.JPG", "B.JPG", "C.JPG"});
    entries[1].selected = false;
    // B is unselected, so C takes 002; the names do not jump from 001 to 003.
    settings.autoRename = 2; // a grayed box from a preset counts as on here
    runPass();
    EXPECT_EQ(tree.entries("disk"), QStringList({"001.jpg", "002.jpg"}));
    EXPECT_EQ(tree.read("disk/002.jpg"), contentOf("C.JPG"));
}

TEST_F(PassFixture, RenamingGoesOnPast32767)
{
    // A folder already holding 1.jpg … 32767.jpg would take long to make;
    // the listing is what the search sees, so fake just that.
    class CrowdedDisk : public PosixFileSystem {
    public:
        // Only the listing is faked: 1.jpg to 32766.jpg seem taken, so the "#" search first gives
        // 32767, then 32768 and 32769, past the largest signed 16-bit value.
        std::vector<FolderEntry> readFolder(const QString &folder) override
        {
            std::vector<FolderEntry> entries = PosixFileSystem::readFolder(folder);
            for (int n = 1; n <= 32766; ++n)
                entries.push_back({QString::number(n) + ".jpg", EntryKind::File});
            return entries;
        }
    } crowded;
    addSources({"A.JPG", "B.JPG", "C.JPG"});
    settings.autoRename = 1;
    settings.namePattern = "#";
    settings.deleteAfterTransfer = 1;
    runPass(crowded);
    EXPECT_EQ(tree.entries("disk"), QStringList({"32767.jpg", "32768.jpg", "32769.jpg"}));
    EXPECT_EQ(tree.read("disk/32769.jpg"), contentOf("C.JPG"));
    // With deletion on, all three sources leave the card after being copied under the high
    // numbers.
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

// A skip-or-overwrite run on A.JPG and B.JPG, where the existing files hold "old".
struct ModeCase {
    const char *title;
    CheckState overwrite;
    CheckState upper;
    CheckState remove;
    QStringList existing;     // in the destination, holding "old"
    QStringList expected;     // the destination afterwards
    QStringList newContentIn; // destination files that must hold the source's content
    QStringList sourcesLeft;  // the card afterwards
};

class SkipAndOverwrite : public PassFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SkipAndOverwrite, CopiesUnderTheCasedNameAndTreatsExistingFilesByMode)
{
    const ModeCase &c = GetParam();
    for (const QString &name : c.existing)
        tree.write("disk/" + name, "old");
    addSources({"A.JPG", "B.JPG"});
    settings.overwriteFiles = c.overwrite;
    settings.upperCaseNames = c.upper;
    settings.deleteAfterTransfer = c.remove;
    runPass();
    EXPECT_EQ(tree.entries("disk"), c.expected);
    EXPECT_EQ(tree.entries("card"), c.sourcesLeft);
    // A file counts as new only when it no longer holds "old"; every other file must still hold
    // it.
    for (const QString &name : tree.entries("disk")) {
        const bool isNew = c.newContentIn.contains(name);
        EXPECT_EQ(tree.read("disk/" + name) == "old", !isNew) << name.toStdString();
    }
}

// SkipSeesOtherCase: A.JPG upper-cased meets a.jpg, so it is skipped and A.JPG stays on the card.
// OverwriteKeepsOneFileInOtherCase: a.jpg gets the new content under its old name, and no second
// A.JPG is made. In GrayedFlagsCountAsOff, the value 2 counts as off for all three flags.
const ModeCase kModeCases[] = {
    {"SkipLowerCase", 0, 0, 0, {}, {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}, {"A.JPG", "B.JPG"}},
    {"SkipUpperCase", 0, 1, 0, {}, {"A.JPG", "B.JPG"}, {"A.JPG", "B.JPG"}, {"A.JPG", "B.JPG"}},
    {"SkipKeepsExistingAndItsSource", 0, 0, 1, {"a.jpg"}, {"a.jpg", "b.jpg"}, {"b.jpg"}, {"A.JPG"}},
    {"SkipSeesOtherCase", 0, 1, 1, {"a.jpg"}, {"B.JPG", "a.jpg"}, {"B.JPG"}, {"A.JPG"}},
    {"OverwriteReplaces", 1, 0, 1, {"a.jpg"}, {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}, {}},
    {"OverwriteKeepsOneFileInOtherCase",
     1,
     1,
     0,
     {"a.jpg"},
     {"B.JPG", "a.jpg"},
     {"B.JPG", "a.jpg"},
     {"A.JPG", "B.JPG"}},
    {"GrayedFlagsCountAsOff", 2, 2, 2, {"a.jpg"}, {"a.jpg", "b.jpg"}, {"b.jpg"}, {"A.JPG", "B.JPG"}},
};
INSTANTIATE_TEST_SUITE_P(Modes, SkipAndOverwrite, ::testing::ValuesIn(kModeCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(PassFixture, OverwritingIntoTheSourceFolderNeverTouchesTheSource)
{
    addSources({"a.jpg", "B.JPG"});
    settings.overwriteFiles = 1;
    settings.deleteAfterTransfer = 1;
    // The destination is the card folder itself, so each target resolves to its own source. Both
    // entries must be reported SameFile, and neither is deleted, even though deleteAfterTransfer
    // is on.
    CopyStart(DestinationFolder(tree.folder("card")), settings, entries, sink, realFs, report);
    EXPECT_EQ(tree.entries("card"), QStringList({"B.JPG", "a.jpg"}));
    EXPECT_EQ(tree.read("card/a.jpg"), contentOf("a.jpg"));
    EXPECT_EQ(tree.read("card/B.JPG"), contentOf("B.JPG"));
    EXPECT_EQ(sink.outcomes[0].second, EntryOutcome::SameFile);
    EXPECT_EQ(sink.outcomes[1].second, EntryOutcome::SameFile);
}

TEST_F(PassFixture, BarMovesAfterEveryEntryAndReachesAHundred)
{
    addSources({"A.JPG", "B.JPG", "C.JPG", "D.JPG"});
    entries[2].selected = false;
    runPass();
    EXPECT_EQ(sink.events, QStringList({"show", "hide"}));
    // Four entries move the bar by 25 each, counting the unselected one, after the 0 shown at the
    // start.
    EXPECT_EQ(sink.values, (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(report.entries[2].outcome, EntryOutcome::Unselected);
    EXPECT_FALSE(tree.exists("disk/c.jpg"));
}

TEST_F(PassFixture, EmptyListShowsAndHidesTheBarOnly)
{
    addSources({});
    settings.deleteAfterTransfer = 1;
    runPass();
    EXPECT_EQ(sink.events, QStringList({"show", "hide"}));
    // With no entries the bar gets only its starting 0, and deleteAfterTransfer has nothing to act
    // on.
    EXPECT_EQ(sink.values, std::vector<float>{0});
    EXPECT_TRUE(tree.entries("disk").isEmpty());
}

// Copies are read back while later photos are copied, even where the whole
// card would fit in one batch; without deletion the batches stay as large
// as the disk allows.
TEST_F(PassFixture, CopiesAreCheckedWhileLaterPhotosAreCopied)
{
    addSources(numberedPhotos(1000, 4));
    // Runs twice over the same 1,000 photos, first with deletion and then without; startAgain
    // resets the card, the disk and the report between rounds.
    for (const int deletes : {1, 0}) {
        SCOPED_TRACE(deletes ? "with deletion" : "without");
        startAgain();
        settings.deleteAfterTransfer = deletes;
        FaultyFileSystem fs(realFs);
        fs.stagedAtOnce = 4096; // room for all 1,000 in one batch
        std::mutex mutex;
        std::condition_variable checked;
        bool anyChecked = false;
        std::optional<bool> checkedBeforeLastCopy;
        // The last photo is copied once a copy has been read back, or after
        // a minute, when none is going to be before it.
        fs.before = [&](FaultyFileSystem::Op op, const QString &path) {
            std::unique_lock lock(mutex);
            if (op == FaultyFileSystem::Op::Verify) {
                anyChecked = true;
                checked.notify_all();
            } else if (deletes && op == FaultyFileSystem::Op::Stage && path.endsWith("IMG0999.JPG")) {
                checkedBeforeLastCopy = checked.wait_for(lock, std::chrono::minutes(1), [&] { return anyChecked; });
            }
        };
        EXPECT_EQ(runPass(fs), 0);
        EXPECT_EQ(tree.entries("disk").size(), 1000);
        if (deletes) {
            EXPECT_TRUE(tree.entries("card").isEmpty());
            EXPECT_EQ(checkedBeforeLastCopy, true) << "nothing was read back until the last photo was copied";
        } else {
            EXPECT_EQ(tree.entries("card").size(), 1000);
            // Without deletion no copy has to be checked before a source goes, so the whole run is
            // flushed exactly once.
            EXPECT_EQ(fs.calls(FaultyFileSystem::Op::Flush), 1) << "a copy without deletion flushes once";
        }
    }
}

TEST_F(PassFixture, UnusualNamesArriveByteExact)
{
    const QString longJapanese = QString(85, QChar(0x5199)); // 85 × 3 bytes = 255 bytes
    const QStringList names = {"写真 ｶﾒﾗ 一.jpg", "with \"quotes\" 'and' spaces.jpg", longJapanese, "ｆｕｌｌ.JPG"};
    addSources(names);
    settings.deleteAfterTransfer = 1;
    runPass();
    // Names are lower-cased on the disk: ｆｕｌｌ.JPG arrives as ｆｕｌｌ.jpg, and the other names have no
    // letters to lower. The list is sorted to match the sorted listing.
    const QStringList expected = {"with \"quotes\" 'and' spaces.jpg", "ｆｕｌｌ.jpg", "写真 ｶﾒﾗ 一.jpg", longJapanese};
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(tree.entries("disk"), sortedExpected);
    for (const QString &name : names) {
        EXPECT_EQ(tree.read("disk/" + name.toLower()), contentOf(name)) << name.toStdString();
    }
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

} // namespace
