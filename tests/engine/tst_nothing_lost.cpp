// Case variants, a destination that is the source folder, and sources that
// change under the transfer: whatever the settings, every picture's bytes
// exist somewhere afterwards, and the report says what stayed on the card.

#include "faulty_file_system.h"
#include "pass_fixture.h"
#include "transfer.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

using namespace pakuro;
using Op = FaultyFileSystem::Op;

namespace {

// One row gives the sources, whether the destination is the card folder itself, and the check
// states. rename defaults to 0.
struct VariantCase {
    const char *title;
    QStringList sources;
    bool intoSourceFolder;
    CheckState overwrite;
    CheckState remove;
    CheckState upper;
    CheckState rename = 0;
};

class CaseVariants : public PassFixture, public ::testing::WithParamInterface<VariantCase> {
protected:
    // Returns the bytes of every file in the folder, for searching by content rather than by name.
    QList<QByteArray> contentsOf(const QString &folder)
    {
        QList<QByteArray> contents;
        for (const QString &name : tree.entries(folder))
            contents << tree.read(folder + "/" + name);
        return contents;
    }
};

TEST_P(CaseVariants, EveryPictureSurvivesAndTheReportTellsTheTruth)
{
    const VariantCase &c = GetParam();
    addSources(c.sources);
    settings.overwriteFiles = c.overwrite;
    settings.deleteAfterTransfer = c.remove;
    settings.upperCaseNames = c.upper;
    settings.autoRename = c.rename;
    if (c.intoSourceFolder)
        settings.destinationFolder = tree.folder("card");
    const TransferReport result = runTransfer(settings, entries, sink, realFs);
    ASSERT_FALSE(result.failure) << result.failure->message().toStdString();

    const QList<QByteArray> everywhere = contentsOf("card") + contentsOf("disk");
    for (const QString &name : c.sources)
        EXPECT_TRUE(everywhere.contains(contentOf(name))) << name.toStdString() << " was lost";
    for (const QString &name : tree.entries("disk"))
        EXPECT_FALSE(name.startsWith('.')) << "temporary file left: " << name.toStdString();

    // Every source still on the card is counted as left there, and no other.
    const int onCard = c.intoSourceFolder ? int(std::count_if(c.sources.begin(), c.sources.end(),
                                                              [&](const QString &n) {
                                                                  return tree.exists("card/" + n) &&
                                                                         tree.read("card/" + n) == contentOf(n);
                                                              }))
                                          : int(tree.entries("card").size());
    // sourcesLeft counts only when deletion is on (remove == 1) and is 0 otherwise. hasExceptions
    // is true with deletion when anything stayed on the card. Without deletion, it is true when
    // fewer copies than sources were made.
    EXPECT_EQ(result.sourcesLeft(), c.remove == 1 ? onCard : 0);
    EXPECT_EQ(result.hasExceptions(), c.remove == 1 ? onCard > 0 : result.copiedCount() < int(c.sources.size()));
}

// The two names differ only in case, so both map to one lower-cased target.
const QStringList kVariants = {"A.JPG", "a.jpg"};
const QStringList kVariantsAndOther = {"A.JPG", "a.jpg", "b.jpg"};
const VariantCase kVariantCases[] = {
    {"OverwriteDelete", kVariants, false, 1, 1, 0},
    {"OverwriteDeleteUpper", kVariants, false, 1, 1, 1},
    {"Overwrite", kVariants, false, 1, 0, 0},
    {"SkipDelete", kVariants, false, 0, 1, 0},
    {"RenameDelete", kVariants, false, 0, 1, 0, 1},
    {"SameFolderOverwrite", kVariantsAndOther, true, 1, 0, 0},
    {"SameFolderOverwriteDelete", kVariantsAndOther, true, 1, 1, 0},
    {"SameFolderOverwriteUpper", kVariantsAndOther, true, 1, 0, 1},
    {"SameFolderOverwriteDeleteUpper", kVariantsAndOther, true, 1, 1, 1},
    {"SameFolderRenameDelete", kVariantsAndOther, true, 0, 1, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Settings, CaseVariants, ::testing::ValuesIn(kVariantCases),
                         [](const auto &info) { return std::string(info.param.title); });

// A.JPG is copied first as a.jpg. The second entry, a.jpg, aims at that same name, but even with
// overwrite on it is reported AlreadyWritten. Its source stays on the card.
TEST_F(PassFixture, ALaterEntryNeverReplacesWhatThisTransferWrote)
{
    addSources({"A.JPG", "a.jpg"});
    settings.overwriteFiles = 1;
    settings.deleteAfterTransfer = 1;
    runPass();
    EXPECT_EQ(tree.read("disk/a.jpg"), contentOf("A.JPG"));
    EXPECT_EQ(tree.entries("card"), QStringList({"a.jpg"}));
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::AlreadyWritten);
}

// Both A.JPG and a.jpg exist on the disk. The source a.jpg replaces the file of exactly its name,
// and A.JPG keeps its old bytes.
TEST_F(PassFixture, AnExactNameIsTheTargetBeforeAnyCaseVariant)
{
    tree.write("disk/A.JPG", "old upper");
    tree.write("disk/a.jpg", "old lower");
    addSources({"a.jpg"});
    settings.overwriteFiles = 1;
    runPass();
    EXPECT_EQ(tree.read("disk/a.jpg"), contentOf("a.jpg"));
    EXPECT_EQ(tree.read("disk/A.JPG"), "old upper");
}

struct SourceChange {
    const char *title;
    std::function<void(TempTree &, const QString &)> apply;
};

class ChangedSource : public PassFixture, public ::testing::WithParamInterface<SourceChange> {};

TEST_P(ChangedSource, IsKeptAndReported)
{
    addSources({"A.JPG", "B.JPG"});
    settings.deleteAfterTransfer = 1;
    FaultyFileSystem faulty(realFs);
    // Between the copy and the deletion: the check is the last step before it.
    faulty.before = [&](Op op, const QString &path) {
        if (op == Op::Verify && path.endsWith("a.jpg"))
            GetParam().apply(tree, "card/A.JPG");
    };
    runPass(faulty);
    EXPECT_TRUE(tree.exists("card/A.JPG")) << "a changed source was deleted";
    EXPECT_NE(tree.read("card/A.JPG"), contentOf("A.JPG"));
    EXPECT_EQ(tree.read("disk/a.jpg"), contentOf("A.JPG"));
    EXPECT_FALSE(tree.exists("card/B.JPG"));
    EXPECT_EQ(report.entries[0].outcome, EntryOutcome::KeptChanged);
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::Deleted);
    EXPECT_EQ(report.sourcesLeft(), 1);
}

