/*
 * Builds the main window: the constructor creates every control at its fixed place inside a
 * central area, then the menus, then looks up the setting controls by object name, and then wires
 * signals, keys, focus order and size. The order is needed, since findSettingControls finds
 * controls by the object names place() gave them, and the key filter and the tab chain need every
 * field built first. A press on a list previews its entry, a double click opens it, and checking
 * an option button loads that slot's preset. The first time the window is shown, it centres itself
 * on its screen.
 */
#include "form1.h"

#include "file_list_box.h"
#include "gothic_font.h"
#include "indicator_fit_style.h"
#include "mouse_pointer.h"
#include "pakuro_version.h"
#include "picture_box.h"
#include "preview_loader.h"
#include "program_icon.h"
#include "state_check_box.h"
#include "transfer_host.h"
#include "twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace pakuro {
namespace {

// The area below the menu bar, in logical pixels (9030 × 5055 twips).
constexpr QSize kClientSize(602, 337);
// Point sizes for gothicFont: kLargeFont is for the choose buttons and the preview placeholders,
// kFieldFont for the folder boxes, the two line edits and their labels.
constexpr qreal kLargeFont = 12.0;
constexpr qreal kFieldFont = 11.25;

// Gives control the object name by which findSettingControls and tests find it, and its geometry
// within its parent. It returns control, so that one expression creates, places and stores a
// control.
template<typename Control> Control *place(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// The font is set here, so the control keeps its own gothic font at pointSize and does not take
// the window font that the constructor sets.
template<typename Control>
Control *placeInFont(Control *control, const char *name, const QRect &geometry, qreal pointSize)
{
    control->setFont(gothicFont(pointSize));
    return place(control, name, geometry);
}

// A multi-line box for a folder path. With no horizontal scroll bar, a long path wraps inside the
// box instead of scrolling sideways.
QPlainTextEdit *newFolderBox(QWidget *area, const char *name, const QRect &geometry)
{
    auto *box = placeInFont(new QPlainTextEdit(area), name, geometry, kFieldFont);
    // Tab moves on to the next control, as in any other field of the window.
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

// A caption in the field font, its text held to the top left of its rectangle.
QLabel *fieldLabel(QWidget *area, const QString &caption, const char *name, const QRect &geometry)
{
    auto *label = placeInFont(new QLabel(caption, area), name, geometry, kFieldFont);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Lets the menu's shortcuts win over the text boxes' own keys: Ctrl+C in
// a folder box saves the preset, as everywhere else in the window.
class MenuShortcutsFirst : public QObject {
public:
    MenuShortcutsFirst(QMenu *menu, QObject *parent) : QObject(parent), menu_(menu) {}

protected:
    // Qt offers ShortcutOverride to the focused widget first, and a text box claims keys such as
    // Ctrl+C for itself. Returning true with the event ignored keeps the box from claiming the
    // key, so the menu's shortcut fires.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // keyCombination keeps the modifiers with the key, so Ctrl+C compares equal to the item's
        // Ctrl+C.
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action : menu_->actions()) {
            // Items without a shortcut, the separator among them, never match.
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                event->ignore(); // not taken by the box: the shortcut fires
                return true;
            }
        }
        // Every other key reaches the box as usual, so typing and the box's other keys still work.
        return false;
    }

private:
    QMenu *menu_;
};

} // namespace

Form1::Form1(Form1Setup setup, QWidget *parent)
    : QMainWindow(parent), fs_(setup.fs), folders_(std::move(setup.folders)),
      chooseFolder_(std::move(setup.chooseFolder))
{
    setWindowTitle(
        QStringLiteral("%1 Ver%2.%3").arg(QLatin1String(kApplicationTitle)).arg(kVersionMajor).arg(kVersionMinor));
    setWindowIcon(programIcon());
    setFont(gothicFont()); // the controls without a font of their own use it
    // CustomizeWindowHint drops the default buttons, so the title bar gets only minimise and
    // close, with no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The controls sit on a plain widget below the menu bar. Their rectangles are in that widget's
    // coordinates, so the menu bar's height does not shift them.
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(area);
    createFolderRow(area);
    createPreviewFrames(area);
    createFileLists(area);
    createOptionBoxes(area);
    createSlotButtons(area);
    createCommandButtons(area);
    createMenus();
    // Must run after every control exists and has its name. It asserts when a name is missing.
    findSettingControls();
    // Only the four text fields get the filter, and fileMenu holds the items whose shortcuts must
    // win.
    auto *shortcutsFirst = new MenuShortcutsFirst(fileMenu, this);
    for (QWidget *box :
         std::initializer_list<QWidget *>{sourceFolderBox, destinationFolderBox, newFolderNameBox, namePatternBox})
        box->installEventFilter(shortcutsFirst);
    connectControls();
    connectMenus();
    connectKeys();
    nameControls();
    fitIndicatorsToHeight(area);
    setFocusOrder();
    showInitialFolders();
    // Sized last, once the menu bar exists, because its height is added to the client area.
    sizeToClientArea();
}

