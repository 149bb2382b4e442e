#include "fake_preset_window.h"

#include "program_error.h"

#include <QDir>
#include <QFileInfo>

using namespace pakuro;

namespace {

QString listName(PresetWindow::FileList list)
{
    return list == PresetWindow::FileList::Source ? "File1" : "File2";
}

// Throws as a file list does for a folder it cannot show.
void requireFolder(const FakePresetWindow &window, const QString &folder)
{
    if (window.unreachable.contains(folder))
        throw ProgramError(err::DeviceUnavailable, folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw ProgramError(err::PathNotFound, folder);
}

} // namespace

FakePresetWindow::FakePresetWindow()
{
    texts[3] = "###";
    listFolders.fill(QDir::currentPath());
}

void FakePresetWindow::setText(int box, const QString &text)
{
    texts.at(box - 1) = text;
    log << QString("Text%1 := %2").arg(box).arg(text);
}

void FakePresetWindow::setCheck(int box, CheckState state)
{
    if (state < 0 || state > 2)
        throw std::logic_error("a flow set a box to a state it cannot show");
    checks.at(box - 1) = state;
    log << QString("Check%1 := %2").arg(box).arg(state);
}

void FakePresetWindow::setListFolder(FileList list, const QString &folder)
{
    try {
        requireFolder(*this, folder);
    } catch (const ProgramError &failure) {
        log << QString("%1 → %2 fails %3").arg(listName(list), folder).arg(failure.number());
        throw;
    }
    listFolders[int(list)] = folder;
    log << QString("%1 → %2").arg(listName(list), folder);
}

void FakePresetWindow::refreshList(FileList list)
{
    requireFolder(*this, listFolders[int(list)]);
    log << listName(list) + " refreshed";
}

void FakePresetWindow::selectEveryEntry()
{
    log << "File1 all selected";
}

void FakePresetWindow::beep()
{
    log << "beep";
}

void FakePresetWindow::setMousePointer(Pointer pointer)
{
    log << QString("pointer %1").arg(int(pointer));
}

bool FakePresetWindow::retryOrCancel(const QString &text)
{
    ++prompts;
    log << "prompt " + text;
    return answer();
}

QStringList FakePresetWindow::state() const
{
    QStringList all(texts.begin(), texts.end());
    for (CheckState state : checks)
        all << QString::number(state);
    return all << listFolders[0] << listFolders[1];
}
