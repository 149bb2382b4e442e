// pakuro-transfer given a camera card: the whole card in one run, the dry
// run naming each entry with its folder as the real run then does, and the
// summary saying what stays on the card.

#include "card_fixture.h"
#include "mounts.h"
#include "private_bus.h"
#include "temp_tree.h"
#include "transfer_run.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// Every file below folder, by its path below it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// What became of each entry, from the lines that name one: its target, or
// why it has none. The dry run says "ENTRY -> TARGET", the real run
// "ENTRY: deleted, its copy TARGET is checked" or "ENTRY: why".
QMap<QString, QString> entryOutcomes(const QString &output)
{
    static const QString deleted = QStringLiteral(": deleted, its copy ");
    QMap<QString, QString> outcomes;
    for (const QString &line : output.split('\n')) {
        if (const qsizetype arrow = line.indexOf(" -> "); arrow > 0)
            outcomes.insert(line.left(arrow), line.mid(arrow + 4));
        else if (const qsizetype copy = line.indexOf(deleted); copy > 0)
            outcomes.insert(line.left(copy),
                            line.mid(copy + deleted.size()).chopped(QStringLiteral(" is checked").size()));
        else if (const qsizetype colon = line.indexOf(": "); colon > 0)
            outcomes.insert(line.left(colon), line.mid(colon + 2));
    }
    return outcomes;
}

} // namespace

TEST(TransferCommand, MovesAWholeCardAndSaysWhatStaysOnIt)
{
    for (const char *given : {"card", "card/DCIM"}) {
        SCOPED_TRACE(given);
        TempTree tree;
        writeCameraCard(tree);
        tree.makeFolder("disk");
        const QStringList arguments = {"--delete", tree.path(given), tree.path("disk")};

        const CommandResult dry = transfer(QStringList{"--dry-run"} + arguments);
        EXPECT_EQ(dry.exitCode, 0) << dry.errors.toStdString();
        EXPECT_EQ(filesBelow(tree.path("disk")), QStringList());
        EXPECT_TRUE(dry.output.contains("2 files of the card outside its camera folders would stay on it."))
            << dry.output.toStdString();
        const QMap<QString, QString> planned = entryOutcomes(dry.output);
        EXPECT_EQ(planned.keys(), [] {
            QStringList sorted = cardEntries();
            sorted.sort();
            return sorted;
        }());
        EXPECT_EQ(planned.value("DCIM/101CANON/IMG_0001.JPG"),
                  "not copied, another file of this transfer takes that name");
        EXPECT_EQ(planned.value("PRIVATE/M4ROOT/CLIP/C0001.MP4"), tree.path("disk/c0001.mp4"));

        const QString log = tree.path("run.log");
        const CommandResult real = transfer(QStringList{"--verbose", "--log", log} + arguments);
        // The later IMG_0001.JPG, selected, stays on the card.
        EXPECT_EQ(real.exitCode, 3) << real.errors.toStdString();
        EXPECT_EQ(entryOutcomes(real.output), planned) << real.output.toStdString();
        EXPECT_TRUE(real.output.contains("; 3 stay on the card (1 not copied, 2 outside the camera folders)"))
            << real.output.toStdString();
        EXPECT_EQ(filesBelow(tree.path("disk")),
                  QStringList({"c0001.mp4", "img_0001.jpg", "img_0002.jpg", "img_0003.cr2"}));
        EXPECT_EQ(tree.read("disk/img_0001.jpg"), "first one");
        EXPECT_EQ(filesBelow(tree.path("card")),
                  QStringList({"DCIM/101CANON/IMG_0001.JPG", "DCIM/CANONMSC/M0100.CTG", "MISC/AUTPRINT.MRK"}));

        // The log names each source where it was on the card.
        QStringList sources;
        for (const QByteArray &line : tree.read("run.log").split('\n')) {
            if (!line.isEmpty())
                sources << QJsonDocument::fromJson(line).object().value("source").toString();
        }
        sources.sort();
        QStringList expected;
        for (const QString &entry : cardEntries())
            expected << tree.path("card/" + entry);
        expected.sort();
        EXPECT_EQ(sources, expected);
    }
}

