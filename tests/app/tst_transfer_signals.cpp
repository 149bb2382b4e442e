// pakuro-transfer asked to end by a signal in the middle of a move: it
// settles what is in flight, logs every source it deleted, leaves no
// temporary file and exits 128 + the signal's number.

#include "photo_set.h"
#include "temp_tree.h"
#include "transfer_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

// Several batches of copies (a batch holds up to 64 MiB): the signal lands
// while later ones are still to come.
constexpr int kPhotos = 400;
// Limit on both waits: for the first copies to appear, and for the process to exit after the
// signal.
constexpr int kEndMs = 120000;

struct SignalRow {
    const char *title;
    int signal;
    // How many files must be listed in disk/ before the signal is sent: 1 sends it as soon as the
    // first copy is named.
    int namedBefore; // copies named on the disk when the signal is sent
};

class Interrupted : public ::testing::TestWithParam<SignalRow> {};

// The log's lines as "source outcome".
QStringList logLines(const QString &path)
{
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // Lines that do not parse as a JSON object, including the empty piece after the last newline,
    // give an empty object and are skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty())
            lines << entry.value("source").toString() + " " + entry.value("outcome").toString();
    }
    return lines;
}

TEST_P(Interrupted, SettlesLogsEveryDeletionAndLeavesNothingHalfMade)
{
    const SignalRow &row = GetParam();
    TempTree tree;
    // The seed comes from the row, so each row has its own photos and a rerun gets the same ones:
    // with SIGINT as 2, InterruptLater uses 2·100+100 = 300.
    std::mt19937 random(unsigned(row.signal * 100 + row.namedBefore));
    const Photos photos = makePhotos(kPhotos, random, 256, 768);
    tree.makeFolder("card");
    tree.makeFolder("disk");
    ASSERT_TRUE(writePhotos(tree.path("card"), photos));
    const QString log = tree.path("log.jsonl");

    TransferProcess transfer({"--delete", "--log", log, tree.path("card"), tree.path("disk")});
    ASSERT_TRUE(transfer.started());
    QElapsedTimer waited;
    waited.start();
    // Polls the disk listing; if the transfer ends before enough files are named, there is nothing
    // to interrupt and the test is skipped.
    while (QDir(tree.path("disk")).entryList(QDir::Files).size() < row.namedBefore) {
        if (transfer.waitForExit(1))
            GTEST_SKIP() << "the transfer ended before the signal could be sent";
        ASSERT_LT(waited.elapsed(), kEndMs) << "no copy was named";
    }
    ::kill(pid_t(transfer.pid()), row.signal);
    ASSERT_TRUE(transfer.waitForExit(kEndMs)) << "the transfer did not end after the signal";
    EXPECT_TRUE(transfer.exitedNormally()) << "a first signal is honoured, not fatal";
    // For SIGINT (2) this is 130; for SIGTERM (15) it is 143.
    EXPECT_EQ(transfer.exitCode(), 128 + row.signal) << transfer.output().toStdString();
    EXPECT_TRUE(transfer.output().contains("interrupted")) << transfer.output().toStdString();

    const Photos card = readFiles(tree.path("card"));
    const Photos disk = readFiles(tree.path("disk"));
    EXPECT_TRUE(partFiles(tree.path("disk")).isEmpty()) << partFiles(tree.path("disk")).join(' ').toStdString();
    const QStringList lines = logLines(log);
    qsizetype deleted = 0;
    for (const auto &[name, bytes] : photos) {
        // The disk copy is looked up under the lower-cased name, because the transfer writes names
        // in lower case.
        const auto copy = disk.find(name.toLower());
        const bool onCard = card.count(name) && card.at(name) == bytes;
        const bool onDisk = copy != disk.end() && copy->second == bytes;
        // Every photo must survive byte-exact in at least one place; having it on both is allowed
        // for an entry that was copied but not yet deleted.
        EXPECT_TRUE(onCard || onDisk) << name.toStdString() << " was lost";
        if (!card.count(name)) {
            ++deleted;
            // Log sources are full paths, so a line counts when it ends with "/NAME deleted".
            const QString said = "/" + name + " deleted";
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.endsWith(said); }))
                << name.toStdString() << " was deleted but the log does not say so";
        }
    }
    EXPECT_GT(deleted, 0);
    // Some deletions but not all prove the signal arrived mid-move.
    EXPECT_LT(deleted, kPhotos) << "the transfer was meant to be interrupted";
}

const SignalRow kSignalRows[] = {
    {"InterruptAtTheFirstName", SIGINT, 1},
    {"InterruptLater", SIGINT, 100},
    {"TerminateAtTheFirstName", SIGTERM, 1},
    {"HangUpLater", SIGHUP, 100},
};
INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::ValuesIn(kSignalRows),
                         [](const auto &info) { return std::string(info.param.title); });

} // namespace
