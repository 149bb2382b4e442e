#include "platform_error.h"
#include "posix_file_system.h"
#include "temp_tree.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PlatformError &e) {
        return e.number();
    }
    return 0;
}

TEST(ErrorNumbers, ErrnoValuesMapAsUsersOfTheProgramKnowThem)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, err::FileNotFound},      {ENOTDIR, err::PathNotFound},   {ENOMEDIUM, err::DeviceUnavailable},
        {ENODEV, err::DeviceUnavailable}, {ENXIO, err::DeviceUnavailable}, {ENOSPC, err::DiskFull},
        {EDQUOT, err::DiskFull},          {EACCES, err::PermissionDenied}, {EPERM, err::PermissionDenied},
        {EROFS, err::PermissionDenied},   {EEXIST, err::FileExists},      {EIO, err::DeviceIO},
        {ENAMETOOLONG, err::PathFileAccess}, {ENOTCONN, err::PathFileAccess},
    };
    for (auto [errnoValue, number] : cases)
        EXPECT_EQ(errorNumberFromErrno(errnoValue), number) << "errno " << errnoValue;
    const PlatformError e(err::DiskFull, "/mnt/card/DSC0001.JPG");
    EXPECT_EQ(e.message(), QString("ディスクの空き容量が不足しています。 (エラー 61)\n/mnt/card/DSC0001.JPG"));
}

TEST(PosixFileSystem, CopyReplacesOnlyWhenAskedAndLeavesNoTemporaryFile)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("src/a.jpg", "new picture");
    tree.write("dst/a.jpg", "old");

    EXPECT_EQ(fs.copyFile(tree.path("src/a.jpg"), tree.path("dst/a.jpg"), ReplaceMode::NoReplace, Checksumming::Take).outcome,
              CopyOutcome::TargetExists);
    EXPECT_EQ(tree.read("dst/a.jpg"), "old");

    const CopyResult result = fs.copyFile(tree.path("src/a.jpg"), tree.path("dst/a.jpg"), ReplaceMode::Replace, Checksumming::Take);
    EXPECT_EQ(result.outcome, CopyOutcome::Copied);
    EXPECT_EQ(result.checksum.size, 11);
    EXPECT_EQ(tree.read("dst/a.jpg"), "new picture");
    EXPECT_EQ(tree.entries("dst"), QStringList({"a.jpg"}));
    fs.flush(tree.path("dst"));
    fs.verify(tree.path("dst/a.jpg"), result.checksum);
}

TEST(PosixFileSystem, CopyOntoItselfIsLeftAlone)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("a.jpg", "picture");
    EXPECT_EQ(fs.copyFile(tree.path("a.jpg"), tree.path("a.jpg"), ReplaceMode::Replace, Checksumming::Take).outcome,
              CopyOutcome::SameFile);
    EXPECT_EQ(tree.read("a.jpg"), "picture");
}

TEST(PosixFileSystem, VerifyNoticesAChangedCopy)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("src/a.jpg", "picture");
    const CopyResult result = fs.copyFile(tree.path("src/a.jpg"), tree.path("dst.jpg"), ReplaceMode::NoReplace, Checksumming::Take);
    tree.write("dst.jpg", "picturX");
    fs.flush(tree.path());
    EXPECT_EQ(errorOf([&] { fs.verify(tree.path("dst.jpg"), result.checksum); }), err::DeviceIO);
}

TEST(PosixFileSystem, FailuresCarryTheirNumbers)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("a.jpg", "x");
    tree.makeFolder("taken");
    EXPECT_EQ(errorOf([&] { fs.copyFile(tree.path("none.jpg"), tree.path("b.jpg"), ReplaceMode::Replace, Checksumming::Take); }),
              err::FileNotFound);
    EXPECT_EQ(errorOf([&] { fs.copyFile(tree.path("a.jpg"), tree.path("no/b.jpg"), ReplaceMode::Replace, Checksumming::Take); }),
              err::PathNotFound);
    EXPECT_EQ(errorOf([&] { fs.makeFolder(tree.path("taken")); }), err::FileExists);
    EXPECT_EQ(errorOf([&] { fs.makeFolder(tree.path("no/new")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { fs.deleteFile(tree.path("none.jpg")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { fs.readFolder(tree.path("nope")); }), err::PathNotFound);
    EXPECT_EQ(tree.entries(), QStringList({"a.jpg", "taken"}));
}

} // namespace
