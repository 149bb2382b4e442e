// A file whose name is not valid text (Shift_JIS from an old Windows
// archive): listed, previewed, opened and moved with its bytes intact.

#include "file_list_box.h"
#include "form1.h"
#include "native_name.h"
#include "posix_file_system.h"
#include "state_check_box.h"
#include "temp_tree.h"
#include "transfer.h"
#include "tst_form1_support.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pakuro;

namespace {

// "テスト.jpg" in Shift_JIS.
const QByteArray kShiftJisName("\x83\x65\x83\x58\x83\x67.jpg");

// The folder goes through QFile::encodeName, but the name is appended as raw bytes, so it never
// passes through QString and reaches the system calls unchanged.
QByteArray nativePathOf(const TempTree &tree, const QString &folder)
{
    return QFile::encodeName(tree.path(folder)) + '/' + kShiftJisName;
}

bool writeRaw(const QByteArray &path, const QByteArray &content)
{
    // O_EXCL makes the call fail if the file already exists, so a leftover from an earlier run is
    // never silently reused; true only if every byte was written and the close succeeded.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

QByteArray readRaw(const QByteArray &path)
{
    QFile file;
    // The raw path is opened with POSIX open and the descriptor handed to QFile, which closes it;
    // any failure yields an empty array, which cannot be told from an empty file.
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // While an instance lives, QDesktopServices sends every file URL to open() instead of starting
    // an application, and the destructor removes the handler again.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // The encoded form is kept so that the test can compare percent escapes byte for byte.
    Q_INVOKABLE void open(const QUrl &url) { urls << url.toEncoded(); }
    QList<QByteArray> urls;
};

// Discards all progress, so runTransfer can run without a progress window.
class Quiet : public ProgressSink {
    void showBar() override {}
    void setValue(float) override {}
    void hideBar() override {}
};

} // namespace

class TestRawNames : public QObject {
    Q_OBJECT
private slots:
    void listPreviewOpenAndMove();
};

void TestRawNames::listPreviewOpenAndMove()
{
    TempTree tree;
    tree.makeFolder(QStringLiteral("card"));
    tree.makeFolder(QStringLiteral("disk"));
    const QByteArray picture = encoded(twoColourPicture(64, 48), "JPG");
    QVERIFY(writeRaw(nativePathOf(tree, QStringLiteral("card")), picture));

    TestWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeFolders(form, tree.path(QStringLiteral("card")), tree.path(QStringLiteral("disk")));

    // Listed, shown with replacement characters, and kept by its bytes.
    QCOMPARE(form.ui.File1->count(), 1);
    const QString name = form.ui.File1->name(0);
    QCOMPARE(encodeName(name), kShiftJisName);
    const QString shown = form.ui.File1->model()->data(form.ui.File1->model()->index(0, 0)).toString();
    QCOMPARE(shown, QStringLiteral("\uFFFDe\uFFFDX\uFFFDg.jpg")); // the bytes that are no text

    // Previewed.
    setCheck(form.ui.Check6, 1);
    clickEntry(form.ui.File1, 0);
    QVERIFY(!form.ui.Image1->pixmap().isNull());

    // Opened by a URL that names its exact bytes.
    OpenedUrls desktop;
    const QPoint where = form.ui.File1->visualRect(form.ui.File1->model()->index(0, 0)).center();
    // The double-click lands at the centre of the first entry's rectangle, in the viewport that
    // takes the list's mouse events.
    QTest::mouseDClick(form.ui.File1->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(desktop.urls.size(), 1);
    // Each non-text byte must appear as its own percent escape; a URL built from the shown name,
    // with its replacement characters, would not end this way.
    QVERIFY(desktop.urls[0].endsWith("/card/%83e%83X%83g.jpg"));

    // Moved with deletion, by the engine the window runs.
    PosixFileSystem fs;
    TransferSettings settings = form.settings();
    // A copy of the window's settings with deletion turned on makes the run a move.
    settings.deleteAfterTransfer = 1;
    Quiet quiet;
    const TransferReport report = runTransfer(settings, form.sourceEntries(), quiet, fs);
    QVERIFY(!report.failure);
    QCOMPARE(report.entries[0].outcome, EntryOutcome::Deleted);
    QCOMPARE(readRaw(nativePathOf(tree, QStringLiteral("disk"))), picture);
    struct stat info;
    // stat returning -1 shows that the source under its raw name is gone from the card.
    QCOMPARE(::stat(nativePathOf(tree, QStringLiteral("card")).constData(), &info), -1);
    ::unlink(nativePathOf(tree, QStringLiteral("disk")).constData()); // the temporary folder cannot name it
}

QTEST_MAIN(TestRawNames)
#include "tst_raw_names.moc"
