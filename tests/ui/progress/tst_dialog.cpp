// The progress window and the transfer run, driven through a stand-in main
// window on temporary folders.

#include "accessible_tree.h"
#include "animation.h"
#include "dialog.h"
#include "faulty_file_system.h"
#include "posix_file_system.h"
#include "temp_tree.h"
#include "top_level_windows.h"
#include "tst_dialog_host.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <atomic>
#include <deque>
#include <memory>

using namespace pakuro;

namespace {

struct SourceFile {
    QString name;
    bool selected;
};

struct TransferCase {
    TransferSettings settings; // folders are filled in by the test
    QList<SourceFile> sources; // in the card folder
    QStringList existing;      // in the disk folder beforehand: "name" a file holding "old", "name/" a folder
    QList<QPair<QString, QString>> copies; // disk path → the source it holds
    QStringList sourceListAfter;           // File1 after the run
    QStringList destinationListAfter;      // File2 after the run
    QString closingMessage = QStringLiteral("処理が終了しました。");
};

QByteArray contentOf(const QString &sourceName)
{
    return patternBytes(3000, int(qHash(sourceName)));
}

// The progress window's controls, by the names its design gives them.
Animation *clipOf(const Dialog *dialog)
{
    return dialog->findChild<Animation *>(QStringLiteral("Animation1"));
}

QProgressBar *barOf(const Dialog *dialog)
{
    return dialog->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
}

QTimer *timerOf(const Dialog *dialog)
{
    return dialog->findChild<QTimer *>(QStringLiteral("Timer1"));
}

// Every file below folder (hidden ones included), relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

int dialogWindows()
{
    return int(topLevelWindowsOf<Dialog>().size());
}

// Holds calls of the file system at the door until released, so that a
// test can act while the transfer is under way at a known point.
class Gate {
public:
    using Op = FaultyFileSystem::Op;

    explicit Gate(FaultyFileSystem &fs)
    {
        fs.before = [this](Op op, const QString &) {
            const int call = ++calls_[int(op)];
            for (Hold &hold : holds_) {
                if (hold.op == op && (hold.k == 0 || hold.k == call)) {
                    hold.reached = true;
                    if (!released_) {
                        open_.acquire();
                        open_.release();
                    }
                }
            }
        };
    }
    // Holds the k-th call of op, counting from 1, or every call when k is
    // 0. Set before the transfer starts.
    void hold(Op op, int k = 0) { holds_.emplace_back(op, k); }
    // Whether the k-th call of op (a call, for k 0) is held or was let through.
    bool reached(Op op, int k = 0) const
    {
        return std::any_of(holds_.begin(), holds_.end(),
                           [&](const Hold &hold) { return hold.op == op && hold.k == k && hold.reached; });
    }
    // Lets every held call through, and every later one.
    void release()
    {
        released_ = true;
        open_.release();
    }

private:
    struct Hold {
        Hold(Op op, int k) : op(op), k(k) {}
        Op op;
        int k;
        std::atomic<bool> reached = false;
    };
    std::deque<Hold> holds_;
    std::atomic<int> calls_[int(Op::Count)] = {};
    std::atomic<bool> released_ = false;
    QSemaphore open_;
};

// The frame's close button (or Alt+F4), as the window system reports it.
void pressCloseButton(QWidget *window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::sendEvent(window->windowHandle(), &close);
}

// The names of count photos, some Japanese, in the order the source list
// shows them.
QStringList photoNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << (i % 5 == 0 ? QStringLiteral("写真%1.JPG").arg(i, 2, 10, QChar('0'))
                             : QStringLiteral("DSC%1.JPG").arg(i, 5, 10, QChar('0')));
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Where a stop is asked, and what it leaves.
struct StopCase {
    QList<QPair<FaultyFileSystem::Op, int>> holds; // the transfer is held there while it is asked
    bool closeButton = false;                      // asked with the frame's close button, not Esc
    bool answer = true;                            // yes: stop
    int moved = 0;                                 // the first photos of the list that end on the disk
    bool stopped = true;                           // the closing message says so
};

// Stands in for UDisks2: says whether the card can be ejected, answers as
// told and notes what it was asked.
class ScriptedEjector : public CardEjector {
public:
    bool removable = true;
    EjectOutcome answer = EjectOutcome::Ejected;
    QStringList ejected; // the folders it was asked to eject
    bool canEject(const QString &) override { return removable; }
    EjectOutcome eject(const QString &folder) override
    {
        ejected << folder;
        return answer;
    }
};

} // namespace

