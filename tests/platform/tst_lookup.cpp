/*
 * Tests the case-blind name lookup cache and the plain folder listing against a real folder
 * holding regular files, a non-ASCII name, hidden entries, a subfolder, a working and a dangling
 * symbolic link, and a FIFO. LookupCache wraps a PosixFileSystem. Its find returns the name as
 * spelled on disk, or an empty string when nothing of the asked scope matches. noteCreated lets
 * the cache know names the program made itself, so that later finds return them. listFiles returns
 * the visible regular files sorted without regard to case, and fails with PathNotFound when the
 * path is missing or is a file.
 */
#include "folder_listing.h"
#include "lookup.h"
#include "posix_file_system.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// A folder with the kinds of entries a card or a home folder holds.
class MixedFolder : public ::testing::Test {
protected:
    // An ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        tree.write("DSC0001.JPG", "a");
        tree.write("dsc0002.jpg", "b");
        tree.write("写真.JPG", "c");
        tree.write(".hidden.jpg", "d");
        tree.makeFolder("Trip(1)");
        tree.makeFolder(".hiddenfolder");
        // link.jpg points at a real file, so lookup and listing treat it as one. dangling.jpg
        // points at a path that is never created.
        ASSERT_TRUE(QFile::link(tree.path("DSC0001.JPG"), tree.path("link.jpg")));
        ASSERT_TRUE(QFile::link(tree.path("nothing-here"), tree.path("dangling.jpg")));
        // mkfifo is run as an outside program; an exit code of 0 means the FIFO exists.
        ASSERT_EQ(QProcess::execute("mkfifo", {tree.path("fifo.jpg")}), 0);
    }
    TempTree tree;
    PosixFileSystem fs;
};

struct LookupCase {
    const char *name;
    LookupScope scope;
    const char *expected; // empty: nothing found
};

// a?.jpg is written only for this test, so that "A?.JPG" can find it by its literal question mark
// while "dsc000?.jpg" must not find dsc0001.jpg.
TEST_F(MixedFolder, LookupMatchesWithoutRegardToCaseAndLeavesOutHiddenAndSystemEntries)
{
    tree.write("a?.jpg", "a name with a question mark");
    const LookupCase cases[] = {
        {"dsc0001.jpg", LookupScope::FilesOnly, "DSC0001.JPG"},
        {"DSC0002.JPG", LookupScope::FilesOnly, "dsc0002.jpg"},
        {"写真.jpg", LookupScope::FilesOnly, "写真.JPG"},
        {"link.JPG", LookupScope::FilesOnly, "link.jpg"},
        {"trip(1)", LookupScope::FilesOnly, ""},
        {"trip(1)", LookupScope::FilesAndFolders, "Trip(1)"},
        {".hidden.jpg", LookupScope::FilesOnly, ""},
        {".hiddenfolder", LookupScope::FilesAndFolders, ""},
        {"dangling.jpg", LookupScope::FilesAndFolders, ""},
        {"fifo.jpg", LookupScope::FilesAndFolders, ""},
        // A name is a name: "?" and "*" are characters, not wildcards.
        {"dsc000?.jpg", LookupScope::FilesOnly, ""},
        {"*.JPG", LookupScope::FilesOnly, ""},
        {"trip*", LookupScope::FilesAndFolders, ""},
        {"A?.JPG", LookupScope::FilesOnly, "a?.jpg"},
        {"missing.jpg", LookupScope::FilesAndFolders, ""},
    };
    // A single cache serves every case, so later finds in the same folder may be answered from
    // what earlier ones stored.
    LookupCache cache(fs);
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cache.find(tree.path(), QString::fromUtf8(c.name), c.scope), QString::fromUtf8(c.expected));
    }
}

// Hidden files, folders, the dangling link and the FIFO are all left out, while the working link
// is kept.
TEST_F(MixedFolder, ListingShowsRegularVisibleFilesSortedWithoutRegardToCase)
{
    EXPECT_EQ(listFiles(fs, tree.path()), QStringList({"DSC0001.JPG", "dsc0002.jpg", "link.jpg", "写真.JPG"}));
}

TEST(Lookup, MissingFolderHoldsNothingAndCacheLearnsCreatedNames)
{
    TempTree tree;
    PosixFileSystem fs;
    LookupCache cache(fs);
    // A folder that does not exist yields an empty answer, not an error.
    EXPECT_EQ(cache.find(tree.path("nope"), "a.jpg", LookupScope::FilesOnly), QString());
    EXPECT_EQ(cache.find(tree.path(), "a.jpg", LookupScope::FilesOnly), QString());
    // A.JPG is never written to disk, so the finds below can only succeed through this note.
    cache.noteCreated(tree.path(), "A.JPG", EntryKind::File);
    EXPECT_EQ(cache.find(tree.path(), "a.jpg", LookupScope::FilesOnly), "A.JPG");
    // The same folder written with a final or a doubled separator is the same folder.
    EXPECT_EQ(cache.find(tree.folder(), "a.jpg", LookupScope::FilesOnly), "A.JPG");
    EXPECT_EQ(cache.find(tree.folder() + "/", "a.jpg", LookupScope::FilesOnly), "A.JPG");
    // wasNoted also matches without regard to case.
    EXPECT_TRUE(cache.wasNoted(tree.path(), "a.JPG"));
    EXPECT_EQ(cache.listedCount(tree.path()), 0);
}

TEST(FolderListing, MissingFolderFailsWithPathNotFound)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("file", "x");
    // A regular file given as a folder fails the same way as a missing path, and the error carries
    // the path exactly as given.
    for (const QString &folder : {tree.path("nope"), tree.path("file")}) {
        try {
            listFiles(fs, folder);
            ADD_FAILURE() << "listing " << folder.toStdString() << " did not fail";
        } catch (const ProgramError &e) {
            EXPECT_EQ(e.number(), err::PathNotFound);
            EXPECT_EQ(e.path(), folder);
        }
    }
}

} // namespace
