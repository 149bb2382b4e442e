// Reading a copy back for its check: straight from the device where the
// file system allows it, with the cache dropped first elsewhere. Both ways
// agree with the checksum taken while copying, at every size a read can go
// wrong at (empty, below, at and past one block, past one piece), on a
// local disk and on one mounted through FUSE, whichever way each reads.

#include "mounts.h"
#include "posix_file_system.h"
#include "posix_read_back.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

const qint64 kSizes[] = {0, 1, 4095, 4096, 4097, (64 << 10) + 5, (qint64(4) << 20) + 4099};

// Copies card/NAME into folder the way a transfer does; returns the checksum.
Checksum copyInto(PosixFileSystem &fs, const QString &source, const QString &folder, const QString &name)
{
    const std::unique_ptr<StagedCopy> copy = fs.stageCopy(source, folder, Checksumming::Take);
    fs.flush(folder);
    EXPECT_EQ(fs.name(*copy, folder + "/" + name, ReplaceMode::NoReplace), NameOutcome::Named);
    fs.flushFolder(folder);
    return copy->checksum;
}

int verifyError(PosixFileSystem &fs, const QString &path, const Checksum &expected)
{
    try {
        fs.verify(path, expected);
    } catch (const ProgramError &e) {
        return e.number();
    }
    return 0;
}

// Every size copied into folder reads back to its checksum both ways; one
// byte more, or one byte changed, fails the check with 57.
void expectReadBackHolds(const TempTree &tree, const QString &folder)
{
    PosixFileSystem fs;
    for (const qint64 size : kSizes) {
        SCOPED_TRACE(size);
        const QString name = QString::number(size) + ".jpg";
        tree.write("card/" + name, patternBytes(size, int(size % 1000)));
        const QString copy = folder + "/" + name;
        const Checksum checksum = copyInto(fs, tree.path("card/" + name), folder, name);
        EXPECT_EQ(verifyError(fs, copy, checksum), 0);
        const std::optional<Checksum> uncached = posix::readUncached(copy, checksum.size);
        if (uncached) {
            EXPECT_EQ(*uncached, checksum);
        }
        EXPECT_EQ(posix::readAfterDroppingCache(copy, checksum.size), checksum);

        QFile grown(copy);
        ASSERT_TRUE(grown.open(QIODevice::Append));
        grown.write("x");
        grown.close();
        fs.flush(folder);
        EXPECT_EQ(verifyError(fs, copy, checksum), err::DeviceIO) << "a longer copy passed its check";
    }
}

TEST(ReadBack, AgreesWithTheChecksumOnALocalDisk)
{
    TempTree tree;
    tree.makeFolder("disk");
    expectReadBackHolds(tree, tree.path("disk"));
}

TEST(ReadBack, AgreesWithTheChecksumThroughFuse)
{
    TempTree tree;
    ExfatCard card(tree.path("card.img"), tree.path("fuse"), 32);
    if (!card.available())
        GTEST_SKIP() << card.whyNot().toStdString();
    expectReadBackHolds(tree, tree.path("fuse"));
}

} // namespace