Q_DECLARE_METATYPE(TransferCase)
Q_DECLARE_METATYPE(StopCase)
Q_DECLARE_METATYPE(EjectOutcome)

class TestDialog : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        tree = std::make_unique<TempTree>();
        tree->makeFolder("card");
        tree->makeFolder("disk");
        faulty = std::make_unique<FaultyFileSystem>(real);
        gate = std::make_unique<Gate>(*faulty);
        host = std::make_unique<FakeTransferHost>(*faulty);
        host->Text1->setText(tree->path("card"));
        host->Text2->setText(tree->path("disk"));
        host->show();
        setMousePointer(MousePointer::Default);
        prompts.shown.clear();
        prompts.stopAnswer = false;
    }

    void cleanup()
    {
        // A test that failed half-way must not leave a transfer waiting.
        gate->release();
        prompts.whileAsking = nullptr;
        prompts.questions.clear();
        QTRY_COMPARE(dialogWindows(), 0);
        host.reset();
        gate.reset();
        faulty.reset();
        tree.reset();
        setMousePointer(MousePointer::Default);
    }

    void windowAtLoad();
    void wholeTransfer_data();
    void wholeTransfer();
    void nothingSelectedStillMakesTheFolder();
    void failingRun_data();
    void failingRun();
    void nameTooLongFailsAlone();
    void inputIgnoredDuringRun();
    void stopAsked_data();
    void stopAsked();
    void questionUpWhileTheRunEnds();
    void questionBoxTakesInputAlone();
    void ejectIsOfferedForAnEmptiedCard_data();
    void ejectIsOfferedForAnEmptiedCard();

private:
    void addSources(const QList<SourceFile> &sources);
    void addExisting(const QStringList &existing);
    void runAndAnswer();
    void addPhotos(const QStringList &names);
    void checkEndOfRun(const QString &kind);
    bool nothingLost(const QStringList &sourceNames, const QString &diskFolder) const;

    PosixFileSystem real;
    std::unique_ptr<FaultyFileSystem> faulty; // every run goes through it; no faults unless a test asks
    std::unique_ptr<Gate> gate;
    std::unique_ptr<TempTree> tree;
    std::unique_ptr<FakeTransferHost> host;
    ScriptedPrompts prompts;
};

void TestDialog::addSources(const QList<SourceFile> &sources)
{
    QStringList selected;
    for (const SourceFile &source : sources) {
        tree->write("card/" + source.name, contentOf(source.name));
        if (source.selected)
            selected << source.name;
    }
    host->showSourceFolder();
    host->selectOnly(selected);
}

void TestDialog::addExisting(const QStringList &existing)
{
    for (const QString &entry : existing) {
        if (entry.endsWith('/'))
            tree->makeFolder("disk/" + entry);
        else
            tree->write("disk/" + entry, "old");
    }
}

void TestDialog::runAndAnswer()
{
    prompts.shown.clear();
    QTest::mouseClick(host->Command1, Qt::LeftButton);
    QTRY_COMPARE(prompts.shown.size(), size_t(1));
}

// What every run ends with, finished or failed.
void TestDialog::checkEndOfRun(const QString &kind)
{
    const ScriptedPrompts::Shown &message = prompts.shown.front();
    QCOMPARE(message.kind, kind);
    QVERIFY(!message.progressWindowLoaded);
    QVERIFY(!message.progressWindowVisible);
    QVERIFY(!message.clipPlaying);
    QCOMPARE(message.pointer, MousePointer::Arrow);
    QCOMPARE(mousePointer(), MousePointer::Arrow);
    QCOMPARE(host->Text1->text(), tree->folder("card"));
    QCOMPARE(host->Text2->text().back(), QChar('/'));
    QVERIFY(host->everySourceEntrySelected());
    QTRY_COMPARE(dialogWindows(), 0);
}

