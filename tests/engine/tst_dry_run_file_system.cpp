// The dry-run file system: it answers from the disk, remembers what a run
// would have made, and writes nothing.

#include "dry_run_file_system.h"
#include "name_match.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pakuro;

namespace {

// Collects the entry names and sorts them, so listings compare equal whatever order readFolder
// returns them in.
QStringList namesOf(const std::vector<FolderEntry> &entries)
{
    QStringList names;
    for (const FolderEntry &entry : entries)
        names << entry.name;
    names.sort();
    return names;
}

class DryRun : public ::testing::Test {
protected:
    // Every test starts with the card photo A.JPG, an existing disk/a.jpg holding different bytes,
    // and the folder disk/photos(1).
    DryRun()
    {
        tree.write("card/A.JPG", "a");
        tree.write("disk/a.jpg", "old");
        tree.makeFolder("disk/photos(1)");
    }
    // Stages the source into the target's folder without taking a checksum, then asks fs to give
    // the staged copy its final name and returns the outcome.
    NameOutcome copy(const QString &source, const QString &target, ReplaceMode mode)
    {
        const std::unique_ptr<StagedCopy> staged = fs.stageCopy(source, splitPath(target).folder, Checksumming::Skip);
        return fs.name(*staged, target, mode);
    }
    // Returns the number of a thrown ProgramError, or 0 when the call returns normally; any other
    // exception type passes through.
    int failureOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const ProgramError &failure) {
            return failure.number();
        }
        return 0;
    }

    TempTree tree;
    PosixFileSystem disk;
    DryRunFileSystem fs{disk};
};

TEST_F(DryRun, RemembersWhatItWouldMakeAndWritesNothing)
{
    const QString made = tree.path("disk/photos(2)");
    fs.makeFolder(made);
    EXPECT_EQ(copy(tree.path("card/A.JPG"), made + "/a.jpg", ReplaceMode::NoReplace), NameOutcome::Named);
    EXPECT_EQ(copy(tree.path("card/A.JPG"), tree.path("disk/b.jpg"), ReplaceMode::NoReplace), NameOutcome::Named);
    // flush and deleteIfUnchanged both report success, even though nothing is written or deleted,
    // as the real listings checked below show.
    fs.flush(tree.path("disk"));
    EXPECT_TRUE(fs.deleteIfUnchanged(tree.path("card/A.JPG"), {}, {}));

    // Listings read through fs include the remembered folder and copies, while tree.entries on the
    // real disk shows none of them.
    EXPECT_EQ(namesOf(fs.readFolder(made + "/")), QStringList({"a.jpg"}));
    EXPECT_EQ(namesOf(fs.readFolder(tree.path("disk"))), QStringList({"a.jpg", "b.jpg", "photos(1)", "photos(2)"}));
    EXPECT_EQ(fs.foldersMade(), QStringList({made}));
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "photos(1)"}));
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
}

TEST_F(DryRun, AnswersClashesAsTheDiskWould)
{
    const QString source = tree.path("card/A.JPG");
    EXPECT_EQ(copy(source, tree.path("disk/a.jpg"), ReplaceMode::NoReplace), NameOutcome::TargetTaken);
    // Naming a file onto itself gives SameFile, even in Replace mode.
    EXPECT_EQ(copy(source, source, ReplaceMode::Replace), NameOutcome::SameFile);
    EXPECT_EQ(copy(source, tree.path("disk/photos(1)"), ReplaceMode::Replace), NameOutcome::TargetIsFolder);
    EXPECT_EQ(copy(source, tree.path("disk/a.jpg"), ReplaceMode::Replace), NameOutcome::Named);
    // The replacement is reported as Named and recorded by replaced(), yet the old bytes stay on
    // disk.
    EXPECT_TRUE(fs.replaced(tree.path("disk/a.jpg")));
    EXPECT_EQ(tree.read("disk/a.jpg"), "old");

    EXPECT_EQ(failureOf([&] { fs.makeFolder(tree.path("disk/photos(1)")); }), err::FileExists);
    EXPECT_EQ(failureOf([&] { fs.makeFolder(tree.path("gone/photos")); }), err::PathNotFound);
    EXPECT_EQ(failureOf([&] { fs.stageCopy(tree.path("card/B.JPG"), tree.path("disk"), Checksumming::Skip); }),
              err::FileNotFound);
    // A folder given as the source yields a null staged copy rather than a thrown error.
    EXPECT_EQ(fs.stageCopy(tree.path("card"), tree.path("disk"), Checksumming::Skip), nullptr)
        << "a folder is no file to copy";
}

} // namespace
