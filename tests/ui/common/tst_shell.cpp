// The folder browser as the folder buttons open it: where it opens, what
// its side bar offers (the mounted removable volumes among them), and that
// a cancel gives nothing.

#include "mounted_volumes.h"
#include "mounts.h"
#include "shell.h"
#include "temp_tree.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <unistd.h>

using namespace pakuro;

namespace {

// Runs browseForFolder for folderText and, once the browser is up, hands it
// to answer. A browser that never comes up fails the test instead of
// waiting for ever.
QString browse(const QString &folderText, const std::function<void(QFileDialog &)> &answer)
{
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Another modal window may be up first; only the folder browser is handed on.
        if (auto *browser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll.stop();
            answer(*browser);
        } else if (++ticks > 3000) { // 30 s
            poll.stop();
            // Closing the stuck modal lets browseForFolder return, so the test can end and report
            // the failure.
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QFAIL("the folder browser did not come up");
        }
    });
    // The timer fires inside the modal loop that browseForFolder runs, which is how answer gets to
    // the browser while the call is still blocked.
    poll.start(10);
    return browseForFolder(nullptr, QStringLiteral("フォルダを選択してね"), folderText);
}

// A mounted volume where the desktop mounts the user's cards, made for the
// test and taken away after it. Needs root.
class VolumeForTheUser {
public:
    VolumeForTheUser()
    {
        // Without root whyNot_ is set at once and path_ stays empty.
        if (::geteuid() != 0) {
            whyNot_ = "mounting a volume needs root";
            return;
        }
        const QString media = QStringLiteral("/run/media/root");
        // Walks up from the media folder to the first one that exists, putting each missing folder
        // in front: with only /run there, made_ becomes /run/media, /run/media/root.
        for (QString folder = media; !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
            made_.prepend(folder);
        // The process id in the name keeps test runs that overlap from sharing a mount point.
        path_ = media + QStringLiteral("/PAKURO-TEST-%1").arg(QCoreApplication::applicationPid());
        made_ << path_;
        mount_ = std::make_unique<TmpfsMount>(path_, "1m");
        if (!mount_->available())
            whyNot_ = mount_->whyNot();
    }
    ~VolumeForTheUser()
    {
        // Unmounted first, since a folder still in use as a mount point cannot be removed.
        mount_.reset();
        // Innermost first: rmdir removes only empty folders, so each parent is empty once its
        // child is gone.
        for (auto folder = made_.crbegin(); folder != made_.crend(); ++folder)
            QDir().rmdir(*folder);
    }
    bool available() const { return whyNot_.isEmpty(); }
    QString whyNot() const { return whyNot_; }
    QString path() const { return path_; }

private:
    QStringList made_; // the folders made for it, outermost first
    QString path_;
    std::unique_ptr<TmpfsMount> mount_;
    QString whyNot_;
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void startsAtTheFolderOfTheBox_data();
    void startsAtTheFolderOfTheBox();
    void theBrowserOpensThereAndOffersThePlaces();
    void aChosenFolderComesBackACancelGivesNothing();
    void aMountedCardIsOffered();
};

void TestShell::startsAtTheFolderOfTheBox_data()
{
    // Text starting with "~/" is rewritten to an absolute path inside the tree before the call.
    QTest::addColumn<QString>("text");     // "~/..." relative to the tree
    QTest::addColumn<QString>("expected"); // relative to the tree; "HOME" the home folder, "/" the root

    QTest::newRow("the folder") << "~/card"
                                << "card";
    QTest::newRow("with a final separator") << "~/card/"
                                            << "card";
    QTest::newRow("a line break typed after it") << "~/card\n"
                                                 << "card";
    QTest::newRow("Japanese folder") << "~/写真"
                                     << "写真";
    // A missing path falls back to its nearest existing parent, however many levels are gone.
    QTest::newRow("gone: its parent") << "~/card/gone"
                                      << "card";
    QTest::newRow("gone two levels deep") << "~/card/gone/deeper/"
                                          << "card";
    QTest::newRow("a file: its folder") << "~/card/a.jpg"
                                        << "card";
    QTest::newRow("the root") << "/"
                              << "/";
    // Empty, blank and relative texts all start at the home folder.
    QTest::newRow("empty") << ""
                           << "HOME";
    QTest::newRow("white space") << " \n "
                                 << "HOME";
    QTest::newRow("relative") << "photos"
                              << "HOME";
}

void TestShell::startsAtTheFolderOfTheBox()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TempTree tree;
    tree.write("card/a.jpg", "x");
    tree.makeFolder("写真");
    if (text.startsWith("~/"))
        text = tree.folder() + text.mid(2);
    const QString where = expected == "HOME" ? QDir::homePath() : expected == "/" ? "/" : tree.path(expected);
    QCOMPARE(browsingStart(text), where);
}

void TestShell::theBrowserOpensThereAndOffersThePlaces()
{
    TempTree tree;
    tree.makeFolder("card/DCIM");
    QString directory;
    QString title;
    QList<QUrl> places;
    // The start folder does not exist, so the browser must open at its parent card/DCIM; the
    // answer copies what it shows and cancels.
    browse(tree.path("card/DCIM/gone"), [&](QFileDialog &browser) {
        directory = browser.directory().absolutePath();
        title = browser.windowTitle();
        places = browser.sidebarUrls();
        browser.reject();
    });
    QCOMPARE(directory, tree.path("card/DCIM"));
    QCOMPARE(title, QStringLiteral("フォルダを選択してね"));
    QCOMPARE(places, browsingPlaces());
    QCOMPARE(places.value(0), QUrl::fromLocalFile(QDir::homePath()));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder is offered only when it exists and is not the home folder itself, which
    // is already first.
    QCOMPARE(places.contains(QUrl::fromLocalFile(pictures)),
             QFileInfo(pictures).isDir() && pictures != QDir::homePath());
    for (const QString &volume : removableVolumes())
        QVERIFY(places.contains(QUrl::fromLocalFile(volume)));
}

void TestShell::aChosenFolderComesBackACancelGivesNothing()
{
    TempTree tree;
    tree.makeFolder("card/DCIM/100CANON");
    const QString chosen = browse(tree.path("card"), [&](QFileDialog &browser) {
        browser.setDirectory(tree.path("card/DCIM/100CANON"));
        // The chosen folder is what the browser shows at the moment it is accepted.
        static_cast<QDialog &>(browser).accept(); // OK, as the user presses it
    });
    QCOMPARE(chosen, tree.path("card/DCIM/100CANON"));
    // A cancel returns an empty string, not the start folder.
    QCOMPARE(browse(tree.path("card"), [](QFileDialog &browser) { browser.reject(); }), QString());
}

void TestShell::aMountedCardIsOffered()
{
    VolumeForTheUser card;
    // Needs root for the mount; elsewhere the test is skipped with the reason given.
    if (!card.available())
        QSKIP(qPrintable(card.whyNot()));
    // removableVolumes must see the new mount before the side bar can be expected to offer it.
    QVERIFY(removableVolumes().contains(card.path()));
    QList<QUrl> places;
    // An empty text starts the browser at home; only its side bar matters here.
    browse(QString(), [&](QFileDialog &browser) {
        places = browser.sidebarUrls();
        browser.reject();
    });
    QVERIFY(places.contains(QUrl::fromLocalFile(card.path())));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
