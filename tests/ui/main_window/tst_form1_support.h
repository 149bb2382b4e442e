#pragma once

// Helpers shared by the main window's tests.

#include "file_list_box.h"
#include "form1.h"
#include "mouse_pointer.h"
#include "posix_file_system.h"
#include "prompts.h"
#include "state_check_box.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The main window's controls, found by their object names (the names the
// window's design gives them), for tests to press, type into and read.
struct Form1Controls {
    explicit Form1Controls(const QWidget &form) : form_(form) {}

    template<typename Control> Control *find(const char *name) const
    {
        auto *control = form_.findChild<Control *>(QLatin1String(name));
        if (!control)
            qFatal("the main window has no %s", name);
        return control;
    }

    const QWidget &form_;
    QPlainTextEdit *const Text1 = find<QPlainTextEdit>("Text1");
    QPlainTextEdit *const Text2 = find<QPlainTextEdit>("Text2");
    QLineEdit *const Text3 = find<QLineEdit>("Text3");
    QLineEdit *const Text4 = find<QLineEdit>("Text4");
    QCheckBox *const Check1 = find<QCheckBox>("Check1");
    QCheckBox *const Check2 = find<QCheckBox>("Check2");
    QCheckBox *const Check3 = find<QCheckBox>("Check3");
    QCheckBox *const Check4 = find<QCheckBox>("Check4");
    QCheckBox *const Check5 = find<QCheckBox>("Check5");
    QCheckBox *const Check6 = find<QCheckBox>("Check6");
    QRadioButton *const Option1 = find<QRadioButton>("Option1");
    QRadioButton *const Option2 = find<QRadioButton>("Option2");
    QRadioButton *const Option3 = find<QRadioButton>("Option3");
    QPushButton *const Command1 = find<QPushButton>("Command1");
    QPushButton *const Command2 = find<QPushButton>("Command2");
    QPushButton *const Command3 = find<QPushButton>("Command3");
    QPushButton *const Command4 = find<QPushButton>("Command4");
    QPushButton *const Command5 = find<QPushButton>("Command5");
    QPushButton *const Command6 = find<QPushButton>("Command6");
    pakuro::FileListBox *const File1 = find<pakuro::FileListBox>("File1");
    pakuro::FileListBox *const File2 = find<pakuro::FileListBox>("File2");
    QLabel *const Image1 = find<QLabel>("Image1");
    QLabel *const Image2 = find<QLabel>("Image2");
    QLabel *const Label1 = find<QLabel>("Label1");
    QLabel *const Label2 = find<QLabel>("Label2");
    QLabel *const Label3 = find<QLabel>("Label3");
    QLabel *const Label8 = find<QLabel>("Label8");
    QMenu *const menuFile = find<QMenu>("File");
    QAction *const menuNew = find<QAction>("new");
    QAction *const menuSave = find<QAction>("save");
    QAction *const menuStart = find<QAction>("start");
    QAction *const menuEnd = find<QAction>("end");
    QAction *const menuVer = find<QAction>("ver");
    QAction *const menuHelp = find<QAction>("Help");
};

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

    const Form1Controls ui{*this};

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
    bool informWithAction(QWidget *owner, const QString &text, const QString &detail, const QString &action) override
    {
        inform(owner, text, detail);
        offered << action;
        return false;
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
    bool yesOrNo(QWidget *, const QString &text) override
    {
        asked << text;
        return yes;
    }

    QStringList informed, warned, asked, details, offered;
    bool yes = false; // the answer to a yes-or-no question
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
inline void typeFolders(TestWindow &form, const QString &source, const QString &destination)
{
    form.ui.Text1->setPlainText(source);
    form.ui.Text2->setPlainText(destination);
    form.pointSourceList(source);
    form.pointDestinationList(destination);
}

// Sets a check box as a preset or the program does (0, 1 or 2).
inline void setCheck(QCheckBox *box, pakuro::CheckState state)
{
    pakuro::setCheckStateOf(box, state);
}

// A mouse press and release on an entry, as the user makes it.
inline void clickEntry(pakuro::FileListBox *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint where = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, where);
    // Pictures are read off the window's thread: the hourglass stays up
    // until every one asked for has come. The time-out guards against a hang.
    QTRY_VERIFY_WITH_TIMEOUT(pakuro::mousePointer() != pakuro::MousePointer::Hourglass, 120000);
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
