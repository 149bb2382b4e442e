// Saving a slot onto a real small disk that is full or read-only: the save
// fails with a message naming the file and the reason, and the slot keeps
// its old record. Needs root to mount a tmpfs; skips itself otherwise.

#include "fake_preset_window.h"
#include "mounts.h"
#include "platform_error.h"
#include "preset_flows.h"
#include "temp_tree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

const QByteArray kOldRecord = "\"/old\",\"/old\",\"\",\"###\",0,0,0,0,0,0\r\n";

// Writes filler into folder until the disk has no room left.
void fillDisk(const QString &folder)
{
    QFile filler(folder + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

// A window showing other settings than the old record, on slot 1.
FakePresetWindow windowWithNewSettings()
{
    FakePresetWindow window;
    window.texts = {"/media/カード", "/home/写真", "旅行", "img###"};
    window.checks = {1, 1, 0, 1, 0, 1};
    return window;
}

} // namespace

TEST(PresetDisk, ASaveOntoAFullDiskKeepsTheOldSlot)
{
    TempTree tree;
    const QString program = tree.path("program");
    TmpfsMount disk(program, "64k");
    if (!disk.available())
        GTEST_SKIP() << disk.whyNot().toStdString();
    tree.write("program/vemli1.ini", kOldRecord);
    fillDisk(program);
    FakePresetWindow window = windowWithNewSettings();

    try {
        saveSlot(window, program);
        FAIL() << "the save reported success on a full disk";
    } catch (const PlatformError &failure) {
        EXPECT_EQ(failure.number(), err::DiskFull);
        EXPECT_TRUE(failure.message().contains(program + "/vemli1.ini"));
    }
    EXPECT_EQ(tree.read("program/vemli1.ini"), kOldRecord);
    EXPECT_EQ(tree.entries("program"), QStringList({"filler", "vemli1.ini"}));
    EXPECT_EQ(window.log, QStringList());
}

TEST(PresetDisk, ASaveIntoAReadOnlyFolderKeepsTheOldSlot)
{
    TempTree tree;
    const QString program = tree.path("program");
    TmpfsMount disk(program, "64k");
    if (!disk.available())
        GTEST_SKIP() << disk.whyNot().toStdString();
    tree.write("program/vemli1.ini", kOldRecord);
    ASSERT_EQ(runCommand("mount", {"-o", "remount,ro", program}), 0);
    FakePresetWindow window = windowWithNewSettings();

    try {
        saveSlot(window, program);
        FAIL() << "the save reported success in a read-only folder";
    } catch (const PlatformError &failure) {
        EXPECT_EQ(failure.number(), err::PermissionDenied);
        EXPECT_TRUE(failure.message().contains(program + "/vemli1.ini"));
    }
    EXPECT_EQ(tree.read("program/vemli1.ini"), kOldRecord);
    EXPECT_EQ(window.log, QStringList());
}