const SourceChange kSourceChanges[] = {
    {"Appended", [](TempTree &t, const QString &p) { t.write(p, t.read(p) + QByteArray(3 << 20, 'x')); }},
    {"ReplacedByANewVersion",
     [](TempTree &t, const QString &p) {
         t.write("card/.new", "a new version");
         ASSERT_EQ(
             std::rename(QFile::encodeName(t.path("card/.new")).constData(), QFile::encodeName(t.path(p)).constData()),
             0);
     }},
};
INSTANTIATE_TEST_SUITE_P(Changes, ChangedSource, ::testing::ValuesIn(kSourceChanges),
                         [](const auto &info) { return std::string(info.param.title); });

TEST_F(PassFixture, ASourceThatIsNoRegularFileIsReportedAndTheRestGoesOn)
{
    addSources({"A.JPG", "C.JPG"});
    // B.JPG is a FIFO, not a regular file. Inserting it after the first entry makes it the second
    // of three, so A and C are on either side.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("card/B.JPG")).constData(), 0644), 0);
    entries.insert(entries.begin() + 1, {"B.JPG", true});
    settings.deleteAfterTransfer = 1;
    runPass();
    EXPECT_EQ(report.entries[1].outcome, EntryOutcome::NotRegularFile);
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg", "c.jpg"}));
    // Only the FIFO stays on the card, because A and C were copied and their sources deleted.
    EXPECT_EQ(tree.entries("card"), QStringList({"B.JPG"}));
}

} // namespace
