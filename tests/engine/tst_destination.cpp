/*
 * Tests how the destination folder is found or made, through prepareDestination directly and
 * through runTransfer. A table of cases builds folders and files under a temporary "disk" folder,
 * applies TransferSettings, and checks both the returned path and what "disk" holds afterwards.
 * Rows with autoCreate 1 or 2 expect the first free "name(n)", and rows with 0 expect the fixed
 * name itself. Separate tests cover a leftover temporary file in an earlier numbered folder,
 * missing or empty folder texts that must fail before the copy pass, a hidden fixed folder reused
 * by a second transfer, and the Overflow error once every number up to 32767 is taken.
 */
#include "destination.h"
#include "posix_file_system.h"
#include "posix_staged_copy.h"
#include "program_error.h"
#include "temp_tree.h"
#include "transfer.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// One table row gives the folders and files made under "disk" first and the settings to apply. It
// also gives the expected path suffix and the names "disk" must hold afterwards, in the order
// tree.entries returns them.
struct DestinationCase {
    const char *title;
    CheckState autoCreate;
    const char *name;
    QStringList existingFolders;
    QStringList existingFiles;
    const char *expectedSuffix; // result, relative to the destination folder
    QStringList expectedEntries;
};

class Destination : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(Destination, FindsOrCreatesTheFolderTheCopiesGoInto)
{
    const DestinationCase &c = GetParam();
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("disk");
    for (const QString &folder : c.existingFolders)
        tree.makeFolder("disk/" + folder);
    for (const QString &file : c.existingFiles)
        tree.write("disk/" + file, "x");
    TransferSettings s;
    // The settings get the folder form of the path, but the result is compared with tree.path plus
    // the suffix. An empty suffix therefore means the destination folder itself.
    s.destinationFolder = tree.folder("disk");
    s.autoCreateFolder = c.autoCreate;
    s.newFolderName = QString::fromUtf8(c.name);
    EXPECT_EQ(prepareDestination(s, fs).path(), tree.path("disk") + QString::fromUtf8(c.expectedSuffix));
    // The listing shows that nothing extra was made. In FixedExistingInOtherCase it stays
    // {"photos"}, so no second "Photos" folder appeared beside the matching one.
    EXPECT_EQ(tree.entries("disk"), c.expectedEntries);
}

// The file named by posix::hiddenTemporaryName(7) is removed. The hand-written hidden name and the
// photo stay, so trip(1) still counts as taken and trip(2) is chosen.
TEST(NumberedFolder, ClearsWhatAKilledTransferLeftInTheFolderBefore)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("disk/trip(1)/" + posix::hiddenTemporaryName(7), "half a picture");
    tree.write("disk/trip(1)/.pakuro-0000000000000007.part", "the user's");
    tree.write("disk/trip(1)/dsc0001.jpg", "a photo");
    TransferSettings s;
    s.destinationFolder = tree.folder("disk");
    s.autoCreateFolder = 1;
    s.newFolderName = "trip";
    EXPECT_EQ(prepareDestination(s, fs).path(), tree.path("disk/trip(2)"));
    EXPECT_EQ(tree.entries("disk/trip(1)"), QStringList({".pakuro-0000000000000007.part", "dsc0001.jpg"}));
}

// In NumberedNext, trip(1) and trip(2) exist, so trip(3) is made. A folder that differs only in
// case (Trip(1)) or a plain file named trip(1) also takes the number. An empty name in numbered
// mode still yields "(1)", while in fixed mode it yields the destination itself.
const DestinationCase kDestinationCases[] = {
    {"NumberedNext", 1, "trip", {"trip(1)", "trip(2)"}, {}, "/trip(3)", {"trip(1)", "trip(2)", "trip(3)"}},
    {"NumberedOtherCaseTaken", 1, "trip", {"Trip(1)"}, {}, "/trip(2)", {"Trip(1)", "trip(2)"}},
    {"NumberedFileTakesTheName", 2, "trip", {}, {"trip(1)"}, "/trip(2)", {"trip(1)", "trip(2)"}},
    {"NumberedEmptyName", 1, "", {}, {}, "/(1)", {"(1)"}},
    {"NumberedJapanese", 1, "旅行", {"旅行(1)"}, {}, "/旅行(2)", {"旅行(1)", "旅行(2)"}},
    // A hidden name the lookup does not count is still taken.
    {"NumberedHiddenNameTaken", 1, ".trip", {".trip(1)"}, {}, "/.trip(2)", {".trip(1)", ".trip(2)"}},
    {"FixedCreated", 0, "Photos", {}, {}, "/Photos", {"Photos"}},
    {"FixedExistingInOtherCase", 0, "Photos", {"photos"}, {}, "/photos", {"photos"}},
    // Case folding, not lower-casing: a final sigma folds like any other.
    {"FixedExistingInOtherGreekCase", 0, "ΟΔΟΣ", {"οδος"}, {}, "/οδος", {"οδος"}},
    {"FixedEmptyIsTheDestinationItself", 0, "", {}, {}, "", {}},
    // A hidden folder of exactly that name is the folder (the lookup alone
    // would not see it and try to make it again).
    {"FixedHiddenExisting", 0, ".trip", {".trip"}, {}, "/.trip", {".trip"}},
};
// Each instantiated test is named after its row's title, so titles must be unique and valid test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, Destination, ::testing::ValuesIn(kDestinationCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST(Destination, MissingDestinationFailsBeforeAnythingIsCopied)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("card/A.JPG", "a");
    TransferSettings s;
    s.sourceFolder = tree.path("card");
    s.destinationFolder = tree.path("no-such-disk");
    s.newFolderName = "trip";
    s.autoCreateFolder = 1;
    class Sink : public ProgressSink {
        // Any call to showBar fails the test; this is how the test proves the copy pass never
        // began.
        void showBar() override { ADD_FAILURE() << "the copy pass must not start"; }
        void setValue(float) override {}
        void hideBar() override {}
    } sink;
    // runTransfer takes the settings by reference and rewrites their folder texts, which the
    // checks after the failure rely on.
    const TransferReport report = runTransfer(s, {{"A.JPG", true}}, sink, fs);
    // ASSERT stops the test before report.failure is dereferenced when it is empty.
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->number(), err::PathNotFound);
    EXPECT_TRUE(report.destinationFolder.isEmpty());
    // The caller keeps the normalised folder texts even after a failure.
    EXPECT_EQ(s.sourceFolder, tree.folder("card"));
    EXPECT_EQ(s.destinationFolder, tree.folder("no-such-disk"));
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
}

