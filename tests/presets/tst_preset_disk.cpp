// Saving a slot onto a real small disk that is full or read-only: the save
// fails with a message naming the file and the reason, and the slot keeps
// its old record. Needs root to mount a tmpfs; skips itself otherwise.

#include "fake_preset_window.h"
#include "mounts.h"
#include "preset_flows.h"
#include "program_error.h"
#include "slot_files.h"
#include "temp_tree.h"

#include <QFile>
#include <QFileInfo>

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

// Saves other settings than the old record into slot 1 and expects the
// save to fail with number, naming the slot file, leaving the old record
// and no other file than those listed in entries.
void expectSaveFailsKeepingTheOldSlot(const TempTree &tree, int number, const QStringList &entries)
{
    FakePresetWindow window;
    window.texts = {"/media/カード", "/home/写真", "旅行", "img###"};
    window.checks = {1, 1, 0, 1, 0, 1};
    const QString program = tree.path("program");
    try {
        saveSlot(window, program);
        ADD_FAILURE() << "the save reported success";
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.number(), number);
        EXPECT_TRUE(failure.message().contains(program + "/vemli1.ini"));
    }
    EXPECT_EQ(tree.read("program/vemli1.ini"), kOldRecord);
    EXPECT_EQ(tree.entries("program"), entries);
    EXPECT_EQ(window.log, QStringList()); // no beep
}

} // namespace

TEST(PresetDisk, ASaveOntoAFullDiskKeepsTheOldSlot)
{
    TempTree tree;
    PAKURO_MOUNT_TMPFS_OR_SKIP(disk, tree.path("program"), "64k");
    tree.write("program/vemli1.ini", kOldRecord);
    fillDisk(tree.path("program"));

    expectSaveFailsKeepingTheOldSlot(tree, err::DiskFull, {"filler", "vemli1.ini"});
}

TEST(PresetDisk, ASaveIntoAReadOnlyFolderKeepsTheOldSlot)
{
    TempTree tree;
    PAKURO_MOUNT_TMPFS_OR_SKIP(disk, tree.path("program"), "64k");
    tree.write("program/vemli1.ini", kOldRecord);
    ASSERT_EQ(runCommand("mount", {"-o", "remount,ro", tree.path("program")}), 0);

    expectSaveFailsKeepingTheOldSlot(tree, err::PermissionDenied, {"vemli1.ini"});
}

TEST(PresetDisk, PresetFoldersFollowHowTheProgramWasInstalled)
{
    TempTree tree;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", tree.path("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", tree.path("home/.config").toUtf8());
    tree.makeFolder("prefix/lib/pakuro");
    const QString installed = tree.path("prefix/lib/pakuro");
    const QString portable = tree.path("unpacked/pakuro");
    ASSERT_EQ(installationOf(installed), Installation::Installed);
    ASSERT_EQ(installationOf(portable), Installation::Portable);

    // A portable copy keeps everything beside itself.
    const PresetFolders beside = presetFoldersFor(portable, Installation::Portable);
    EXPECT_EQ(beside.presets, portable);
    EXPECT_EQ(beside.fallback, portable);

    // Installed, even where root could write the program folder: the
    // configuration folder, not created before a save; home without Pictures.
    PresetFolders folders = presetFoldersFor(installed, Installation::Installed);
    EXPECT_EQ(folders.presets, tree.path("home/.config/Pakuro"));
    EXPECT_EQ(folders.fallback, tree.path("home"));
    EXPECT_FALSE(tree.exists("home/.config/Pakuro"));
    tree.makeFolder("home/Pictures");
    EXPECT_EQ(presetFoldersFor(installed, Installation::Installed).fallback, tree.path("home/Pictures"));

    // A save creates the configuration folder, and no other missing folder.
    prepareSlotFolder(tree.path("gone"));
    EXPECT_FALSE(tree.exists("gone"));
    prepareSlotFolder(folders.presets);
    EXPECT_TRUE(QFileInfo(folders.presets).isDir());
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", realHome);
}
