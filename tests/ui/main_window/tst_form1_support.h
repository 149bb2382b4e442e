#pragma once

// Helpers shared by the main window's tests.

#include "file_list_box.h"
#include "form1.h"
#include "posix_file_system.h"
#include "prompts.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// What a test's main window works with unless the test says otherwise:
// the real file services and a slot folder of its own, fresh and empty,
// which is also the folder the boxes fall back to (as beside a portable
// copy). Nothing lying beside the test binary counts.
struct TestWindowFolders {
    QTemporaryDir slotFiles;
    pakuro::PosixFileSystem realFiles;
};

enum class TestWindowStart { Started, AsBuilt };

// What a test changes of its window's setup, one call each:
// TestWindowOptions().files(faulty).asBuilt().
struct TestWindowOptions {
    pakuro::FileSystem *fs = nullptr; // the real file services when null
    QString slotFolder;               // a fresh temporary folder when empty
    pakuro::FolderChooser chooseFolder = pakuro::browseForFolder;
    TestWindowStart start = TestWindowStart::Started;

    TestWindowOptions &files(pakuro::FileSystem &files)
    {
        fs = &files;
        return *this;
    }
    TestWindowOptions &slotFolderAt(const QString &folder)
    {
        slotFolder = folder;
        return *this;
    }
    TestWindowOptions &choosingWith(pakuro::FolderChooser chooser)
    {
        chooseFolder = std::move(chooser);
        return *this;
    }
    TestWindowOptions &asBuilt()
    {
        start = TestWindowStart::AsBuilt;
        return *this;
    }
};

// A main window for one test, built as main builds it. Started (the
// default), it then runs the program's start from slot 1 of its slot
// folder; AsBuilt leaves the controls as the window builds them.
class TestWindow : private TestWindowFolders, public pakuro::Form1 {
public:
    explicit TestWindow(const TestWindowOptions &options = {})
        : Form1(setupFor(static_cast<TestWindowFolders &>(*this), options))
    {
        if (options.start == TestWindowStart::Started)
            startupLoad();
    }

private:
    static pakuro::Form1Setup setupFor(TestWindowFolders &own, const TestWindowOptions &options)
    {
        const QString folder = options.slotFolder.isEmpty() ? own.slotFiles.path() : options.slotFolder;
        return {options.fs ? *options.fs : own.realFiles, {folder, folder}, options.chooseFolder};
    }
};

// Records the message boxes instead of showing them.
class RecordingPrompts : public pakuro::Prompts {
public:
    RecordingPrompts() { pakuro::setPrompts(this); }
    ~RecordingPrompts() override { pakuro::setPrompts(nullptr); }

    void inform(QWidget *, const QString &text, const QString &detail) override
    {
        informed << text;
        details << detail;
    }
    void warn(QWidget *, const QString &text, const QString &detail) override
    {
        warned << text;
        details << detail;
    }
    bool retryOrCancel(QWidget *, const QString &text) override
    {
        asked << text;
        return false;
    }

    QStringList informed, warned, asked, details;
};

inline QStringList namesOf(const pakuro::FileListBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->name(i);
    return names;
}

inline QList<int> selectedRows(const pakuro::FileListBox *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->isSelected(i))
            rows << i;
    }
    return rows;
}

inline void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Types the two folders into their boxes and points the lists at them.
inline void typeFolders(pakuro::Form1 &form, const QString &source, const QString &destination)
{
    form.Text1->setPlainText(source);
    form.Text2->setPlainText(destination);
    form.pointSourceList(source);
    form.pointDestinationList(destination);
}

// A mouse press and release on an entry, as the user makes it.
inline void clickEntry(pakuro::FileListBox *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint where = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where);
}

// A picture of two halves, red on the left and blue on the right, so that
// a test can tell its orientation.
inline QImage twoColourPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    return picture;
}

// Encodes picture in format ("PNG", "JPG", "BMP").
inline QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}