TEST(Destination, AnEmptyFolderTextNamesNoFolderAndNothingIsMade)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    class Sink : public ProgressSink {
        void showBar() override { ADD_FAILURE() << "the copy pass must not start"; }
        void setValue(float) override {}
        void hideBar() override {}
    } sink;
    // The loop runs once with an empty source text and once with an empty destination text. Both
    // must fail with PathNotFound, even with delete and folder creation switched on, and leave the
    // card photo and an empty "disk".
    for (const auto &[source, destination] :
         {std::pair{QString(), tree.path("disk")}, std::pair{tree.path("card"), QString()}}) {
        TransferSettings s;
        s.sourceFolder = source;
        s.destinationFolder = destination;
        s.autoCreateFolder = 1;
        s.deleteAfterTransfer = 1;
        const TransferReport report = runTransfer(s, {{"A.JPG", true}}, sink, fs);
        ASSERT_TRUE(report.failure);
        EXPECT_EQ(report.failure->number(), err::PathNotFound);
        EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
        EXPECT_TRUE(tree.entries("disk").isEmpty());
    }
}

// Two transfers run in turn with newFolderName ".trip" and autoCreateFolder left as
// TransferSettings sets it. The second must find the hidden folder the first one made and add its
// copy there, so both lower-cased copies end up in disk/.trip.
TEST(Destination, AHiddenFixedFolderMadeByOneTransferTakesTheNext)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("disk");
    class Quiet : public ProgressSink {
        void showBar() override {}
        void setValue(float) override {}
        void hideBar() override {}
    } sink;
    for (const char *name : {"A.JPG", "B.JPG"}) {
        tree.write(QString("card/") + name, name);
        TransferSettings s;
        s.sourceFolder = tree.path("card");
        s.destinationFolder = tree.path("disk");
        s.newFolderName = ".trip";
        const TransferReport report = runTransfer(s, {{name, true}}, sink, fs);
        // The streamed message is evaluated only when the expectation fails, which is the only
        // case where report.failure holds a value.
        EXPECT_FALSE(report.failure) << report.failure->message().toStdString();
        QFile::remove(tree.path(QString("card/") + name));
    }
    EXPECT_EQ(tree.entries("disk/.trip"), QStringList({"a.jpg", "b.jpg"}));
}

// CrowdedDisk answers every readFolder with folders "(1)" through "(32767)". With the empty
// default name, every number is taken, so the next one would be 32768. prepareDestination must
// then throw Overflow and make nothing in the real temporary folder.
TEST(Destination, FolderNumberPast32767FailsWithOverflow)
{
    class CrowdedDisk : public PosixFileSystem {
    public:
        std::vector<FolderEntry> readFolder(const QString &) override
        {
            std::vector<FolderEntry> entries;
            for (int n = 1; n <= 32767; ++n)
                entries.push_back({QStringLiteral("(%1)").arg(n), EntryKind::Folder});
            return entries;
        }
    } crowded;
    TempTree tree;
    TransferSettings s;
    s.destinationFolder = tree.folder();
    s.autoCreateFolder = 1;
    try {
        prepareDestination(s, crowded);
        // This line is reached only if prepareDestination returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const ProgramError &e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_TRUE(tree.entries().isEmpty());
}

} // namespace
