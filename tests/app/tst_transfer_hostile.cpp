// What a card, a preset file or a command line can make pakuro-transfer do:
// nothing is written outside the destination, and no name can steer the
// terminal, forge a line or break the log.

#include "mounts.h"
#include "native_name.h"
#include "temp_tree.h"
#include "transfer_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pakuro;

namespace {

// Writes a file whose name is exactly these bytes.
void writeRaw(const TempTree &tree, const QString &folder, const QByteArray &name, const QByteArray &content)
{
    const QByteArray path = QFile::encodeName(tree.path(folder)) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

// What a terminal would act on: escape sequences, control characters,
// characters that reorder text.
bool steersATerminal(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n')
            continue;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

struct EscapeRow {
    const char *title;
    QStringList options;
    const char *preset; // a preset file's record, or nothing
};

class CommandLineEscapes : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(CommandLineEscapes, NothingIsWrittenOutsideTheDestination)
{
    const EscapeRow &row = GetParam();
    TempTree tree;
    tree.write("work/card/pwn.sh", "echo owned");
    tree.write("work/card/A.JPG", "a");
    tree.makeFolder("work/disk");
    QStringList arguments = row.options;
    if (row.preset) {
        tree.write("evil.ini", row.preset);
        arguments << "--preset-file" << tree.path("evil.ini");
    }
    arguments << "--delete" << tree.path("work/card") << tree.path("work/disk");
    const CommandResult run = transfer(arguments);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("(error 75)")) << run.errors.toStdString();
    EXPECT_EQ(tree.entries(), row.preset ? QStringList({"evil.ini", "work"}) : QStringList({"work"}));
    EXPECT_EQ(tree.entries("work"), QStringList({"card", "disk"}));
    EXPECT_TRUE(tree.entries("work/disk").isEmpty());
    EXPECT_EQ(tree.entries("work/card"), QStringList({"A.JPG", "pwn.sh"}));
}

const EscapeRow kEscapeRows[] = {
    {"FolderUp", {"--folder", "../outside"}, nullptr},
    {"NumberedFolderUp", {"--auto-folder", "--folder", "../up"}, nullptr},
    {"PatternUp", {"--rename", "--pattern", "../../etc/profile.d/x#"}, nullptr},
    // A preset read whole: its folders are overridden, its folder name is not.
    {"PresetFolderName", {}, "\"/x\",\"/x\",\"../outside\",\"###\",1,0,0,0,0,0\r\n"},
    {"PresetPattern", {}, "\"/x\",\"/x\",\"\",\"sub/x##\",1,0,0,1,0,0\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Settings, CommandLineEscapes, ::testing::ValuesIn(kEscapeRows),
                         [](const auto &info) { return std::string(info.param.title); });

class HostileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.makeFolder("card");
        tree.makeFolder("disk");
        for (const QByteArray &name : kNames)
            writeRaw(tree, "card", name, "picture " + name);
    }

    const QList<QByteArray> kNames = {
        "\x1b]52;c;cm0gLXJmIH4=\x07.jpg",     // OSC 52: writes "rm -rf ~" into the clipboard
        "\x1b[8mhidden.jpg",                  // SGR 8: hides every later line
        "a\n3 copied (9 bytes) in 0.0 s.jpg", // a forged summary line
        "b\rover.jpg",
        "IMG_0001\xe2\x80\xaegpj.sh", // U+202E: shows as IMG_0001hs.jpg
        "\xff\xfe-shift-jis.jpg",     // bytes that are not text
    };
    TempTree tree;
};

TEST_F(HostileNames, CannotSteerTheTerminalForgeLinesOrBreakTheLog)
{
    const QString log = tree.path("log.jsonl");
    const CommandResult run = transfer({"--verbose", "--delete", "--log", log, tree.path("card"), tree.path("disk")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(steersATerminal(run.output)) << run.output.toStdString();
    EXPECT_FALSE(steersATerminal(run.errors)) << run.errors.toStdString();
    // A copied and a deleted line per file, and the summary: nothing more.
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2 * kNames.size() + 1) << run.output.toStdString();
    EXPECT_TRUE(lines.last().startsWith("6 copied")) << lines.last().toStdString();
    EXPECT_TRUE(run.output.contains("\\e]52;c;cm0gLXJmIH4=\\x07.jpg"));
    EXPECT_TRUE(run.output.contains("IMG_0001\\u202egpj.sh"));
    EXPECT_TRUE(run.output.contains("\\xff\\xfe-shift-jis.jpg"));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int objects = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict(line);
        EXPECT_FALSE(strict.hasError()) << "not valid UTF-8: " << line.toStdString();
        EXPECT_FALSE(line.contains("\\udc")) << "a lone surrogate: " << line.toStdString();
        EXPECT_FALSE(QJsonDocument::fromJson(line).object().isEmpty()) << line.toStdString();
        ++objects;
    }
    EXPECT_EQ(objects, kNames.size());
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

TEST_F(HostileNames, AreEscapedInTheDryRunAndInErrors)
{
    const CommandResult dryRun = transfer({"--dry-run", "--rename", tree.path("card"), tree.path("disk")});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.errors.toStdString();
    EXPECT_FALSE(steersATerminal(dryRun.output)) << dryRun.output.toStdString();
    EXPECT_EQ(dryRun.output.split('\n', Qt::SkipEmptyParts).size(), 1 + kNames.size());

    // An error naming a folder with an escape sequence in its name.
    const QString hostileDisk = tree.path("disk\x1b[8m");
    const CommandResult failed = transfer({tree.path("card"), hostileDisk});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.contains("(error 76)")) << failed.errors.toStdString();
    EXPECT_FALSE(steersATerminal(failed.errors)) << failed.errors.toStdString();

    // The sub-folder suggested for a folder that holds only folders.
    tree.makeFolder("root/a\x1b[8mb");
    const CommandResult hint = transfer({tree.path("root"), tree.path("disk")});
    EXPECT_FALSE(steersATerminal(hint.errors)) << hint.errors.toStdString();
    EXPECT_TRUE(hint.errors.contains("$'\\e'")) << "quoted for the shell: " << hint.errors.toStdString();

    // An unknown option is quoted back, and what is close to it named.
    const CommandResult mistyped = transfer({"--verbsoe\x1b]52;c;cm0gLXJm\x07"});
    EXPECT_EQ(mistyped.exitCode, 2);
    EXPECT_FALSE(steersATerminal(mistyped.errors)) << mistyped.errors.toStdString();
}

TEST(LongNames, TheDryRunAndTheRealRunAgreeThatOneNameFailsAlone)
{
    TempTree tree;
    const QString longName = "0" + QString(120, QChar(0x023A)) + ".JPG";
    tree.write("card/" + longName, "long");
    tree.write("card/A.JPG", "a");
    tree.makeFolder("disk");
    const CommandResult dryRun = transfer({"--dry-run", "--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.errors.toStdString();
    EXPECT_TRUE(dryRun.output.contains(": failed (")) << dryRun.output.toStdString();
    EXPECT_TRUE(dryRun.output.contains("The name is too long.")) << dryRun.output.toStdString();

    const CommandResult run = transfer({"--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("The name is too long.")) << run.errors.toStdString();
    EXPECT_EQ(tree.entries("disk"), QStringList({"a.jpg"}));
    EXPECT_EQ(tree.entries("card"), QStringList({longName}));
}

// A copy is readable by no more people than its source, and a link on the
// card that leads out of it is reported and left alone. A FIFO nobody
// writes to is no photo: it is left where it is and nothing waits for it.
TEST(CopiesFromACard, AreNoMoreReadableThanTheirSourcesAndNoLinkLeadsOut)
{
    TempTree tree;
    tree.write("secret.txt", "outside the card");
    const std::pair<const char *, mode_t> modes[] = {{"private.jpg", 0600}, {"group.jpg", 0640}, {"tool.sh", 0755}};
    for (const auto &[name, mode] : modes) {
        tree.write(QStringLiteral("card/") + name, "picture");
        ASSERT_EQ(::chmod(QFile::encodeName(tree.path(QStringLiteral("card/") + name)).constData(), mode), 0);
    }
    ASSERT_EQ(::symlink(QFile::encodeName(tree.path("secret.txt")).constData(),
                        QFile::encodeName(tree.path("card/link.jpg")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("card/pipe.jpg")).constData(), 0644), 0);
    tree.makeFolder("disk");
    const mode_t mask = ::umask(022);
    const CommandResult run = transfer({"--verbose", "--delete", tree.path("card"), tree.path("disk")});
    ::umask(mask);
    EXPECT_EQ(run.exitCode, 3) << run.output.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("link.jpg: not copied, it is not a regular file")) << run.output.toStdString();
    EXPECT_EQ(tree.entries("disk"), QStringList({"group.jpg", "private.jpg", "tool.sh"}));
    EXPECT_EQ(tree.entries("card"), QStringList({"link.jpg", "pipe.jpg"}));
    EXPECT_EQ(tree.read("secret.txt"), "outside the card");
    for (const auto &[name, mode] : modes) {
        struct stat copy;
        ASSERT_EQ(::stat(QFile::encodeName(tree.path(QStringLiteral("disk/") + name)).constData(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 0777, mode) << name;
    }
}

// NTFS answers a lookup of a file's short name (HOLIDA~1.JPG) with the
// file itself, though no listing shows that name: overwrite mode must not
// take a card file of that name for the existing photo.
TEST(CopiesFromACard, NeverReplaceAPhotoThroughItsNtfsShortName)
{
    if (::geteuid() != 0 || runCommand("ntfs-3g", {"--version"}) < 0 || runCommand("setfattr", {"--version"}) != 0)
        GTEST_SKIP() << "needs root, ntfs-3g and setfattr (packages ntfs-3g, attr)";
    TempTree tree;
    tree.makeFolder("mount");
    QString loop;
    ASSERT_EQ(runCommand("truncate", {"-s", "32M", tree.path("ntfs.img")}), 0);
    ASSERT_EQ(runCommand("mkfs.ntfs", {"-F", "-Q", tree.path("ntfs.img")}), 0);
    if (runCommand("losetup", {"-f", "--show", tree.path("ntfs.img")}, &loop) != 0)
        GTEST_SKIP() << "no loop device here";
    loop = loop.trimmed();
    struct Detach {
        QString mount, loop;
        ~Detach()
        {
            runCommand("umount", {mount});
            runCommand("losetup", {"-d", loop});
        }
    } detach{tree.path("mount"), loop};
    if (runCommand("ntfs-3g", {loop, tree.path("mount")}) != 0)
        GTEST_SKIP() << "ntfs-3g cannot mount here (no FUSE?)";
    tree.write("mount/Holiday-Sunset.jpg", "the only copy of the sunset");
    ASSERT_EQ(runCommand("setfattr",
                         {"-n", "system.ntfs_dos_name", "-v", "HOLIDA~1.JPG", tree.path("mount/Holiday-Sunset.jpg")}),
              0);
    tree.write("card/HOLIDA~1.JPG", "another picture");
    const CommandResult run =
        transfer({"--verbose", "--upper", "--overwrite", "--delete", tree.path("card"), tree.path("mount")});
    EXPECT_EQ(tree.read("mount/Holiday-Sunset.jpg"), "the only copy of the sunset") << run.output.toStdString();
    EXPECT_EQ(tree.read("card/HOLIDA~1.JPG"), "another picture");
    EXPECT_TRUE(run.output.contains("HOLIDA~1.JPG: skipped")) << run.output.toStdString();
}

// A file another program puts under a source's name while that source is
// being deleted is never the file deleted.
TEST(CopiesFromACard, AFileSwappedInAsTheSourceIsDeletedStays)
{
    TempTree tree;
    tree.write("card/A.JPG", "the photo that was copied");
    tree.write("other/A.JPG", "another program's file");
    tree.makeFolder("disk");
    const CommandResult run =
        transferWith({{"LD_PRELOAD", PAKURO_SWAP_IN_PRELOAD}, {"PAKURO_SWAP_IN", tree.path("other/A.JPG")}},
                     {"--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(tree.entries("other").isEmpty()) << "the file was never swapped in: the test proves nothing";
    EXPECT_EQ(tree.read("card/A.JPG"), "another program's file");
    EXPECT_EQ(tree.entries("card"), QStringList({"A.JPG"})) << "nothing of ours is left beside it";
    EXPECT_EQ(tree.read("disk/a.jpg"), "the photo that was copied");
}

// Another program listing the card puts a photo back under its name while
// it is held aside to be deleted: the photo stays, and the run says so.
TEST(CopiesFromACard, APhotoPutBackByAnotherProgramWhileHeldStays)
{
    TempTree tree;
    tree.write("card/A.JPG", "the photo");
    tree.write("card/B.JPG", "another photo");
    tree.makeFolder("disk");
    const CommandResult run = transferWith({{"LD_PRELOAD", PAKURO_SWAP_IN_PRELOAD}, {"PAKURO_PUT_BACK_WHEN_HELD", "1"}},
                                           {"--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 3) << run.errors.toStdString();
    const QStringList card = tree.entries("card");
    ASSERT_EQ(card.size(), 1) << card.join(' ').toStdString();
    EXPECT_TRUE(card[0] == "A.JPG" || card[0] == "B.JPG") << card[0].toStdString();
    EXPECT_EQ(tree.read("card/" + card[0]), card[0] == "A.JPG" ? "the photo" : "another photo");
    EXPECT_EQ(tree.read("disk/a.jpg"), "the photo");
    EXPECT_EQ(tree.read("disk/b.jpg"), "another photo");
}

} // namespace
