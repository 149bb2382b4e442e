// A whole camera card in one transfer: every camera folder into one
// destination folder, names met twice on the card through the usual rules,
// and an account of every file that stays on the card.

#include "card_fixture.h"
#include "card_layout.h"
#include "pass_fixture.h"
#include "transfer.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

using Files = QMap<QString, QByteArray>;

// Every file below folder, by its path below it, with its content.
Files filesBelow(const QString &folder)
{
    // QDir::Hidden adds hidden files to the listing; a file that cannot be opened fails the check
    // but is still listed, with empty content.
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// For comparing: "path=content", one per file, in path order.
std::string described(const Files &files)
{
    // QMap iterates in key order, so equal file sets give equal strings and a mismatch shows as
    // readable text.
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        lines << it.key() + "=" + QString::fromUtf8(it.value());
    return lines.join(" | ").toStdString();
}

Files cardWithout(const QStringList &gone)
{
    // The seven files on the card, which the rows expect writeCameraCard to lay out; rows that
    // move files remove their paths from this list.
    Files card{{"DCIM/100CANON/IMG_0001.JPG", "first one"},
               {"DCIM/100CANON/IMG_0002.JPG", "second"},
               {"DCIM/101CANON/IMG_0001.JPG", "numbering started again"},
               {"DCIM/101CANON/IMG_0003.CR2", "raw"},
               {"DCIM/CANONMSC/M0100.CTG", "camera's catalogue"},
               {"MISC/AUTPRINT.MRK", "print order"},
               {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "clip"}};
    for (const QString &name : gone)
        card.remove(name);
    return card;
}

struct Mode {
    CheckState deleteAfter, overwrite, rename;
    // When false, every .CR2 entry is left unselected.
    bool rawSelected;
};

struct Row {
    const char *name;
    const char *given; // the source folder, below the temporary tree
    Mode mode;
    Files disk; // afterwards; img_0002.jpg "old" was there before
    Files card; // afterwards
    StayingFiles staying;
};

// The four entries every move row copies. The last row removes the CR2 as well, since there raw
// files are selected.
const QStringList kMoved = {"DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.JPG", "DCIM/101CANON/IMG_0001.JPG",
                            "PRIVATE/M4ROOT/CLIP/C0001.MP4"};

// Skip: both IMG_0001 map to img_0001.jpg, so the first one listed keeps the name, and
// img_0002.jpg keeps "old". Overwrite replaces "old" with "second" but not the copy this same
// transfer made. In the "move, skip" row, 100CANON/IMG_0001 and the clip are the only sources
// removed from the card. In the last row only card/DCIM is given, yet the clip is still expected
// to be moved as 003.mp4.
const Row kRows[] = {
    {"skip: the later IMG_0001 and the name already there are left",
     "card",
     {0, 0, 0, true},
     {{"img_0001.jpg", "first one"}, {"img_0002.jpg", "old"}, {"img_0003.cr2", "raw"}, {"c0001.mp4", "clip"}},
     cardWithout({}),
     {}},
    {"overwrite: the old file is replaced, the copy of this transfer is not",
     "card",
     {0, 1, 0, true},
     {{"img_0001.jpg", "first one"}, {"img_0002.jpg", "second"}, {"img_0003.cr2", "raw"}, {"c0001.mp4", "clip"}},
     cardWithout({}),
     {}},
    // A number is taken again by a name of another ending, as always.
    {"rename: each file its own number, in list order",
     "card",
     {0, 0, 1, true},
     {{"001.jpg", "first one"},
      {"002.jpg", "second"},
      {"003.jpg", "numbering started again"},
      {"003.cr2", "raw"},
      {"003.mp4", "clip"},
      {"img_0002.jpg", "old"}},
     cardWithout({}),
     {}},
    {"move, skip: what was skipped, not selected or outside stays",
     "card",
     {1, 0, 0, false},
     {{"img_0001.jpg", "first one"}, {"img_0002.jpg", "old"}, {"c0001.mp4", "clip"}},
     cardWithout({"DCIM/100CANON/IMG_0001.JPG", "PRIVATE/M4ROOT/CLIP/C0001.MP4"}),
     {1, 2, 0, kCardFilesOutside}},
    {"move, overwrite: the later IMG_0001 stays on the card",
     "card",
     {1, 1, 0, false},
     {{"img_0001.jpg", "first one"}, {"img_0002.jpg", "second"}, {"c0001.mp4", "clip"}},
     cardWithout({"DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.JPG", "PRIVATE/M4ROOT/CLIP/C0001.MP4"}),
     {1, 1, 0, kCardFilesOutside}},
    {"move, rename, the DCIM folder given: every camera folder emptied",
     "card/DCIM",
     {1, 0, 1, true},
     {{"001.jpg", "first one"},
      {"002.jpg", "second"},
      {"003.jpg", "numbering started again"},
      {"003.cr2", "raw"},
      {"003.mp4", "clip"},
      {"img_0002.jpg", "old"}},
     cardWithout(kMoved + QStringList{"DCIM/101CANON/IMG_0003.CR2"}),
     {0, 0, 0, kCardFilesOutside}},
};

class NoProgress : public ProgressSink {
public:
    void showBar() override {}
    void setValue(float) override {}
    void hideBar() override {}
};

} // namespace

