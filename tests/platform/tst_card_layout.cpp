// A camera card read as one source: which folders count, what is listed,
// and that no entry name reaches outside the card.

#include "card_fixture.h"
#include "card_layout.h"
#include "folder_listing.h"
#include "posix_file_system.h"
#include "program_error.h"

#include <gtest/gtest.h>

using namespace pakuro;

// The accepted names all start with three ASCII digits from 100 up, followed by exactly five
// letters, digits or underscores, in either case. Each rejected name breaks that form in some way:
// a prefix below 100 or of four digits, four or six trailing characters, a letter among the
// digits, a slash or dot, an empty name, or full-width digits.
TEST(CardLayout, CameraFolderNames)
{
    for (const char *name : {"100CANON", "999_PANA", "101msdcf", "100NIKON", "123ABCDE", "100_FUJI"})
        EXPECT_TRUE(isCameraFolderName(QString::fromUtf8(name))) << name;
    for (const char *name : {"CANONMSC", "099CANON", "1000CANON", "100CANO", "100CANON1", "10XCANON", "..", "100CA/ON",
                             "100CAN.N", "", "MISC", "Camera", "１００CANON"})
        EXPECT_FALSE(isCameraFolderName(QString::fromUtf8(name))) << name;
}

// writeCameraCard, cardEntries and kCardFilesOutside come from the card fixture. The listing must
// come out the same whether the card is named by its root or by its DCIM folder, and with or
// without a final separator.
TEST(CardLayout, ACardIsListedWholeFromItsRootOrItsDcimFolder)
{
    TempTree tree;
    writeCameraCard(tree);
    // Each of these four files sits where a card listing does not look: hidden, one level below a
    // camera folder, loose in DCIM, or beside DCIM.
    tree.write("card/DCIM/100CANON/.IMG_0009.JPG", "hidden");
    tree.write("card/DCIM/100CANON/sub/IMG_0010.JPG", "below a camera folder");
    tree.write("card/DCIM/LOOSE.JPG", "directly in DCIM");
    tree.write("card/ROOT.JPG", "beside DCIM");
    PosixFileSystem fs;

    EXPECT_EQ(cardRootOf(fs, tree.path("card")), tree.path("card"));
    EXPECT_EQ(cardRootOf(fs, tree.folder("card/DCIM")), tree.path("card"));
    // A folder that is neither the card root nor its DCIM folder yields no root, rather than the
    // root above it.
    EXPECT_EQ(cardRootOf(fs, tree.path("card/MISC")), std::nullopt);
    for (const QString &given : {tree.path("card"), tree.folder("card"), tree.path("card/DCIM")})
        EXPECT_EQ(listSourceFiles(fs, given), cardEntries()) << given.toStdString();
    // Four files were added above, but the count grows by only three, so one of them is left out
    // of this count as well as out of the listing.
    EXPECT_EQ(countFilesOutsideCardFolders(fs, tree.path("card")), kCardFilesOutside + 3);
}

// Folder names match in any case, since dcim/100canon is read. The expected list is sorted without
// regard to case: dcim, MP_ROOT, Private.
TEST(CardLayout, EveryVideoFolderAndAnyCaseIsRead)
{
    TempTree tree;
    tree.write("card/dcim/100canon/img_0001.jpg", "x");
    tree.write("card/Private/AVCHD/BDMV/STREAM/00000.MTS", "x");
    tree.write("card/MP_ROOT/100ANV01/MAH00001.MP4", "x");
    // The THM and THMBNL thumbnails are not listed; they are the two files counted at the end as
    // lying outside card folders.
    tree.write("card/MP_ROOT/THM/MAH00001.THM", "a thumbnail");
    tree.write("card/PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", "a thumbnail");
    PosixFileSystem fs;
    EXPECT_EQ(listSourceFiles(fs, tree.path("card")),
              QStringList({"dcim/100canon/img_0001.jpg", "MP_ROOT/100ANV01/MAH00001.MP4",
                           "Private/AVCHD/BDMV/STREAM/00000.MTS"}));
    EXPECT_EQ(countFilesOutsideCardFolders(fs, tree.path("card")), 2);
}