// Every source's content is still in the card folder or in the disk folder
// under its own name in lower case, and no half-written file is left
// anywhere.
bool TestDialog::nothingLost(const QStringList &sourceNames, const QString &diskFolder) const
{
    for (const QString &name : sourceNames) {
        const bool kept = tree->exists("card/" + name) && tree->read("card/" + name) == contentOf(name);
        const QString copy = diskFolder + name.toLower();
        const bool copied = tree->exists(copy) && tree->read(copy) == contentOf(name);
        if (!kept && !copied)
            return false;
    }
    for (const QString &file : filesBelow(tree->path()))
        if (file.section('/', -1).startsWith('.'))
            return false;
    return true;
}

void TestDialog::windowAtLoad()
{
    addSources({{"a.jpg", true}});
    host->move(100, 80);
    Dialog::start(*host, *faulty);
    Dialog *dialog = Dialog::loaded();
    QVERIFY(dialog);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("転送中！！"));
    QCOMPARE(dialog->parentWidget(), host.get()); // owned by the main window: no task bar entry of its own
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->frameGeometry().width(), 407);
    QCOMPARE(dialog->height(), 81); // the frame may not cut the bar off
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY((dialog->frameGeometry().center() - host->frameGeometry().center()).manhattanLength() <= 2);

    QCOMPARE(clipOf(dialog)->geometry(), QRect(24, 8, 265, 33));
    QVERIFY(clipOf(dialog)->isPlaying()); // the clip built beside the program
    QCOMPARE(barOf(dialog)->geometry(), QRect(16, 56, 369, 17));
    QVERIFY(barOf(dialog)->isHidden());
    QCOMPARE(barOf(dialog)->minimum(), 0);
    QCOMPARE(barOf(dialog)->maximum(), 100);
    // A screen reader names the bar and the clip when they show.
    for (QWidget *control : {static_cast<QWidget *>(barOf(dialog)), static_cast<QWidget *>(clipOf(dialog))})
        QVERIFY(isJapanese(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name)));
    QVERIFY(timerOf(dialog)->isActive());
    QCOMPARE(timerOf(dialog)->interval(), 10);

    // Loading it again while it is loaded does nothing.
    Dialog::start(*host, *faulty);
    QCOMPARE(Dialog::loaded(), dialog);
    QCOMPARE(dialogWindows(), 1);

    QTRY_COMPARE(prompts.shown.size(), size_t(1));
    QCOMPARE(prompts.shown.front().text, QStringLiteral("処理が終了しました。"));
}

void TestDialog::wholeTransfer_data()
{
    QTest::addColumn<TransferCase>("run");

    TransferCase numbered;
    numbered.settings.newFolderName = "trip";
    numbered.settings.autoCreateFolder = 1;
    numbered.settings.autoRename = 1;
    numbered.settings.namePattern = "img##";
    numbered.settings.deleteAfterTransfer = 1;
    numbered.sources = {{"DSC00001.JPG", true}, {"写真２.JPG", true}, {"memo.txt", false}};
    numbered.existing = {"trip(1)/"};
    numbered.copies = {{"trip(2)/img01.jpg", "DSC00001.JPG"}, {"trip(2)/img02.jpg", "写真２.JPG"}};
    numbered.sourceListAfter = {"memo.txt"};
    QTest::newRow("numbered folder and names, sources deleted") << numbered;

    TransferCase skipping;
    skipping.settings.newFolderName = "Photos";
    skipping.settings.upperCaseNames = 1;
    skipping.sources = {{"DSC00001.JPG", true}, {"dsc00002.jpg", true}, {"写真３.jpg", true}};
    skipping.existing = {"photos/", "photos/DSC00002.JPG"};
    skipping.copies = {{"photos/DSC00001.JPG", "DSC00001.JPG"}, {"photos/写真３.JPG", "写真３.jpg"}};
    skipping.sourceListAfter = {"DSC00001.JPG", "dsc00002.jpg", "写真３.jpg"};
    skipping.closingMessage = "処理が終了しました。\n\n転送したファイル: 2 件\n転送していないファイル: 1 件\n"
                              "・書き込み先に同じ名前のファイルがあるため、転送していません: 1 件";
    QTest::newRow("existing folder, existing file skipped, upper case") << skipping;

    TransferCase overwriting;
    overwriting.settings.overwriteFiles = 1;
    overwriting.sources = {{"A.JPG", true}, {"b.jpg", true}};
    overwriting.existing = {"a.jpg"};
    overwriting.copies = {{"a.jpg", "A.JPG"}, {"b.jpg", "b.jpg"}};
    overwriting.sourceListAfter = {"A.JPG", "b.jpg"};
    overwriting.destinationListAfter = {"a.jpg", "b.jpg"};
    QTest::newRow("no folder, overwriting, lower case") << overwriting;

    // What stays on the card is said below the closing sentence.
    TransferCase keptOnCard;
    keptOnCard.settings.deleteAfterTransfer = 1;
    keptOnCard.sources = {{"A.JPG", true}, {"B.JPG", true}, {"C.JPG", true}};
    keptOnCard.existing = {"a.jpg", "c.jpg/"};
    keptOnCard.copies = {{"b.jpg", "B.JPG"}};
    keptOnCard.sourceListAfter = {"A.JPG", "C.JPG"};
    keptOnCard.destinationListAfter = {"a.jpg", "b.jpg"};
    keptOnCard.closingMessage = "処理が終了しました。\n\n転送したファイル: 1 件\n読込先に残ったファイル: 2 件\n"
                                "・書き込み先に同じ名前のファイルがあるため、転送していません: 1 件\n"
                                "・書き込み先に同じ名前のフォルダがあるため、転送していません: 1 件";
    QTest::newRow("deleting, a name taken and a folder in the way") << keptOnCard;

    TransferCase caseVariants;
    caseVariants.settings.overwriteFiles = 1;
    caseVariants.settings.deleteAfterTransfer = 1;
    caseVariants.sources = {{"A.JPG", true}, {"a.jpg", true}};
    caseVariants.copies = {{"a.jpg", "A.JPG"}};
    caseVariants.sourceListAfter = {"a.jpg"};
    caseVariants.destinationListAfter = {"a.jpg"};
    caseVariants.closingMessage = "処理が終了しました。\n\n転送したファイル: 1 件\n読込先に残ったファイル: 1 件\n"
                                  "・この転送の別のファイルと同じ名前になるため、転送していません: 1 件";
    QTest::newRow("deleting, two sources differing in case") << caseVariants;
}

