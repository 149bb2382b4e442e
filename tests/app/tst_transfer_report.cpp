// What pakuro-transfer says about every file: the --verbose lines, the
// summary, the JSON log and the exit status, for transfers that leave
// something behind.

#include "temp_tree.h"
#include "transfer_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One command-line run. Each source file holds its own name as content, so A.JPG is 5 bytes, which
// is why every summary below says "1 copied (5 bytes)".
struct ReportCase {
    const char *title;
    QStringList options;
    QStringList sources; // in card/, each holding its own name
    QStringList inDisk;  // in disk/ beforehand: "name" a file, "name/" a folder
    // In the rows below, 3 goes with --delete runs that leave a source on the card, and 0 with the
    // rest.
    int exitCode;
    QStringList verbose;     // expected --verbose lines but the summary, in order
    // Each entry appears once, with its final outcome: a file copied and then deleted is logged
    // only as "deleted".
    QStringList logOutcomes; // "source outcome" per entry, in the order each became final
    // Matched as a prefix, because the line goes on with the time taken after "in ".
    const char *summary;
};

class TransferReportLines : public ::testing::TestWithParam<ReportCase> {};

TEST_P(TransferReportLines, SayWhatBecameOfEveryFile)
{
    const ReportCase &c = GetParam();
    TempTree tree;
    tree.makeFolder("card");
    tree.makeFolder("disk");
    for (const QString &name : c.sources)
        tree.write("card/" + name, name.toUtf8());
    for (const QString &entry : c.inDisk)
        entry.endsWith('/') ? tree.makeFolder("disk/" + entry) : tree.write("disk/" + entry, "old");

    const QString log = tree.path("log.jsonl");
    // A line from an earlier run; the check below expects the run to add to the log and keep this
    // line first.
    tree.write("log.jsonl", "{\"kept\":\"from an earlier run\"}\n");
    const CommandResult run =
        transfer(c.options + QStringList{"--verbose", "--log", log, tree.path("card"), tree.path("disk")});
    ASSERT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();

    QStringList verbose = run.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(verbose.isEmpty());
    // The summary is the last non-empty line of output; every line before it is a --verbose line.
    const QString summary = verbose.takeLast();
    const QString disk = tree.path("disk") + "/";
    // The absolute disk path is replaced by "disk/", so "/tmp/…/disk/b.jpg" compares equal to the
    // row's "disk/b.jpg".
    EXPECT_EQ(verbose.join('\n').replace(disk, "disk/").toStdString(), c.verbose.join('\n').toStdString());
    EXPECT_TRUE(summary.startsWith(QString::fromUtf8(c.summary))) << summary.toStdString();

    // The log is appended to, one object per entry.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> objects = file.readAll().split('\n');
    // Splitting at '\n' leaves an empty piece after the last newline; removing empty pieces drops
    // it.
    objects.removeAll(QByteArray());
    ASSERT_EQ(objects.takeFirst(), "{\"kept\":\"from an earlier run\"}");
    QStringList outcomes;
    for (const QByteArray &line : objects) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        ASSERT_FALSE(object.isEmpty()) << line.toStdString();
        // Only the source's file name is kept, so rows can name sources without the temporary
        // path.
        outcomes << object["source"].toString().section('/', -1) + " " + object["outcome"].toString();
        // An entry has a target exactly when its outcome names a copy: "copied" and "deleted" keep
        // their copy's path, while skipped or already-written entries have a null target.
        EXPECT_EQ(object["target"].isNull(),
                  !object["outcome"].toString().contains(QRegularExpression("copied|deleted")));
        if (!object["target"].isNull()) {
            EXPECT_TRUE(object["target"].toString().startsWith(disk)) << line.toStdString();
        }
    }
    EXPECT_EQ(outcomes, c.logOutcomes);
}

