// The removable volumes the folder browser offers: the folders of a
// volumes folder that have a file system of their own mounted on them.
// Mounting needs root; the test skips itself otherwise.

#include "mounted_volumes.h"
#include "mounts.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

using namespace pakuro;

TEST(MountedVolumes, OnlyFoldersWithAFileSystemOfTheirOwnAreVolumes)
{
    TempTree tree;
    PAKURO_MOUNT_TMPFS_OR_SKIP(card, tree.path("media/user/EOS_DIGITAL"), "1m");
    TmpfsMount stick(tree.path("run/media/user/カード"), "1m");
    ASSERT_TRUE(stick.available()) << stick.whyNot().toStdString();
    TmpfsMount hidden(tree.path("media/user/.hidden"), "1m");
    ASSERT_TRUE(hidden.available()) << hidden.whyNot().toStdString();
    tree.makeFolder("media/user/LEFT_BEHIND"); // its volume was taken out
    tree.write("media/user/a file", "x");

    EXPECT_EQ(mountPointsIn({tree.path("media/user"), tree.path("run/media/user"), tree.path("missing")}),
              QStringList({tree.path("media/user/EOS_DIGITAL"), tree.path("run/media/user/カード")}));
    EXPECT_EQ(mountPointsIn({}), QStringList());
}
