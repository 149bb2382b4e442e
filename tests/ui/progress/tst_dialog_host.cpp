/*
 * Test host that stands in for the main window, plus the timing snapshot used by the scripted
 * prompts. FakeTransferHost lays its widgets out vertically and sends the Start button and Ctrl+S
 * to Dialog::start with the shared file system. It answers the TransferHost calls from its own
 * widgets: settings come from the settings field plus the two folder boxes, source entries from
 * File1's items, and folder refreshes from the folder listing functions. ScriptedPrompts::snapshot
 * records the progress window's state at the moment a prompt comes up.
 */
#include "tst_dialog_host.h"

#include "animation.h"
#include "card_layout.h"
#include "dialog.h"
#include "folder_listing.h"
#include "top_level_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace pakuro {

FakeTransferHost::FakeTransferHost(FileSystem &fs)
    : Text1(new QLineEdit(this)), Text2(new QLineEdit(this)), File1(new QListWidget(this)),
      File2(new QListWidget(this)), Command1(new QPushButton(QStringLiteral("開始(S)"), this)),
      probe(new QPushButton(QStringLiteral("probe"), this)), fs_(fs)
{
    auto *layout = new QVBoxLayout(this);
    for (QWidget *widget : std::initializer_list<QWidget *>{Text1, Text2, File1, File2, Command1, probe})
        layout->addWidget(widget);
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lists of a thousand camera files should cost what the real lists cost.
    File1->setUniformItemSizes(true);
    File2->setUniformItemSizes(true);
    // The button and the shortcut share this lambda, so startRequests counts each start request
    // from either source, before Dialog::start runs.
    auto startTransfer = [this] {
        ++startRequests;
        Dialog::start(*this, fs_);
    };
    connect(Command1, &QPushButton::clicked, this, startTransfer);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this), &QShortcut::activated, this, startTransfer);
    connect(probe, &QPushButton::clicked, this, [this] { ++probeClicks; });
    resize(600, 400);
}

QStringList FakeTransferHost::entries(const QListWidget *list) const
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

bool FakeTransferHost::everySourceEntrySelected() const
{
    for (int i = 0; i < File1->count(); ++i) {
        // An empty File1 counts as fully selected and returns true.
        if (!File1->item(i)->isSelected())
            return false;
    }
    return true;
}

void FakeTransferHost::selectOnly(const QStringList &names)
{
    for (int i = 0; i < File1->count(); ++i)
        File1->item(i)->setSelected(names.contains(File1->item(i)->text()));
}

TransferSettings FakeTransferHost::transferSettings()
{
    // Stored settings are copied, then the folder texts overlay them, so tests change folders
    // through Text1 and Text2 rather than settings.
    TransferSettings current = settings;
    current.sourceFolder = Text1->text();
    current.destinationFolder = Text2->text();
    return current;
}

SourceList FakeTransferHost::sourceEntries()
{
    SourceList list;
    for (int i = 0; i < File1->count(); ++i)
        list.push_back({File1->item(i)->text(), File1->item(i)->isSelected()});
    return list;
}

void FakeTransferHost::setFolderTexts(const QString &sourceFolder, const QString &destinationFolder)
{
    Text1->setText(sourceFolder);
    Text2->setText(destinationFolder);
}

void FakeTransferHost::showSourceFolder()
{
    list(File1, Text1->text());
    // A freshly listed source folder starts with every entry selected.
    File1->selectAll();
}

void FakeTransferHost::showDestinationFolder()
{
    list(File2, Text2->text());
}

// As the main window's lists do, a folder that cannot be listed leaves the
// list as it was.
void FakeTransferHost::list(QListWidget *list, const QString &folder)
{
    // File1 gets the source-file listing, and any other list gets the plain listing.
    const QStringList names = list == File1 ? listSourceFiles(fs_, folder) : listFiles(fs_, folder);
    list->clear();
    list->addItems(names);
}

ScriptedPrompts::Shown ScriptedPrompts::snapshot(const QString &kind, const QString &text, const QString &details)
{
    bool visible = false;
    bool playing = false;
    // Visible and playing are true if any top-level Dialog has them.
    for (Dialog *dialog : topLevelWindowsOf<Dialog>()) {
        visible = visible || dialog->isVisible();
        playing = playing || dialog->findChild<Animation *>(QStringLiteral("Animation1"))->isPlaying();
    }
    // Loaded comes from Dialog::loaded, apart from visibility, so a loaded but hidden window
    // records loaded true and visible false.
    return {kind, text, Dialog::loaded() != nullptr, visible, playing, mousePointer(), details};
}

} // namespace pakuro