Form1::~Form1() = default;

void Form1::createFolderRow(QWidget *area)
{
    chooseSourceButton = placeInFont(new QPushButton(QStringLiteral("読み込み先"), area), "Command5",
                                     twipsRect(600, 120, 1815, 375), kLargeFont);
    chooseDestinationButton = placeInFont(new QPushButton(QStringLiteral("書き込み先"), area), "Command6",
                                          twipsRect(3840, 120, 1815, 375), kLargeFont);
    previewBox =
        place(new StateCheckBox(QStringLiteral("プレビュー"), area), "Check6", twipsRect(7800, 240, 2295, 255));
    sourceFolderBox = newFolderBox(area, "Text1", twipsRect(120, 600, 2895, 780));
    destinationFolderBox = newFolderBox(area, "Text2", twipsRect(3240, 600, 2895, 780));
}

// Frame holds references to the member pointers, so one loop body fills the members of both
// frames. names gives the object names of the box, the image and the placeholder, in that order.
void Form1::createPreviewFrames(QWidget *area)
{
    struct Frame {
        PictureBox *&box;
        QLabel *&image;
        QLabel *&placeholder;
        const char *names[3];
        QString caption;
        QRect boxGeometry;
        QRect imageGeometry;
    };
    const Frame frames[] = {
        {sourceFrame,
         sourceImage,
         sourcePlaceholder,
         {"Picture1", "Image1", "Label1"},
         QStringLiteral("読込先画像"),
         twipsRect(6240, 630, 2685, 1980),
         twipsRect(0, 0, 2655, 2115)},
        {destinationFrame,
         destinationImage,
         destinationPlaceholder,
         {"Picture2", "Image2", "Label2"},
         QStringLiteral("書込先画像"),
         twipsRect(6240, 2880, 2685, 2025),
         twipsRect(0, 0, 2655, 1995)},
    };
    for (const Frame &frame : frames) {
        frame.box = place(new PictureBox(area), frame.names[0], frame.boxGeometry);
        // The image and the placeholder are children of the picture box's client area, so their
        // rectangles are relative to it.
        QWidget *client = frame.box->clientArea();
        frame.image = place(new QLabel(client), frame.names[1], frame.imageGeometry);
        frame.image->setScaledContents(true); // the picture takes the image's own size
        frame.placeholder =
            placeInFont(new QLabel(frame.caption, client), frame.names[2], twipsRect(720, 840, 1215, 255), kLargeFont);
        // The placeholder takes the frame's window and window-text colours,
        // so it reads on a light palette as on a dark one.
        frame.placeholder->setBackgroundRole(QPalette::Base);
        frame.placeholder->setForegroundRole(QPalette::Text);
        frame.placeholder->setAutoFillBackground(true);
        frame.placeholder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // One loader serves both frames; each loaded picture reaches showPreview together with the
    // image label it belongs to.
    previews = new PreviewLoader(this);
}

// File1 allows many selected entries, which sourceEntries reports, and reads a card whole. File2
// allows one entry and lists the folder's plain files.
void Form1::createFileLists(QWidget *area)
{
    sourceList =
        place(new FileListBox(fs_, QAbstractItemView::ExtendedSelection, FileListBox::Reads::SourceFiles, area),
              "File1", twipsRect(120, 1560, 2895, 1530));
    destinationList =
        place(new FileListBox(fs_, QAbstractItemView::SingleSelection, FileListBox::Reads::FolderFiles, area), "File2",
              twipsRect(3240, 1560, 2895, 1530));
}

void Form1::createOptionBoxes(QWidget *area)
{
    deleteAfterTransferBox = place(new StateCheckBox(QStringLiteral("転送後、ファイルを削除する。"), area), "Check1",
                                   twipsRect(240, 3315, 2535, 200));
    autoCreateFolderBox = place(new StateCheckBox(QStringLiteral("フォルダﾞを自動作成する。"), area), "Check2",
                                twipsRect(240, 3615, 2655, 255));
    overwriteBox = place(new StateCheckBox(QStringLiteral("ファイルを上書きする。"), area), "Check3",
                         twipsRect(240, 3960, 2415, 255));
    autoRenameBox = place(new StateCheckBox(QStringLiteral("ファイル名を自動変更する。"), area), "Check4",
                          twipsRect(240, 4320, 2415, 255));
    upperCaseBox = place(new StateCheckBox(QStringLiteral("ファイル名を大文字にする。"), area), "Check5",
                         twipsRect(240, 4680, 2415, 255));
    newFolderNameLabel = fieldLabel(area, QStringLiteral("作成ﾌｫﾙﾀﾞ"), "Label3", twipsRect(3240, 3360, 1095, 255));
    newFolderNameBox = placeInFont(new QLineEdit(area), "Text3", twipsRect(4320, 3255, 1815, 330), kFieldFont);
    namePatternLabel = fieldLabel(area, QStringLiteral("ファイル名"), "Label8", twipsRect(3240, 3765, 975, 255));
    namePatternBox =
        placeInFont(new QLineEdit(QStringLiteral("###"), area), "Text4", twipsRect(4320, 3720, 1815, 330), kFieldFont);
    namePatternBox->hide(); // shown while Check4 is checked
}

void Form1::createSlotButtons(QWidget *area)
{
    slotButtons = {
        place(new QRadioButton(QStringLiteral("設定１"), area), "Option1", twipsRect(3120, 4200, 975, 180)),
        place(new QRadioButton(QStringLiteral("設定２"), area), "Option2", twipsRect(4160, 4200, 975, 180)),
        place(new QRadioButton(QStringLiteral("設定３"), area), "Option3", twipsRect(5160, 4200, 855, 180)),
    };
    // Checked before connectControls runs, so this loads no preset: the toggled connection does
    // not exist yet.
    slotButtons[0]->setChecked(true);
}

void Form1::createCommandButtons(QWidget *area)
{
    // The letters in brackets are part of the captions, not access keys:
    // the menu's shortcuts do that job.
    reloadButton = place(new QPushButton(QStringLiteral("更新(R)"), area), "Command3", twipsRect(2760, 4560, 800, 375));
    saveButton = place(new QPushButton(QStringLiteral("保存(C)"), area), "Command4", twipsRect(3600, 4560, 800, 375));
    startButton = place(new QPushButton(QStringLiteral("開始(S)"), area), "Command1", twipsRect(4440, 4560, 800, 375));
    exitButton = place(new QPushButton(QStringLiteral("終了(Q)"), area), "Command2", twipsRect(5280, 4560, 800, 375));
}

// The four file items carry the shortcuts whose letters the command buttons show in their
// captions.
void Form1::createMenus()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("ファイル"));
    fileMenu->setObjectName(QStringLiteral("File"));
    reloadItem = fileMenu->addAction(QStringLiteral("更新"), QKeySequence(Qt::CTRL | Qt::Key_R));
    saveItem = fileMenu->addAction(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_C));
    startItem = fileMenu->addAction(QStringLiteral("開始"), QKeySequence(Qt::CTRL | Qt::Key_S));
    fileMenu->addSeparator()->setObjectName(QStringLiteral("line"));
    exitItem = fileMenu->addAction(QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Version and help are actions placed straight on the menu bar rather than menus, so a click
    // runs them at once.
    versionItem = menuBar()->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    helpItem = menuBar()->addAction(QStringLiteral("ヘルプ"));
    // These are actions, not widgets, so findSettingControls' findChild<QWidget *> never returns
    // them. The names are the design names tests look up.
    reloadItem->setObjectName(QStringLiteral("new"));
    saveItem->setObjectName(QStringLiteral("save"));
    startItem->setObjectName(QStringLiteral("start"));
    exitItem->setObjectName(QStringLiteral("end"));
    versionItem->setObjectName(QStringLiteral("ver"));
    helpItem->setObjectName(QStringLiteral("Help"));
}