TEST(CardTransfer, EveryCameraFolderIntoOneFolder)
{
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        writeCameraCard(tree);
        // An older file of the name IMG_0002.JPG takes when lower-cased; each row decides its
        // fate.
        tree.write("disk/img_0002.jpg", "old");
        PosixFileSystem fs;
        TransferSettings settings;
        settings.sourceFolder = tree.path(row.given);
        settings.destinationFolder = tree.path("disk");
        settings.deleteAfterTransfer = row.mode.deleteAfter;
        settings.overwriteFiles = row.mode.overwrite;
        settings.autoRename = row.mode.rename;
        SourceList entries;
        for (const QString &name : listSourceFiles(fs, settings.sourceFolder))
            entries.push_back({name, row.mode.rawSelected || !name.endsWith(".CR2")});
        // The count must match cardEntries, because the loop below compares the two lists place by
        // place.
        ASSERT_EQ(entries.size(), size_t(cardEntries().size()));

        NoProgress progress;
        const TransferReport report = runTransfer(settings, entries, progress, fs);
        // The message is built only when the assertion fails, so failure is dereferenced only when
        // it is set.
        ASSERT_FALSE(report.failure) << report.failure->path().toStdString();
        EXPECT_EQ(described(filesBelow(tree.path("disk"))), described(row.disk));
        EXPECT_EQ(described(filesBelow(tree.path("card"))), described(row.card));
        const StayingFiles staying = report.staying();
        EXPECT_EQ(staying.unselected, row.staying.unselected);
        EXPECT_EQ(staying.notCopied, row.staying.notCopied);
        EXPECT_EQ(staying.kept, row.staying.kept);
        EXPECT_EQ(staying.outside, row.staying.outside);
        // Only the move rows expect the source to be treated as a card.
        EXPECT_EQ(report.sourceIsCard(), row.mode.deleteAfter == 1);
        // Each entry is reported by its place on the card.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(report.entries[i].name, cardEntries()[qsizetype(i)]);
    }
}

// Entry names with folders come from the card's layout only: one that
// would leave the card, or name a folder of it that is not read, ends the
// transfer before anything is made.
TEST(CardTransfer, AnEntryOutsideTheCardIsRefusedBeforeAnythingIsMade)
{
    // Two names climb out with "..", one is absolute, and two name card folders (MISC, CANONMSC)
    // that the transfer does not read.
    const char *outside[] = {"DCIM/../MISC/AUTPRINT.MRK", "../card/DCIM/100CANON/IMG_0001.JPG", "MISC/AUTPRINT.MRK",
                             "DCIM/CANONMSC/M0100.CTG", "/etc/hostname"};
    for (const char *name : outside) {
        SCOPED_TRACE(name);
        TempTree tree;
        writeCameraCard(tree);
        tree.makeFolder("disk");
        PosixFileSystem fs;
        // Each bad name is tried with the card root as source and again with card/MISC, where
        // "MISC/AUTPRINT.MRK" would leave the given folder.
        for (const char *source : {"card", "card/MISC"}) {
            TransferSettings settings;
            settings.sourceFolder = tree.path(source);
            settings.destinationFolder = tree.path("disk");
            settings.autoCreateFolder = 1;
            settings.deleteAfterTransfer = 1;
            // A valid entry comes first, so the refusal must happen before even that one is
            // copied.
            const SourceList entries = {{"DCIM/100CANON/IMG_0002.JPG", true}, {QString::fromUtf8(name), true}};
            NoProgress progress;
            const TransferReport report = runTransfer(settings, entries, progress, fs);
            ASSERT_TRUE(report.failure);
            EXPECT_EQ(report.failure->number(), err::PathFileAccess);
            EXPECT_EQ(report.failure->detail(), Detail::EntryPointsOutside);
            // The disk must stay empty and the card whole, even though folder creation and
            // deletion are both on.
            EXPECT_EQ(tree.entries("disk"), QStringList());
            EXPECT_EQ(described(filesBelow(tree.path("card"))), described(cardWithout({})));
        }
    }
}