// A real card: exFAT through FUSE, whose inode numbers change between two
// looks and whose file times are coarse. Renaming keeps both IMG_0001.JPG;
// a move takes every camera file off and leaves what is outside.
TEST(TransferCommand, MovesAWholeExfatCardOffIt)
{
    TempTree tree;
    ExfatCard card(tree.path("card.img"), tree.path("card"), 32);
    if (!card.available())
        GTEST_SKIP() << card.whyNot().toStdString();
    writeCameraCard(tree);
    ASSERT_TRUE(card.remount()) << "the card is read from the device, not from memory";
    tree.makeFolder("disk");
    const CommandResult run =
        transfer({"--verbose", "--rename", "--pattern", "trip-###", "--delete", tree.path("card"), tree.path("disk")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("; 2 stay on the card (2 outside the camera folders)")) << run.output.toStdString();
    const QStringList copies = filesBelow(tree.path("disk"));
    EXPECT_EQ(copies.size(), cardEntries().size()) << copies.join(' ').toStdString();
    for (const QString &copy : copies)
        EXPECT_TRUE(copy.startsWith("trip-")) << copy.toStdString();
    ASSERT_TRUE(card.remount());
    EXPECT_EQ(filesBelow(tree.path("card")), QStringList({"DCIM/CANONMSC/M0100.CTG", "MISC/AUTPRINT.MRK"}));
}

// --eject, against a fake UDisks2 on a bus of the test's own that this
// run takes for the system bus: only a move that left no selected file on
// the card ejects it, and a card in use stays mounted.
TEST(TransferCommand, EjectsACardAMoveEmptied)
{
    struct Row {
        const char *name;
        QStringList options;
        QStringList fakeOptions;
        bool nameTaken; // a selected file is skipped and stays
        int exitCode;
        const char *says;
        QStringList calls;
    };
    const QStringList ejected = {"Unmount /org/freedesktop/UDisks2/block_devices/sdz1",
                                 "PowerOff /org/freedesktop/UDisks2/drives/Card_Reader"};
    const Row rows[] = {
        {"emptied", {"--delete"}, {}, false, 0, "The card is ejected and can be taken out.", ejected},
        {"in use", {"--delete"}, {"--busy"}, false, 1, "a program still uses a file on it", {ejected[0]}},
        {"a selected file stayed", {"--delete"}, {}, true, 3, "the card is not ejected: selected files stay on it", {}},
        {"copied, not moved", {}, {}, false, 0, "the card is not ejected: selected files stay on it", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        tree.write("card/DCIM/100CANON/IMG_0001.JPG", "one");
        tree.write("card/DCIM/101CANON/IMG_0002.JPG", "two");
        tree.makeFolder("disk");
        if (row.nameTaken)
            tree.write("disk/img_0002.jpg", "old");
        PrivateBus bus;
        if (bus.address().isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
        FakeUDisks fake(bus,
                        row.fakeOptions + QStringList{"--mount", tree.path("card"), "--calls", tree.path("calls")});
        ASSERT_TRUE(fake.ready());

        QProcess process;
        QProcessEnvironment environment = bus.environment();
        environment.insert("LC_ALL", "C.UTF-8");
        environment.remove("LANGUAGE");
        process.setProcessEnvironment(environment);
        process.start(PAKURO_TRANSFER, row.options + QStringList{"--eject", tree.path("card"), tree.path("disk")});
        const CommandResult run = resultOf(process);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.errors.toStdString();
        EXPECT_TRUE((run.output + run.errors).contains(row.says)) << (run.output + run.errors).toStdString();
        const QString calls = QString::fromUtf8(tree.exists("calls") ? tree.read("calls") : QByteArray());
        EXPECT_EQ(calls.split('\n', Qt::SkipEmptyParts), row.calls);
    }
}