void Form1::findSettingControls()
{
    // The settings table names each setting's control; a control missing
    // here is a fault of the program, not of anything the user did.
    for (size_t i = 0; i < kSettingFields.size(); ++i) {
        // The name is a design name such as those place() gave, e.g. "Text1" or "Check1". Entry i
        // here belongs to kSettingFields[i].
        settingControls[i] = findChild<QWidget *>(QLatin1String(kSettingFields[i].control));
        // Q_ASSERT checks only in debug builds. In a release build a missing name leaves a null
        // pointer in the array.
        Q_ASSERT(settingControls[i]);
    }
}

void Form1::connectControls()
{
    connect(chooseSourceButton, &QPushButton::clicked, this, &Form1::chooseSourceFolder);
    connect(chooseDestinationButton, &QPushButton::clicked, this, &Form1::chooseDestinationFolder);
    connect(reloadButton, &QPushButton::clicked, this, &Form1::reloadPreset);
    connect(saveButton, &QPushButton::clicked, this, &Form1::savePreset);
    connect(startButton, &QPushButton::clicked, this, &Form1::startTransfer);
    connect(exitButton, &QPushButton::clicked, this, &Form1::exitProgram);
    // Slots count from 1, while slotButtons counts from 0.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // Like a click, selecting a slot by the program loads it too.
        connect(slotButtons[slot - 1], &QRadioButton::toggled, this, [this, slot](bool selected) {
            if (selected)
                selectSlot(slot);
        });
    }
    // stateChanged also fires when the program changes a state, so setSettingState's changes run
    // these reactions as a click would.
    connect(autoRenameBox, &QCheckBox::stateChanged, this, &Form1::showPatternBoxAsChecked);
    connect(previewBox, &QCheckBox::stateChanged, this, &Form1::clearPreviewWhenOff);
    connect(previews, &PreviewLoader::loaded, this, &Form1::showPreview);
    // Once the loader has nothing left to read, the pointer goes back to the default.
    connect(previews, &PreviewLoader::idle, this, [] { setMousePointer(MousePointer::Default); });
    // mouseButtonDown comes after the press has moved the current entry, so preview reads the
    // entry just pressed.
    connect(sourceList, &FileListBox::mouseButtonDown, this,
            [this] { preview(sourceList, sourceImage, sourcePlaceholder); });
    connect(destinationList, &FileListBox::mouseButtonDown, this,
            [this] { preview(destinationList, destinationImage, destinationPlaceholder); });
    // doubleClicked is the view's own signal, and the list passed in tells openEntry which folder
    // the entry belongs to.
    connect(sourceList, &FileListBox::doubleClicked, this, [this] { openEntry(sourceList); });
    connect(destinationList, &FileListBox::doubleClicked, this, [this] { openEntry(destinationList); });
}

