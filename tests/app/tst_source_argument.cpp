// The window program's argument: a folder or a file:// URI becomes the
// source; a card, given by its root or its DCIM folder, is listed whole.

#include "form1.h"
#include "native_name.h"
#include "posix_file_system.h"
#include "source_argument.h"
#include "temp_tree.h"
#include "tst_form1_support.h"
#include "whole_file.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <cstdio>

using namespace pakuro;

class TestSourceArgument : public QObject {
    Q_OBJECT
private slots:
    void becomesTheSourceFolder_data();
    void becomesTheSourceFolder();
    void anArgumentThatIsNoFolderIsReported();
    void aFolderNamedInShiftJisIsFoundByItsBytes();
};

void TestSourceArgument::becomesTheSourceFolder_data()
{
    QTest::addColumn<QString>("dcim"); // how the card spells DCIM
    QTest::addColumn<bool>("asUri");
    QTest::addColumn<QString>("given");       // the folder handed over, relative to the card
    QTest::addColumn<QStringList>("entries"); // what the source list then holds
    const QStringList wholeCard = {"DCIM/100AAAAA/DSC0001.JPG", "DCIM/100AAAAA/DSC0002.JPG",
                                   "DCIM/101AAAAA/DSC0003.JPG"};
    QTest::newRow("card root as path") << "DCIM" << false << "" << wholeCard;
    QTest::newRow("card root as URI") << "DCIM" << true << "" << wholeCard;
    QTest::newRow("the DCIM folder") << "DCIM" << false << "DCIM" << wholeCard;
    QTest::newRow("lower-case dcim") << "dcim" << false << ""
                                     << QStringList{"dcim/100AAAAA/DSC0001.JPG", "dcim/100AAAAA/DSC0002.JPG",
                                                    "dcim/101AAAAA/DSC0003.JPG"};
    QTest::newRow("one camera folder") << "DCIM" << true << "DCIM/100AAAAA"
                                       << QStringList{"DSC0001.JPG", "DSC0002.JPG"};
}

void TestSourceArgument::becomesTheSourceFolder()
{
    QFETCH(QString, dcim);
    QFETCH(bool, asUri);
    QFETCH(QString, given);
    QFETCH(QStringList, entries);
    TempTree tree;
    for (const QString &name : QStringList{"100AAAAA/DSC0001.JPG", "100AAAAA/DSC0002.JPG", "101AAAAA/DSC0003.JPG"})
        tree.write("card/" + dcim + "/" + name, "picture");
    const QString folder = tree.path(given.isEmpty() ? "card" : "card/" + given);
    const QString argument = asUri ? QUrl::fromLocalFile(folder).toString() : folder;

    RecordingPrompts prompts;
    PosixFileSystem fs;
    TestWindow window(TestWindowOptions().files(fs).asBuilt());
    openSourceArgument(window, argument);

    QCOMPARE(prompts.warned, QStringList());
    QCOMPARE(window.ui.Text1->toPlainText(), folder);
    QStringList listed;
    for (const SourceEntry &entry : window.sourceEntries()) {
        listed << entry.name;
        QVERIFY2(entry.selected, qPrintable(entry.name));
    }
    QCOMPARE(listed, entries);
}

void TestSourceArgument::anArgumentThatIsNoFolderIsReported()
{
    TempTree tree;
    RecordingPrompts prompts;
    PosixFileSystem fs;
    TestWindow window(TestWindowOptions().files(fs).asBuilt());
    const QString before = window.ui.Text1->toPlainText();
    const QStringList arguments{tree.path("missing"), "https://example.com/card", tree.path("two\nlines")};
    for (const QString &argument : arguments) {
        openSourceArgument(window, argument);
        QCOMPARE(window.ui.Text1->toPlainText(), before);
    }
    QCOMPARE(prompts.warned.size(), 3);
    QVERIFY(prompts.warned[0].contains(tree.path("missing")));
    // A line break in the path shows as a symbol, not as a line of its own.
    QVERIFY2(prompts.warned[2].endsWith(tree.path(QStringLiteral("two\u240Alines"))), qPrintable(prompts.warned[2]));
}

// The program hands over its argument decoded as the listing decodes names
// (a Shift_JIS folder copied from an old Windows disk keeps its bytes), as
// a path or as a file:// URI of those bytes.
void TestSourceArgument::aFolderNamedInShiftJisIsFoundByItsBytes()
{
    TempTree tree;
    PosixFileSystem fs;
    const QString folder = tree.path() + "/" + decodeName("\x83\x4A\x83\x81\x83\x89"); // "カメラ"
    fs.makeFolder(folder);
    replaceWholeFile(folder + "/DSC0001.JPG", "picture");
    RecordingPrompts prompts;
    TestWindow window(TestWindowOptions().files(fs).asBuilt());
    for (const QString &argument : {folder, QString::fromLatin1(fileUrl(folder))}) {
        openSourceArgument(window, argument);
        QCOMPARE(prompts.warned, QStringList());
        QCOMPARE(window.findChild<QPlainTextEdit *>("Text1")->toPlainText(), folder);
        QCOMPARE(window.sourceEntries().size(), size_t(1));
    }
    // The temporary folder cannot name what it holds under such a name.
    std::remove(encodeName(folder + "/DSC0001.JPG").constData());
    std::remove(encodeName(folder).constData());
}

QTEST_MAIN(TestSourceArgument)
#include "tst_source_argument.moc"