void TestDialog::wholeTransfer()
{
    QFETCH(TransferCase, run);
    addSources(run.sources);
    addExisting(run.existing);
    host->settings = run.settings;
    QStringList expectedFiles;
    for (const QString &entry : run.existing)
        if (!entry.endsWith('/'))
            expectedFiles << entry;

    runAndAnswer();

    checkEndOfRun("inform");
    QCOMPARE(prompts.shown.front().text, run.closingMessage);
    // The box's details name every file that did not go the plain way.
    for (const SourceFile &source : run.sources) {
        const bool plain = !source.selected || std::any_of(run.copies.begin(), run.copies.end(), [&](const auto &copy) {
            return copy.second == source.name;
        });
        QCOMPARE(prompts.shown.front().details.contains(source.name + ": "), !plain);
    }
    for (const auto &[diskPath, sourceName] : run.copies) {
        QCOMPARE(tree->read("disk/" + diskPath), contentOf(sourceName));
        expectedFiles << diskPath;
    }
    expectedFiles.removeDuplicates();
    expectedFiles.sort();
    QCOMPARE(filesBelow(tree->path("disk")), expectedFiles);
    QCOMPARE(host->entries(host->File1), run.sourceListAfter);
    QCOMPARE(host->entries(host->File2), run.destinationListAfter);
}

void TestDialog::nothingSelectedStillMakesTheFolder()
{
    addSources({{"a.jpg", false}, {"b.jpg", false}});
    host->settings.newFolderName = "batch";
    host->settings.autoCreateFolder = 1;

    runAndAnswer();

    checkEndOfRun("inform");
    QVERIFY(tree->exists("disk/batch(1)"));
    QCOMPARE(tree->entries("disk/batch(1)"), QStringList());
    QCOMPARE(tree->entries("card"), QStringList({"a.jpg", "b.jpg"}));
}

