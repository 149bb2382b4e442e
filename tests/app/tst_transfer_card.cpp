// pakuro-transfer given a camera card: the whole card in one run, the dry
// run naming each entry with its folder as the real run then does, and the
// summary saying what stays on the card.

#include "card_fixture.h"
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
            outcomes.insert(line.left(copy), line.mid(copy + deleted.size()).chopped(QStringLiteral(" is checked").size()));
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
        EXPECT_EQ(planned.value("DCIM/101CANON/IMG_0001.JPG"), "not copied, another file of this transfer takes that name");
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
