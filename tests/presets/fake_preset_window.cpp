/*
 * Gives the fake window its side effects: each setter checks the field's kind or the folder,
 * stores the value in the public arrays and appends one line to log. A list folder is accepted
 * only after requireFolder has consulted the unreachable list and the real file system; a refusal
 * is logged and rethrown, leaving the old folder. The Retry/Cancel prompt counts itself in prompts
 * and takes its answer from the answer callback. state() flattens texts, checks and both list
 * folders into one list, so a test can compare a window before and after a flow.
 */
#include "fake_preset_window.h"

#include "program_error.h"

#include <QDir>
#include <QFileInfo>

using namespace pakuro;

namespace {

// The source list is logged as "File1" and the other as "File2", the names the tests' expected log
// lines use.
QString listName(PresetWindow::FileList list)
{
    return list == PresetWindow::FileList::Source ? "File1" : "File2";
}

// Throws as a file list does for a folder it cannot show.
void requireFolder(const FakePresetWindow &window, const QString &folder)
{
    // Unreachable is checked first, so a folder that is listed there but exists still fails, as a
    // gone medium rather than a missing path.
    if (window.unreachable.contains(folder))
        throw ProgramError(err::DeviceUnavailable, folder);
    // An empty path counts as missing, not as the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw ProgramError(err::PathNotFound, folder);
}

} // namespace

FakePresetWindow::FakePresetWindow()
{
    // Only the fourth text, the name pattern, starts filled.
    texts[3] = "###";
    // Both lists start on the process's current folder, which the flow tests read back as
    // startFolder.
    listFolders.fill(QDir::currentPath());
}

void FakePresetWindow::setText(const SettingField &field, const QString &text)
{
    // A logic_error is not a ProgramError, so a flow that writes the wrong kind of field fails the
    // test instead of being handled as a file failure.
    if (field.kind != FieldKind::Text)
        throw std::logic_error("a flow set a text into a check box");
    texts.at(indexOf(field)) = text;
    log << QString("%1 := %2").arg(QLatin1String(field.control), text);
}

void FakePresetWindow::setCheck(const SettingField &field, CheckState state)
{
    if (field.kind != FieldKind::Flag || state < 0 || state > 2)
        throw std::logic_error("a flow set a box to a state it cannot show");
    // Checks follow the texts in record order, so a flag's slot is its record index minus the
    // number of texts; with four texts, record index 4 lands in checks[0].
    checks.at(indexOf(field) - texts.size()) = state;
    log << QString("%1 := %2").arg(QLatin1String(field.control)).arg(state);
}

void FakePresetWindow::setListFolder(FileList list, const QString &folder)
{
    try {
        requireFolder(*this, folder);
    } catch (const ProgramError &failure) {
        // The failed attempt is logged with the error's number before rethrowing, so the flow
        // still sees the same error.
        log << QString("%1 → %2 fails %3").arg(listName(list), folder).arg(failure.number());
        throw;
    }
    listFolders[int(list)] = folder;
    log << QString("%1 → %2").arg(listName(list), folder);
}

void FakePresetWindow::refreshList(FileList list)
{
    // Refreshing checks the list's current folder again, so a folder removed since it was set
    // fails here.
    requireFolder(*this, listFolders[int(list)]);
    log << listName(list) + " refreshed";
}

void FakePresetWindow::selectEveryEntry()
{
    // Logs only File1, the source list.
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
    // Counted before answer runs, so the callback can tell which prompt it is answering.
    ++prompts;
    log << "prompt " + text;
    return answer();
}

QStringList FakePresetWindow::state() const
{
    // Order: the four texts, the six check states as numbers, then the source and destination
    // folders, twelve entries in all, so the source folder sits at index 10.
    QStringList all(texts.begin(), texts.end());
    for (CheckState state : checks)
        all << QString::number(state);
    return all << listFolders[0] << listFolders[1];
}