void TestDialog::failingRun_data()
{
    QTest::addColumn<bool>("destinationMissing");
    QTest::addColumn<int>("failingCopy");  // 0: none
    QTest::addColumn<int>("failingCheck"); // 0: none
    QTest::addColumn<bool>("namesJournaled");
    QTest::addColumn<QStringList>("messageParts");
    QTest::addColumn<QStringList>("keptOnCard");

    QTest::newRow("destination folder missing")
        << true << 0 << 0 << true << QStringList{"転送先のフォルダを用意できませんでした。", "(エラー 76)", "missing"}
        << QStringList{"a.jpg", "写真２.jpg", "写真３.jpg"};
    QTest::newRow("disk full at the second file")
        << false << 2 << 0 << true
        << QStringList{"ファイルの転送が途中で止まりました。", "ファイル: 写真２.jpg", "(エラー 61)"}
        << QStringList{"写真２.jpg", "写真３.jpg"};
    // The copies checked before the bad one are moved, their names kept by the disk's journal.
    QTest::newRow("third copy wrong, names journaled")
        << false << 0 << 3 << true << QStringList{"(エラー 57)"} << QStringList{"写真３.jpg"};
    // A disk without such a journal may have lost the names of copies that
    // checked out: one wrong copy keeps every source.
    QTest::newRow("third copy wrong, names not journaled")
        << false << 0 << 3 << false << QStringList{"(エラー 57)"} << QStringList{"a.jpg", "写真２.jpg", "写真３.jpg"};
}

void TestDialog::failingRun()
{
    QFETCH(bool, destinationMissing);
    QFETCH(int, failingCopy);
    QFETCH(int, failingCheck);
    QFETCH(bool, namesJournaled);
    QFETCH(QStringList, messageParts);
    QFETCH(QStringList, keptOnCard);
    const QStringList sources{"a.jpg", "写真２.jpg", "写真３.jpg"};
    addSources({{sources[0], true}, {sources[1], true}, {sources[2], true}});
    host->settings.deleteAfterTransfer = 1;
    host->settings.newFolderName = "out";
    if (destinationMissing)
        host->Text2->setText(tree->path("missing"));
    if (failingCopy)
        faulty->failCall(FaultyFileSystem::Op::Stage, failingCopy, 61);
    if (failingCheck)
        faulty->failCall(FaultyFileSystem::Op::Verify, failingCheck, 57);
    faulty->namesJournaled = namesJournaled;

    runAndAnswer();

    checkEndOfRun("warn");
    for (const QString &part : messageParts)
        QVERIFY2(prompts.shown.front().text.contains(part), qPrintable(prompts.shown.front().text));
    QCOMPARE(tree->entries("card"), keptOnCard);
    QVERIFY(nothingLost(sources, "disk/out/"));
    QCOMPARE(host->entries(host->File2), QStringList());
}

// Lower-cased, this name takes 365 bytes: more than the disk's 255. Its
// photo fails alone and stays on the card; the others are moved.
void TestDialog::nameTooLongFailsAlone()
{
    const QString longName = "0" + QString(120, QChar(0x023A)) + ".JPG";
    addSources({{"a.jpg", true}, {longName, true}});
    host->settings.deleteAfterTransfer = 1;

    runAndAnswer();

    checkEndOfRun("inform");
    const ScriptedPrompts::Shown &closing = prompts.shown.front();
    QVERIFY2(closing.text.contains("・転送に失敗しました: 1 件"), qPrintable(closing.text));
    QVERIFY2(closing.details.contains("名前が長すぎます。"), qPrintable(closing.details));
    QCOMPARE(tree->entries("card"), QStringList({longName}));
    QCOMPARE(tree->entries("disk"), QStringList({"a.jpg"}));
}

void TestDialog::inputIgnoredDuringRun()
{
    addSources({{"a.jpg", true}, {"b.jpg", true}});
    gate->hold(Gate::Op::Stage);
    prompts.shown.clear();
    Dialog::start(*host, *faulty);
    Dialog *dialog = Dialog::loaded();
    QSignalSpy values(barOf(dialog), &QProgressBar::valueChanged);
    QTRY_VERIFY(gate->reached(Gate::Op::Stage));
    QTRY_VERIFY(barOf(dialog)->isVisible());

    // Clicks, keys, shortcuts and the main window's close button go
    // nowhere; Esc and the close button of the progress window only ask
    // whether to stop (answered no here).
    QTest::mouseClick(host->probe, Qt::LeftButton);
    QTest::mouseClick(host->Command1, Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Escape);
    host->activateWindow(); // the window manager lets a click raise it, even now
    QTRY_COMPARE(QApplication::activeWindow(), host.get());
    QTest::keyClick(host.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(host.get(), Qt::Key_Escape);
    pressCloseButton(dialog);
    pressCloseButton(host.get());
    QTRY_COMPARE(prompts.questions.size(), size_t(2));
    QCOMPARE(host->probeClicks, 0);
    QCOMPARE(host->startRequests, 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(host->isVisible());
    QCOMPARE(Dialog::loaded(), dialog);
    QCOMPARE(mousePointer(), MousePointer::Hourglass);

    // The window stays alive meanwhile: the clip goes on.
    const int frame = clipOf(dialog)->currentFrame();
    QTRY_VERIFY(clipOf(dialog)->currentFrame() != frame);

    gate->release();
    QTRY_COMPARE(prompts.shown.size(), size_t(1));
    checkEndOfRun("inform");
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last().first().toInt(), 100);
    QCOMPARE(tree->read("disk/a.jpg"), contentOf("a.jpg"));

    // Once the run has ended, input reaches the windows again.
    QTest::mouseClick(host->probe, Qt::LeftButton);
    QCOMPARE(host->probeClicks, 1);
    host->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), host.get());
    QTest::keyClick(host.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(host->startRequests, 1);
    QTRY_COMPARE(prompts.shown.size(), size_t(2));
}