void Form1::connectMenus()
{
    // The menu items run the same slots as the command buttons, so a shortcut and a click take one
    // path.
    connect(reloadItem, &QAction::triggered, this, &Form1::reloadPreset);
    connect(saveItem, &QAction::triggered, this, &Form1::savePreset);
    connect(startItem, &QAction::triggered, this, &Form1::startTransfer);
    connect(exitItem, &QAction::triggered, this, &Form1::exitProgram);
    connect(versionItem, &QAction::triggered, this, &Form1::showAbout);
    connect(helpItem, &QAction::triggered, this, &Form1::showHelp);
}

void Form1::setFocusOrder()
{
    // Top to bottom, left to right: the folder row, the folder boxes, the
    // lists, the column of options, then the fields and buttons beside it.
    QWidget *const order[] = {chooseSourceButton,
                              chooseDestinationButton,
                              previewBox,
                              sourceFolderBox,
                              destinationFolderBox,
                              sourceList,
                              destinationList,
                              deleteAfterTransferBox,
                              autoCreateFolderBox,
                              overwriteBox,
                              autoRenameBox,
                              upperCaseBox,
                              newFolderNameBox,
                              namePatternBox,
                              slotButtons[0],
                              slotButtons[1],
                              slotButtons[2],
                              reloadButton,
                              saveButton,
                              startButton,
                              exitButton};
    // Each setTabOrder call puts order[i] right after order[i - 1]. Starting at 1, 20 calls chain
    // the 21 controls, and the last one is left linked to whatever followed it before.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::sizeToClientArea()
{
    // The height is the client area's height plus the menu bar's: with a 22-pixel menu bar the
    // window becomes 602 × 359.
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
}

void Form1::showEvent(QShowEvent *event)
{
    // The base call runs first, so the window is shown and frameGeometry includes the frame before
    // it is centred.
    QMainWindow::showEvent(event);
    // Centred once, when the frame's size is known.
    if (centred_)
        return;
    // Set before moving, so any later show leaves the window where the user put it.
    centred_ = true;
    // screen() can be null when no screen is known; the window then stays where it is.
    if (const QScreen *where = screen()) {
        QRect frame = frameGeometry();
        // The whole frame, title bar included, is centred in the screen's available area, which
        // leaves out task bars.
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace pakuro
