#pragma once

#include "copy_pass.h"
#include "file_system.h"
#include "program_error.h"
#include "setting_fields.h"
#include "shell.h"
#include "slot_files.h"
#include "transfer_settings.h"

#include <QImage>
#include <QMainWindow>

#include <array>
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
class PreviewLoader;
class StateCheckBox;

// A folder browser: shows a dialog titled title over owner, opening at the
// folder folderText names, and gives the chosen folder, or an empty text
// when the user cancels.
using FolderChooser = std::function<QString(QWidget *owner, const QString &title, const QString &folderText)>;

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
//
// The controls are its own: others reach them through the operations
// below. Each control carries its design name as its object name ("Text1",
// "Check1", "Command1", "File1"...), by which tests find it.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    enum class List { Source /* File1 */, Destination /* File2 */ };

    // Builds the window with its controls cleared; nothing is read yet.
    explicit Form1(Form1Setup setup, QWidget *parent = nullptr);
    ~Form1() override;

    // The program's start: fills the controls from the preset of slot 1,
    // or points both boxes at the fallback folder when there is none.
    void startupLoad();

    // The settings as the controls show them now.
    TransferSettings settings() const;
    // The control that shows one setting (kSettingFields names it): the
    // text of a text field, the check state of a flag field.
    QString settingText(const SettingField &field) const;
    void setSettingText(const SettingField &field, const QString &text);
    CheckState settingState(const SettingField &field) const;
    // Sets a flag's box to 0, 1 or 2 (grayed). The box's click reaction runs
    // when, and only when, the state changes. Throws ProgramError 380 for
    // any other state, leaving the box as it was.
    void setSettingState(const SettingField &field, CheckState state);
    // Writes the folder texts of both lists (Text1, Text2).
    void setFolderTexts(const QString &sourceFolder, const QString &destinationFolder);

    // The slot of the selected option button: 1, 2 or 3.
    int selectedSlot() const;

    // The entries of File1 with their selected flags.
    SourceList sourceEntries() const;
    // Points a list at folder and lists it. Throws ProgramError 76 (folder
    // missing, or a text that names no folder: empty or white space) or 68
    // (medium gone); the list then keeps its folder, entries and selection.
    void setListFolder(List list, const QString &folder);
    // Lists the list's folder again; throws and keeps as above.
    void refreshList(List list);
    // Selects every entry of File1.
    void selectEverySourceEntry();
    // Points File1 at folder, lists it and selects every entry.
    void pointSourceList(const QString &folder);
    // Points File2 at folder and lists it.
    void pointDestinationList(const QString &folder);
    // Makes folder the source: File1 pointed at it with every entry
    // selected, and Text1 showing it. Throws as pointSourceList, and then
    // changes nothing.
    void showSourceFolder(const QString &folder);

    // Flows started from the window's controls and menus.
    void chooseSourceFolder();
    void chooseDestinationFolder();
    // Ends the program at once: nothing is asked or saved, and no window's
    // closing reaction runs.
    void exitProgram();
    virtual void startTransfer();
    virtual void reloadPreset();
    virtual void savePreset();
    // Loads the preset of slot (1, 2 or 3), whose option button was just
    // selected.
    virtual void selectSlot(int slot);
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
    void findSettingControls();
    void connectControls();
    void connectMenus();
    void connectKeys();
    void nameControls();
    void setFocusOrder();
    void showInitialFolders();
    void sizeToClientArea();

    FileListBox *listBox(List list) const;
    QPlainTextEdit *folderBox(const FileListBox *list) const;
    QCheckBox *flagBox(const SettingField &field) const;

    void showPatternBoxAsChecked();
    void clearPreviewWhenOff();
    QString entryPath(const FileListBox *list) const;
    void preview(FileListBox *list, QLabel *image, QLabel *placeholder);
    void showPreview(QLabel *image, const QImage &picture);
    void openEntry(FileListBox *list);
    void chooseFolder(List list);
    void warn(const ProgramError &error);

    // The folder row.
    QPushButton *chooseSourceButton = nullptr;      // Command5 "読み込み先"
    QPushButton *chooseDestinationButton = nullptr; // Command6 "書き込み先"
    StateCheckBox *previewBox = nullptr;            // Check6
    QPlainTextEdit *sourceFolderBox = nullptr;      // Text1
    QPlainTextEdit *destinationFolderBox = nullptr; // Text2
    // The preview frames, their pictures and placeholders.
    PictureBox *sourceFrame = nullptr;        // Picture1
    PictureBox *destinationFrame = nullptr;   // Picture2
    QLabel *sourceImage = nullptr;            // Image1
    QLabel *destinationImage = nullptr;       // Image2
    QLabel *sourcePlaceholder = nullptr;      // Label1 "読込先画像"
    QLabel *destinationPlaceholder = nullptr; // Label2 "書込先画像"
    PreviewLoader *previews = nullptr;        // reads their pictures off the window's thread
    FileListBox *sourceList = nullptr;        // File1
    FileListBox *destinationList = nullptr;   // File2
    // The options.
    StateCheckBox *deleteAfterTransferBox = nullptr; // Check1
    StateCheckBox *autoCreateFolderBox = nullptr;    // Check2
    StateCheckBox *overwriteBox = nullptr;           // Check3
    StateCheckBox *autoRenameBox = nullptr;          // Check4
    StateCheckBox *upperCaseBox = nullptr;           // Check5
    QLabel *newFolderNameLabel = nullptr;            // Label3 "作成ﾌｫﾙﾀﾞ"
    QLineEdit *newFolderNameBox = nullptr;           // Text3
    QLabel *namePatternLabel = nullptr;              // Label8 "ファイル名"
    QLineEdit *namePatternBox = nullptr;             // Text4
    // The preset slots and the command buttons.
    std::array<QRadioButton *, kSlotCount> slotButtons{}; // Option1..Option3
    QPushButton *reloadButton = nullptr;                  // Command3 "更新(R)"
    QPushButton *saveButton = nullptr;                    // Command4 "保存(C)"
    QPushButton *startButton = nullptr;                   // Command1 "開始(S)"
    QPushButton *exitButton = nullptr;                    // Command2 "終了(Q)"
    // The menus.
    QMenu *fileMenu = nullptr;      // File "ファイル"
    QAction *reloadItem = nullptr;  // new
    QAction *saveItem = nullptr;    // save
    QAction *startItem = nullptr;   // start
    QAction *exitItem = nullptr;    // end
    QAction *versionItem = nullptr; // ver
    QAction *helpItem = nullptr;    // Help
    // The control of each setting, in the order of kSettingFields.
    std::array<QWidget *, kRecordFields> settingControls{};

    std::unique_ptr<TransferHost> transferHost_;
    FileSystem &fs_;
    const PresetFolders folders_;
    const FolderChooser chooseFolder_;
    bool centred_ = false;
};

} // namespace pakuro