const ReportCase kReportCases[] = {
    {"SkipWithNamesTakenKeepsTheSources",
     {"--delete"},
     {"A.JPG", "B.JPG"},
     {"a.jpg"},
     3,
     {"A.JPG: skipped, a file of that name is already there", "B.JPG: copied to disk/b.jpg",
      "B.JPG: deleted, its copy disk/b.jpg is checked"},
     {"A.JPG skipped", "B.JPG deleted"},
     "1 copied (5 bytes), 1 skipped, 1 deleted in "},
    {"AFolderInTheWay",
     {},
     {"A.JPG", "B.JPG"},
     {"b.jpg/"},
     0,
     {"B.JPG: skipped, a folder of that name is in the way", "A.JPG: copied to disk/a.jpg"},
     {"B.JPG folder-in-the-way", "A.JPG copied"},
     "1 copied (5 bytes), 1 skipped in "},
    {"ADuplicateTargetFromCaseVariants",
     {"--overwrite", "--delete"},
     {"A.JPG", "a.jpg"},
     {},
     3,
     {"a.jpg: not copied, another file of this transfer takes that name", "A.JPG: copied to disk/a.jpg",
      "A.JPG: deleted, its copy disk/a.jpg is checked"},
     {"a.jpg already-written", "A.JPG deleted"},
     "1 copied (5 bytes), 1 skipped, 1 deleted in "},
    {"EverythingMoved",
     {"--delete"},
     {"A.JPG"},
     {},
     0,
     {"A.JPG: copied to disk/a.jpg", "A.JPG: deleted, its copy disk/a.jpg is checked"},
     {"A.JPG deleted"},
     "1 copied (5 bytes), 1 deleted in "},
};
// Each row's title becomes the test name, so titles must hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Transfers, TransferReportLines, ::testing::ValuesIn(kReportCases),
                         [](const auto &info) { return std::string(info.param.title); });

TEST(TransferReportLines, AFailedTransferStillLogsWhatItDid)
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    const QString log = tree.path("log.jsonl");
    // The destination "no-disk" does not exist; the run must end with 1 and still log the source.
    const CommandResult run = transfer({"--log", log, tree.path("card"), tree.path("no-disk")});
    EXPECT_EQ(run.exitCode, 1);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first line is read: this log was not filled beforehand, so that line is the entry
    // for A.JPG.
    const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
    EXPECT_EQ(entry["outcome"].toString(), "not-reached");
    EXPECT_TRUE(tree.exists("card/A.JPG"));
}

// A log that cannot be opened stops the run before anything is copied,
// without waiting for a reader; one that cannot be written is an error.
TEST(TransferReportLines, ALogThatCannotBeKeptIsNeverFoundOutTooLate)
{
    struct Row {
        const char *title;
        QString log;
        int exitCode;
        bool copied;
    };
    TempTree tree;
    tree.makeFolder("a-folder");
    // A blocking open of a FIFO for writing waits for a reader; the row expects exit status 2
    // instead of a hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("fifo")).constData(), 0600), 0);
    // The first three logs cannot be opened, so the run must stop with 2 and copy nothing.
    // /dev/full opens but every write to it fails, so the copy goes ahead and the run ends with 1.
    const Row rows[] = {
        {"a folder", tree.path("a-folder"), 2, false},
        {"in a missing folder", tree.path("missing/log.jsonl"), 2, false},
        {"a FIFO nobody reads", tree.path("fifo"), 2, false},
        {"a full device", "/dev/full", 1, true},
    };
    // Each row puts A.JPG back and empties the disk, so no row depends on what an earlier one
    // left.
    for (const Row &row : rows) {
        tree.write("card/A.JPG", "a");
        QDir(tree.path("disk")).removeRecursively();
        tree.makeFolder("disk");
        const CommandResult run = transfer({"--delete", "--log", row.log, tree.path("card"), tree.path("disk")});
        EXPECT_EQ(run.exitCode, row.exitCode) << row.title << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("log")) << row.title << ": " << run.errors.toStdString();
        // Because of --delete, a copied file must also be gone from the card, and an uncopied one
        // must still be there.
        EXPECT_EQ(tree.exists("disk/a.jpg"), row.copied) << row.title;
        EXPECT_EQ(tree.exists("card/A.JPG"), !row.copied) << row.title;
    }
}

} // namespace
