/*
 * Checks the settings and naming helpers against fixed tables: which values of each check-box flag
 * count as on, that folder paths end in exactly one separator, how a name pattern splits into a
 * lower-cased prefix and a digit width, how numbers are zero-padded, which trailing characters
 * form a name's tail, and that a case change alters only the file name part of a path.
 */
#include "naming.h"
#include "native_name.h"
#include "transfer_settings.h"

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

TEST(TransferSettings, EachFlagCountsAsOnByItsOwnRule)
{
    struct Row {
        CheckState state;
        bool countsOnWhenNotZero; // numbered folder, renaming
        bool countsOnWhenOne;     // pattern box, overwrite, delete, upper case, preview
    };
    // State 2 splits the two groups: with it, createsNumberedFolder and renamesFiles are true
    // while overwritesFiles, deletesSources and the others are false; states 0 and 1 agree in both
    // groups.
    for (const Row row : {Row{0, false, false}, Row{1, true, true}, Row{2, true, false}}) {
        TransferSettings s;
        // Every flag takes the same state so that one row checks all predicates at once.
        s.autoCreateFolder = s.autoRename = s.overwriteFiles = s.deleteAfterTransfer = s.upperCaseNames = s.preview =
            row.state;
        SCOPED_TRACE(row.state);
        EXPECT_EQ(s.createsNumberedFolder(), row.countsOnWhenNotZero);
        EXPECT_EQ(s.renamesFiles(), row.countsOnWhenNotZero);
        EXPECT_EQ(s.showsPatternBox(), row.countsOnWhenOne);
        EXPECT_EQ(s.overwritesFiles(), row.countsOnWhenOne);
        EXPECT_EQ(s.deletesSources(), row.countsOnWhenOne);
        EXPECT_EQ(s.writesUpperCase(), row.countsOnWhenOne);
        EXPECT_EQ(s.showsPreview(), row.countsOnWhenOne);
        // clearsPreview follows neither group: only state 0 turns it on.
        EXPECT_EQ(s.clearsPreview(), row.state == 0);
    }
    EXPECT_EQ(TransferSettings().namePattern, "###");
}

TEST(TransferSettings, NormaliseFoldersAppendsTheSeparatorOnce)
{
    // An empty folder becomes "/", and a trailing newline is kept as part of the name, with the
    // separator put after it.
    const std::pair<QString, QString> cases[] = {
        {"", "/"}, {"/", "/"}, {"/media/card", "/media/card/"}, {"/media/card/", "/media/card/"}, {"写真\n", "写真\n/"},
    };
    for (const auto &[before, after] : cases) {
        TransferSettings s;
        s.sourceFolder = before;
        s.destinationFolder = before;
        normaliseFolders(s);
        EXPECT_EQ(s.sourceFolder, after);
        EXPECT_EQ(s.destinationFolder, after);
    }
}

TEST(Naming, PatternsNumbersTailsAndCase)
{
    struct PatternRow {
        QString pattern;
        QString prefix;
        int width;
    };
    // A pattern without '#' still gets width 1, twelve '#' give width 10, and "img##x" gives
    // prefix "img" with width 3.
    for (const PatternRow &row :
         {PatternRow{"###", "", 3}, PatternRow{"Trip##", "trip", 2}, PatternRow{"Photo", "photo", 1},
          PatternRow{"", "", 1}, PatternRow{QString(12, '#'), "", 10}, PatternRow{"img##x", "img", 3},
          PatternRow{"写真#", "写真", 1}}) {
        const NamePattern parsed = parseNamePattern(row.pattern);
        EXPECT_EQ(parsed.prefix, row.prefix) << row.pattern.toStdString();
        EXPECT_EQ(parsed.width, row.width) << row.pattern.toStdString();
    }
    EXPECT_EQ(numberText(7, 3), "007");
    // A number wider than the width is kept whole, never cut: 1234 at width 3 stays "1234".
    EXPECT_EQ(numberText(1234, 3), "1234");
    EXPECT_EQ(numberText(1, 10), "0000000001");
    // The tail is the last four characters, dot or not; a shorter name is its own tail.
    EXPECT_EQ(nameTail("DSC00001.JPG"), ".JPG");
    EXPECT_EQ(nameTail("PHOTO.JPEG"), "JPEG");
    EXPECT_EQ(nameTail("README"), "ADME");
    EXPECT_EQ(nameTail("A"), "A");
    // Characters, not UTF-16 units: a character outside the basic plane is one.
    EXPECT_EQ(nameTail(QString::fromUtf8("😀abc")), QString::fromUtf8("😀abc"));
    EXPECT_EQ(nameTail(QString::fromUtf8("x😀abc")), QString::fromUtf8("😀abc"));
    EXPECT_EQ(nameTail(QString::fromUtf8("ab😀😀😀")), QString::fromUtf8("b😀😀😀"));
    EXPECT_EQ(caseOf("/Media/Card/DSC00001.JPG", false), "/Media/Card/dsc00001.jpg");
    EXPECT_EQ(caseOf("/Media/Card/dsc00001.jpg", true), "/Media/Card/DSC00001.JPG");
    // Bytes that are not text are never changed, nor a byte that may be the
    // second half of their character ("スト" in Shift_JIS holds an "X").
    EXPECT_EQ(encodeName(caseOf(decodeName("/card/\x83\x58\x83\x67.JPG"), false)), "/card/\x83\x58\x83\x67.jpg");
    EXPECT_EQ(encodeName(caseOf(decodeName("/card/\xff"
                                           "ABC.jpg"),
                                true)),
              "/card/\xff"
              "ABC.JPG");
}

} // namespace
