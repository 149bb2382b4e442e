// Small files read and replaced in one go: each failure with the number
// the one errno map gives, and a replacement that leaves nothing behind.

#include "hang_guard.h"
#include "program_error.h"
#include "temp_tree.h"
#include "whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pakuro;

namespace {

// The number readWholeFile fails with, or 0 when it reads.
int readFailure(const QString &path, qint64 limit)
{
    try {
        readWholeFile(path, limit);
        return 0;
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.path(), path);
        return failure.number();
    }
}

} // namespace

TEST(WholeFile, ReadsAFileUpToItsLimitAndNamesEachFailure)
{
    TempTree tree;
    tree.write("ten", "0123456789");
    tree.makeFolder("folder");
    ASSERT_EQ(::mkfifo(tree.path("fifo").toUtf8().constData(), 0600), 0);
    EXPECT_EQ(readWholeFile(tree.path("ten"), 10), "0123456789");

    struct Row {
        const char *name;
        const char *path;
        qint64 limit;
        int number;
    };
    const Row rows[] = {
        {"one byte past the limit", "ten", 9, err::PathFileAccess}, {"missing file", "gone", 10, err::FileNotFound},
        {"missing folder", "gone/file", 10, err::PathNotFound},     {"a folder", "folder", 10, err::PathFileAccess},
        {"a FIFO nobody writes", "fifo", 10, err::PathFileAccess}, // refused instead of waiting
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = tree.path(row.path);
        EXPECT_EQ(finishedWithin(std::chrono::seconds(10), [&] { return readFailure(path, row.limit); }), row.number);
    }
}

TEST(WholeFile, ReplacesAFileAllOrNothingAndLeavesNoTemporaryFile)
{
    TempTree tree;
    tree.write("slot.ini", "old");
    replaceWholeFile(tree.path("slot.ini"), "new contents");
    EXPECT_EQ(tree.read("slot.ini"), "new contents");
    replaceWholeFile(tree.path("fresh.ini"), "first");
    EXPECT_EQ(tree.read("fresh.ini"), "first");
    EXPECT_EQ(tree.entries(), QStringList({"fresh.ini", "slot.ini"}));

    // A folder in the file's place: the replacement fails and cleans up.
    tree.makeFolder("taken");
    try {
        replaceWholeFile(tree.path("taken"), "x");
        ADD_FAILURE() << "replaced a folder";
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.path(), tree.path("taken"));
    }
    try {
        replaceWholeFile(tree.path("gone/slot.ini"), "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const ProgramError &failure) {
        EXPECT_EQ(failure.number(), err::PathNotFound);
    }
    EXPECT_EQ(tree.entries(), QStringList({"fresh.ini", "slot.ini", "taken"}));
}
