// Two transfers started together into one folder, from two cards whose
// photos have the same names, on exFAT through FUSE: a file system without
// unnamed temporary files, hard links or a rename that refuses to replace,
// so nothing in the file system itself keeps one run from moving its copy
// over the other's. Afterwards no copy was overwritten: every photo is on
// its card or whole on the disk, and a run that exits with 0 did all it
// was asked to; a run that refuses or fails says why.

#include "mounts.h"
#include "photo_set.h"
#include "temp_tree.h"
#include "transfer_process.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr int kPhotosPerCard = 300;
constexpr int kTransferTimeoutMs = 120000;

struct Mode {
    const char *name;
    QStringList options;
};

const Mode kModes[] = {
    {"skip_delete", {"--delete"}},
    {"rename", {"--rename"}},
    {"rename_delete", {"--rename", "--delete"}},
};

void PrintTo(const Mode &mode, std::ostream *out)
{
    *out << "pakuro-transfer " << mode.options.join(' ').toStdString();
}

class ConcurrentTransfers : public ::testing::TestWithParam<Mode> {};

TEST_P(ConcurrentTransfers, NeitherRunOverwritesTheOthersCopies)
{
    const Mode &mode = GetParam();
    TempTree tree;
    ExfatCard stick(tree.path("stick.img"), tree.path("stick"), 96);
    if (!stick.available())
        GTEST_SKIP() << stick.whyNot().toStdString();
    const QString disk = tree.path("stick");

    std::mt19937 random(20261213u + unsigned(&mode - kModes));
    const Photos cards[2] = {makePhotos(kPhotosPerCard, random, 2, 12), makePhotos(kPhotosPerCard, random, 2, 12)};
    const QString cardFolders[2] = {tree.path("card1"), tree.path("card2")};
    for (int i = 0; i < 2; ++i) {
        tree.makeFolder(QString("card%1").arg(i + 1));
        ASSERT_TRUE(writePhotos(cardFolders[i], cards[i]));
    }

    TransferProcess first(mode.options + QStringList{cardFolders[0], disk}, TransferProcess::Start::Paused);
    TransferProcess second(mode.options + QStringList{cardFolders[1], disk}, TransferProcess::Start::Paused);
    ASSERT_TRUE(first.started() && second.started());
    first.resume();
    second.resume();
    TransferProcess *runs[2] = {&first, &second};
    for (TransferProcess *run : runs)
        ASSERT_TRUE(run->waitForExit(kTransferTimeoutMs)) << "a transfer did not end";

    const bool renames = mode.options.contains("--rename");
    const Photos onDisk = readFiles(disk);
    for (const auto &[name, bytes] : onDisk) {
        if (holderOf(bytes, cards[0]).isEmpty() && holderOf(bytes, cards[1]).isEmpty())
            ADD_FAILURE() << name.toStdString() << " " << describeStranger(bytes, {&cards[0], &cards[1]}).toStdString();
    }
    for (int i = 0; i < 2; ++i) {
        const std::string run = QString("run %1 (exit %2)").arg(i + 1).arg(runs[i]->exitCode()).toStdString();
        ASSERT_TRUE(runs[i]->exitedNormally()) << run << " crashed: " << runs[i]->output().toStdString();
        const bool success = runs[i]->exitCode() == 0;
        if (!success) {
            EXPECT_FALSE(runs[i]->output().isEmpty()) << run << " failed without saying why";
        }
        const Photos left = readFiles(cardFolders[i]);
        int lost = 0, untold = 0;
        for (const auto &[name, bytes] : cards[i]) {
            const bool onCard = left.count(name) && left.at(name) == bytes;
            const bool copied = !holderOf(bytes, onDisk).isEmpty();
            if (!onCard && !copied && ++lost <= 5)
                ADD_FAILURE() << run << ": " << name.toStdString() << " is lost: gone from card " << i + 1
                              << " and not on the disk";
            // Reported done: a renaming run copied every photo; a skipping run
            // copied it or found its name taken.
            const bool skipped = !renames && onDisk.count(name.toLower());
            if (success && !copied && !skipped && ++untold <= 5)
                ADD_FAILURE() << run << " reported success, but " << name.toStdString()
                              << " is not on the disk (its copy was overwritten by the other run)";
        }
        std::cout << run << ": " << left.size() << " photos left on its card\n";
        EXPECT_EQ(lost, 0) << run << ": photos lost";
        EXPECT_EQ(untold, 0) << run << ": photos missing from the disk after a reported success";
    }
    EXPECT_TRUE(partFiles(disk).isEmpty()) << "left behind: " << partFiles(disk).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(OnExfat, ConcurrentTransfers, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode> &info) { return std::string(info.param.name); });

} // namespace