// Without a DCIM folder, listSourceFiles falls back to the plain listFiles result. That result
// holds only regular files directly in the folder, so 100CANON is not entered, and a.jpg sorts
// before B.JPG.
TEST(CardLayout, AFolderThatIsNoCardIsListedAsBefore)
{
    TempTree tree;
    tree.write("photos/B.JPG", "b");
    tree.write("photos/a.jpg", "a");
    tree.write("photos/100CANON/IMG_0001.JPG", "a camera folder, but no card");
    PosixFileSystem fs;
    EXPECT_EQ(cardRootOf(fs, tree.path("photos")), std::nullopt);
    EXPECT_EQ(listSourceFiles(fs, tree.path("photos")), listFiles(fs, tree.path("photos")));
    EXPECT_EQ(listSourceFiles(fs, tree.path("photos")), QStringList({"a.jpg", "B.JPG"}));
}

// Naming a DCIM folder that does not exist fails with PathNotFound, even though the card holds
// other media.
TEST(CardLayout, AMissingDcimFolderIsAMissingFolder)
{
    TempTree tree;
    tree.write("card/MP_ROOT/100ANV01/MAH00001.MP4", "x");
    PosixFileSystem fs;
    try {
        listSourceFiles(fs, tree.path("card/DCIM"));
        FAIL() << "a DCIM folder that is not there was listed";
    } catch (const ProgramError &error) {
        EXPECT_EQ(error.number(), err::PathNotFound);
    }
}

// sourcePathOf works on the strings alone, with no file system. Under a card root or its DCIM
// folder (any case, any final separator), an entry resolves against the card root, so DCIM is
// never doubled. Parent steps, absolute or empty entries, and files outside a camera or video
// folder are refused.
TEST(CardLayout, EntriesNeverReachOutsideTheCard)
{
    struct Row {
        const char *folder;
        const char *entry;
        const char *path; // empty: refused
    };
    const Row rows[] = {
        {"/media/card", "DCIM/100CANON/IMG_0001.JPG", "/media/card/DCIM/100CANON/IMG_0001.JPG"},
        {"/media/card/", "DCIM/100CANON/IMG_0001.JPG", "/media/card/DCIM/100CANON/IMG_0001.JPG"},
        {"/media/card/DCIM/", "DCIM/100CANON/IMG_0001.JPG", "/media/card/DCIM/100CANON/IMG_0001.JPG"},
        {"/media/card/dcim", "PRIVATE/M4ROOT/CLIP/C0001.MP4", "/media/card/PRIVATE/M4ROOT/CLIP/C0001.MP4"},
        {"/DCIM", "DCIM/100CANON/A.JPG", "/DCIM/100CANON/A.JPG"},
        {"/media/photos", "A.JPG", "/media/photos/A.JPG"},
        {"/media/photos/", "写真 1.JPG", "/media/photos/写真 1.JPG"},
        {"/media/card", "../etc/passwd", ""},
        {"/media/card", "DCIM/../../etc/passwd", ""},
        {"/media/card", "DCIM/100CANON/../../../x", ""},
        {"/media/card", "DCIM/100CANON/..", ""},
        {"/media/card", "DCIM/CANONMSC/M0100.CTG", ""},
        {"/media/card", "MISC/AUTPRINT.MRK", ""},
        {"/media/card", "DCIM/100CANON/sub/A.JPG", ""},
        {"/media/card", "DCIM/A.JPG", ""},
        {"/media/card", "/etc/passwd", ""},
        {"/media/card", "..", ""},
        {"/media/card", "", ""},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(sourcePathOf(QString::fromUtf8(row.folder), QString::fromUtf8(row.entry)),
                  QString::fromUtf8(row.path))
            << row.folder << " + " << row.entry;
    }
}

// A leading DCIM folder, in any case, is dropped from the shown name; other paths and bare names
// pass through unchanged.
TEST(CardLayout, ShownNames)
{
    EXPECT_EQ(shownEntryName("DCIM/100CANON/IMG_0001.JPG"), "100CANON/IMG_0001.JPG");
    EXPECT_EQ(shownEntryName("dcim/100canon/img_0001.jpg"), "100canon/img_0001.jpg");
    EXPECT_EQ(shownEntryName("PRIVATE/M4ROOT/CLIP/C0001.MP4"), "PRIVATE/M4ROOT/CLIP/C0001.MP4");
    EXPECT_EQ(shownEntryName("IMG_0001.JPG"), "IMG_0001.JPG");
}