void TestDialog::addPhotos(const QStringList &names)
{
    QList<SourceFile> sources;
    for (const QString &name : names)
        sources.push_back({name, true});
    addSources(sources);
    QCOMPARE(host->entries(host->File1), names);
}

void TestDialog::stopAsked_data()
{
    using Op = FaultyFileSystem::Op;
    QTest::addColumn<StopCase>("run");

    // Sixteen photos moved in batches of four: a batch is flushed while
    // the next fills, named when that one is full, and its copies are
    // checked and their sources deleted once the names are durable.
    QTest::newRow("while the first photo is copied") << StopCase{{{Op::Stage, 1}}, false, true, 1};
    QTest::newRow("in the middle of a batch, the close button") << StopCase{{{Op::Stage, 6}}, true, true, 6};
    QTest::newRow("while the first batch is checked and the 13th photo copied")
        << StopCase{{{Op::Verify, 1}, {Op::Stage, 13}}, false, true, 13};
    QTest::newRow("while its copy is named") << StopCase{{{Op::Name, 3}}, false, true, 8};
    // Every photo is taken: what is left is checked and deleted as usual.
    QTest::newRow("during the last checks") << StopCase{{{Op::Verify, 16}}, true, true, 16, false};
    QTest::newRow("answered no") << StopCase{{{Op::Stage, 2}}, false, false, 16, false};
    QTest::newRow("answered no, the close button") << StopCase{{{Op::Verify, 5}}, true, false, 16, false};
}

// Every photo is on the card or, checked, on the disk; the closing message
// and both lists say what the disk holds.
void TestDialog::stopAsked()
{
    QFETCH(StopCase, run);
    const QStringList photos = photoNames(16);
    addPhotos(photos);
    host->settings.deleteAfterTransfer = 1;
    faulty->stagedAtOnce = 8; // batches of four
    for (const auto &[op, k] : run.holds)
        gate->hold(op, k);
    prompts.stopAnswer = run.answer;

    Dialog::start(*host, *faulty);
    Dialog *dialog = Dialog::loaded();
    for (const auto &[op, k] : run.holds)
        QTRY_VERIFY(gate->reached(op, k));
    if (run.closeButton)
        pressCloseButton(dialog);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_COMPARE(prompts.questions.size(), size_t(1));
    const ScriptedPrompts::Shown &question = prompts.questions.front();
    QCOMPARE(question.text, QStringLiteral("転送を中止しますか？"));
    QVERIFY(question.progressWindowVisible);
    QVERIFY(question.clipPlaying);
    QCOMPARE(question.pointer, MousePointer::Arrow);
    QCOMPARE(mousePointer(), MousePointer::Hourglass); // answered: the run goes on to its end
    QVERIFY(prompts.shown.empty());
    gate->release();

    QTRY_COMPARE(prompts.shown.size(), size_t(1));
    checkEndOfRun("inform");
    QStringList onDisk;
    for (const QString &photo : photos.mid(0, run.moved))
        onDisk << photo.toLower();
    const QStringList onCard = photos.mid(run.moved);
    QCOMPARE(tree->entries("disk"), onDisk);
    QCOMPARE(tree->entries("card"), onCard);
    QVERIFY(nothingLost(photos, "disk/"));
    QCOMPARE(faulty->calls(FaultyFileSystem::Op::Verify), run.moved); // no source deleted unchecked
    QCOMPARE(host->entries(host->File1), onCard);
    QCOMPARE(host->entries(host->File2), onDisk);
    const ScriptedPrompts::Shown &closing = prompts.shown.front();
    if (run.stopped) {
        QCOMPARE(closing.text,
                 QStringLiteral("転送を中止しました。\n\n転送したファイル: %1 件\n読込先に残ったファイル: %2 件\n"
                                "・転送が途中で止まったため、転送していません: %2 件")
                     .arg(run.moved)
                     .arg(onCard.size()));
        for (const QString &photo : photos)
            QCOMPARE(closing.details.contains(photo + ": "), onCard.contains(photo));
    } else {
        QCOMPARE(closing.text, QStringLiteral("処理が終了しました。"));
    }
}

