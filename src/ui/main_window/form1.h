#pragma once

#include "copy_pass.h"
#include "file_system.h"
#include "shell.h"
#include "slot_files.h"
#include "transfer_settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pakuro {

class FileListBox;
class TransferHost;
class PictureBox;
class StateCheckBox;

// A folder browser: shows a dialog titled title over owner and gives the
// chosen folder, or an empty text when the user cancels.
using FolderChooser = std::function<QString(QWidget *owner, const QString &title)>;

// What the main window works with, given by main; tests give their own.
struct Form1Setup {
    FileSystem &fs;        // lists folders and runs transfers; outlives the window
    PresetFolders folders; // the slot files' folder and the folder both boxes fall back to
    FolderChooser chooseFolder = browseForFolder;
};

// The main window. Its controls hold the transfer settings; its buttons,
// option buttons, menu items and shortcuts start every flow of the
// program. The area below the menu bar is 602 × 337 logical pixels and the
// controls keep their places when the frame is resized.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window with its controls cleared; nothing is read yet.
    explicit Form1(Form1Setup setup, QWidget *parent = nullptr);
    ~Form1() override;

    // The program's start: fills the controls from the preset of slot 1,
    // or points both boxes at the fallback folder when there is none.
    void startupLoad();

    // Source folder, destination folder, folder to create, name pattern.
    QPlainTextEdit *Text1;
    QPlainTextEdit *Text2;
    QLineEdit *Text3;
    QLineEdit *Text4;
    // Delete after transfer, create folder, overwrite, rename, upper case, preview.
    StateCheckBox *Check1;
    StateCheckBox *Check2;
    StateCheckBox *Check3;
    StateCheckBox *Check4;
    StateCheckBox *Check5;
    StateCheckBox *Check6;
    // The three preset slots.
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    // Start, exit, reload, save, choose source, choose destination.
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command6;
    FileListBox *File1;
    FileListBox *File2;
    PictureBox *Picture1;
    PictureBox *Picture2;
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label8;

    QMenu *menuFile;
    QAction *menuNew;
    QAction *menuSave;
    QAction *menuStart;
    QAction *menuEnd;
    QAction *menuVer;
    QAction *menuHelp;

    // The settings as the controls show them now.
    TransferSettings settings() const;
    // The controls of the settings by the numbers kSettingFields gives
    // them: Text1..Text4 (box 1..4) and Check1..Check6 (box 1..6).
    QString boxText(int box) const;
    void setBoxText(int box, const QString &text);
    StateCheckBox *checkBox(int box) const;
    // Sets a check box to 0, 1 or 2 (grayed). The box's click reaction runs
    // when, and only when, the state changes. Throws ProgramError 380 for
    // any other state, leaving the box as it was.
    void setCheckState(QCheckBox *box, CheckState state);
    // The entries of File1 with their selected flags.
    SourceList sourceEntries() const;

    // Points File1 at folder, lists it and selects every entry. Throws
    // ProgramError 76 (folder missing) or 68 (medium gone); File1 then
    // keeps its folder, entries and selection.
    void pointSourceList(const QString &folder);
    // Points File2 at folder and lists it; throws and keeps as above.
    void pointDestinationList(const QString &folder);

    // The list's folder text (Text1 for File1, Text2 for File2) with a
    // separator added when it does not end with one, followed by the
    // current entry's name (nothing when there is no current entry).
    QString entryPath(const FileListBox *list) const;

    // Flows started from the window's controls and menus.
    void chooseSourceFolder();
    void chooseDestinationFolder();
    // Ends the program at once: nothing is asked or saved, and no window's
    // closing reaction runs.
    void exitProgram();
    virtual void startTransfer();
    virtual void reloadPreset();
    virtual void savePreset();
    virtual void selectSlot(int slot); // 1, 2 or 3
    virtual void showAbout();
    virtual void showHelp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createFolderRow(QWidget *area);
    void createPreviewFrames(QWidget *area);
    void createFileLists(QWidget *area);
    void createOptionBoxes(QWidget *area);
    void createSlotButtons(QWidget *area);
    void createCommandButtons(QWidget *area);
    void createMenus();
    void connectControls();
    void connectMenus();
    void connectKeys();
    void nameControls();
    void setFocusOrder();
    void showInitialFolders();
    void sizeToClientArea();

    void showPatternBoxAsChecked();
    void clearPreviewWhenOff();
    void preview(FileListBox *list, QLabel *image, QLabel *placeholder);
    void openEntry(FileListBox *list);
    void chooseFolder(QPlainTextEdit *text, const std::function<void(const QString &)> &pointList);

    std::unique_ptr<TransferHost> transferHost_;
    FileSystem &fs_;
    const PresetFolders folders_;
    const FolderChooser chooseFolder_;
    bool centred_ = false;
};

} // namespace pakuro
