#include "temp_tree.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CommandResult {
    int exitCode;
    QString output;
};

CommandResult transfer(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(PAKURO_TRANSFER, arguments);
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

TEST(TransferCommand, RunsAWholeTransferFromItsOptions)
{
    TempTree tree;
    tree.write("card/DSC0001.JPG", "one");
    tree.write("card/DSC0002.JPG", "two");
    tree.write("card/.hidden", "not listed");
    tree.makeFolder("disk/trip(1)");
    const CommandResult run = transfer({"--auto-folder", "--folder", "trip", "--rename", "--pattern", "Img###", "--upper",
                              "--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.isEmpty()) << "not a terminal: nothing but errors is printed";
    EXPECT_EQ(tree.entries("disk/trip(2)"), QStringList({"IMG001.JPG", "IMG002.JPG"}));
    EXPECT_EQ(tree.read("disk/trip(2)/IMG002.JPG"), "two");
    EXPECT_EQ(tree.entries("card"), QStringList({".hidden"}));
}

TEST(TransferCommand, FailsWithNumberPathAndReason)
{
    TempTree tree;
    tree.write("card/A.JPG", "a");
    const CommandResult run = transfer({tree.path("card"), tree.path("no-disk")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("76")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(tree.path("no-disk"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("パスが見つかりません")) << run.output.toStdString();
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"}));
}

} // namespace