// The question stops nothing by itself: the transfer goes on to its end
// while it is up, and the window waits for the answer before it goes.
void TestDialog::questionUpWhileTheRunEnds()
{
    const QStringList photos = photoNames(6);
    addPhotos(photos);
    host->settings.deleteAfterTransfer = 1;
    gate->hold(FaultyFileSystem::Op::Stage, 3);
    prompts.stopAnswer = true; // too late
    bool windowStayed = false;
    QPointer<Dialog> dialog;
    prompts.whileAsking = [&] {
        gate->release();
        QTRY_COMPARE(tree->entries("card"), QStringList());
        QTRY_VERIFY(!dialog || barOf(dialog)->isHidden()); // the pass is over
        QVERIFY(prompts.shown.empty());
        windowStayed = dialog && Dialog::loaded() == dialog && dialog->isVisible() && clipOf(dialog)->isPlaying();
    };

    Dialog::start(*host, *faulty);
    dialog = Dialog::loaded();
    QTRY_VERIFY(gate->reached(FaultyFileSystem::Op::Stage, 3));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_COMPARE(prompts.shown.size(), size_t(1));

    QCOMPARE(prompts.questions.size(), size_t(1));
    QVERIFY(windowStayed);
    checkEndOfRun("inform");
    QCOMPARE(prompts.shown.front().text, QStringLiteral("処理が終了しました。"));
    QCOMPARE(tree->entries("disk").size(), photos.size());
    QVERIFY(nothingLost(photos, "disk/"));
}

// The real question box: its buttons answer it (Enter and Esc say no), while
// every other window still takes no input.
void TestDialog::questionBoxTakesInputAlone()
{
    const QStringList photos = photoNames(3);
    addPhotos(photos);
    host->settings.deleteAfterTransfer = 1;
    gate->hold(FaultyFileSystem::Op::Stage, 2);
    Dialog::start(*host, *faulty);
    Dialog *dialog = Dialog::loaded();
    QTRY_VERIFY(gate->reached(FaultyFileSystem::Op::Stage, 2));

    // The message boxes themselves, until the question has been answered
    // (or the test has failed).
    struct RealBoxes {
        explicit RealBoxes(Prompts &scripted) : scripted(scripted) { setPrompts(nullptr); }
        ~RealBoxes() { setPrompts(&scripted); }
        Prompts &scripted;
    };
    auto realBoxes = std::make_unique<RealBoxes>(prompts);
    QStringList asked;
    QList<MousePointer> pointers;
    QList<bool> yesAndNo;
    QList<int> unanswered;
    int answers = 0;
    const std::function<void(QMessageBox &)> replies[] = {
        [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox &box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); },
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Noted, not asserted here: the box must be answered whatever it shows.
        asked << box->text();
        pointers << mousePointer();
        yesAndNo << (box->button(QMessageBox::Yes) && box->button(QMessageBox::No) && box->buttons().size() == 2);
        QTest::mouseClick(host->probe, Qt::LeftButton); // still nothing
        if (answers < 3)
            replies[answers](*box);
        // Keys and clicks take effect at once: a box still up did not get
        // them, and is closed here so that the test cannot hang on it.
        if (box->isVisible()) {
            unanswered << answers;
            box->setResult(QMessageBox::No);
            box->hide(); // which no input guard can hold up
        }
        ++answers;
    });
    poll.start(10);
    for (int round = 1; round <= 3; ++round) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_COMPARE(answers, round);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    poll.stop();
    realBoxes.reset();

    QCOMPARE(asked, QStringList(3, QStringLiteral("転送を中止しますか？")));
    QCOMPARE(pointers, QList<MousePointer>(3, MousePointer::Arrow));
    QCOMPARE(yesAndNo, QList<bool>(3, true));
    QCOMPARE(unanswered, QList<int>());
    QCOMPARE(host->probeClicks, 0);
    gate->release();
    QTRY_COMPARE(prompts.shown.size(), size_t(1));
    checkEndOfRun("inform");
    QVERIFY(prompts.shown.front().text.startsWith(QStringLiteral("転送を中止しました。")));
    QCOMPARE(tree->entries("card"), photos.mid(2));
    QCOMPARE(tree->entries("disk"), QStringList({photos[0].toLower(), photos[1].toLower()}));
}

void TestDialog::ejectIsOfferedForAnEmptiedCard_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("nameTaken"); // a selected file is skipped and stays
    QTest::addColumn<bool>("diskFull");  // the run fails
    QTest::addColumn<bool>("removable");
    QTest::addColumn<bool>("ejectPressed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("afterwards"); // the kind and start of the message after ejecting; empty: none

    const int ejected = int(EjectOutcome::Ejected);
    QTest::newRow("emptied, ejected") << true << false << false << true << true << ejected << true
                                      << "inform カードを取り出しました。";
    QTest::newRow("emptied, not asked to eject") << true << false << false << true << false << ejected << true << "";
    QTest::newRow("emptied, but busy") << true << false << false << true << true << int(EjectOutcome::Busy) << true
                                       << "warn カードのファイルを使っているプログラムがあるため";
    QTest::newRow("emptied, but it failed") << true << false << false << true << true << int(EjectOutcome::Failed)
                                            << true << "warn カードを取り出せませんでした。";
    QTest::newRow("a selected file stayed") << true << true << false << true << true << ejected << false << "";
    QTest::newRow("copied, not moved") << false << false << false << true << true << ejected << false << "";
    QTest::newRow("on no removable drive") << true << false << false << false << true << ejected << false << "";
    QTest::newRow("the run failed") << true << false << true << true << true << ejected << false << "";
}

// The closing box offers to eject a card only when a move took every
// selected file off it and it sits on a removable drive.
void TestDialog::ejectIsOfferedForAnEmptiedCard()
{
    QFETCH(bool, move);
    QFETCH(bool, nameTaken);
    QFETCH(bool, diskFull);
    QFETCH(bool, removable);
    QFETCH(bool, ejectPressed);
    QFETCH(int, answer);
    QFETCH(bool, offered);
    QFETCH(QString, afterwards);
    ScriptedEjector ejector;
    ejector.removable = removable;
    ejector.answer = EjectOutcome(answer);
    host->ejector = &ejector;
    prompts.takeAction = ejectPressed;
    prompts.actions.clear();
    addSources(
        {{"DCIM/100CANON/IMG_0001.JPG", true}, {"DCIM/101CANON/IMG_0002.JPG", true}, {"MISC/AUTPRINT.MRK", true}});
    QCOMPARE(host->entries(host->File1), QStringList({"DCIM/100CANON/IMG_0001.JPG", "DCIM/101CANON/IMG_0002.JPG"}));
    host->settings.deleteAfterTransfer = move ? 1 : 0;
    if (nameTaken)
        addExisting({"img_0002.jpg"});
    if (diskFull)
        faulty->failCall(FaultyFileSystem::Op::Stage, 2, 61);

    prompts.shown.clear();
    QTest::mouseClick(host->Command1, Qt::LeftButton);
    QTRY_VERIFY(!prompts.shown.empty());
    QTRY_COMPARE(prompts.shown.size(), size_t(afterwards.isEmpty() ? 1 : 2));
    QCOMPARE(prompts.actions, offered ? QStringList{"カードを取り出す"} : QStringList());
    QCOMPARE(ejector.ejected, offered && ejectPressed ? QStringList{tree->folder("card")} : QStringList());
    if (!afterwards.isEmpty()) {
        const ScriptedPrompts::Shown &after = prompts.shown.back();
        QVERIFY2((after.kind + " " + after.text).startsWith(afterwards), qPrintable(after.text));
    }
    host->ejector = nullptr;
}

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
