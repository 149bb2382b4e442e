// The startup load: every failure is passed over and the next step runs,
// so that the window always opens, at worst on the program folder.

#include "preset_fields.h"
#include "preset_flows.h"
#include "preset_reader.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "window_fields.h"

namespace pakuro {
namespace {

using FileList = PresetWindow::FileList;

template <class Step>
void ignoringFailure(Step step)
{
    try {
        step();
    } catch (const PlatformError &) {
    }
}

// The ten fields as the startup load applies them: those read, then empty
// texts and zero flags for the ones the file did not give.
QStringList startupFields(const QString &path, const QString &programFolder)
{
    QStringList fields;
    try {
        fields = readPresetFields(readSlotFile(path), PresetReader::Startup, path).values;
    } catch (const PlatformError &failure) {
        if (failure.number() == err::FileNotFound)
            fields = {programFolder, programFolder};
    }
    while (fields.size() < kRecordFields)
        fields.append(QString());
    return fields;
}

// A folder that does not exist falls back to the program folder; one whose
// medium is gone is passed over and keeps its text.
void pointListAt(PresetWindow &window, FileList list, QString &folder, const QString &programFolder)
{
    try {
        window.setListFolder(list, folder);
    } catch (const PlatformError &failure) {
        if (failure.number() != err::PathNotFound)
            return;
        folder = programFolder;
        ignoringFailure([&] { window.setListFolder(list, folder); });
    }
}

class HourglassPointer {
public:
    explicit HourglassPointer(PresetWindow &window) : window_(window)
    {
        window_.setMousePointer(PresetWindow::Pointer::Hourglass);
    }
    ~HourglassPointer() { window_.setMousePointer(PresetWindow::Pointer::Default); }
    HourglassPointer(const HourglassPointer &) = delete;
    HourglassPointer &operator=(const HourglassPointer &) = delete;

private:
    PresetWindow &window_;
};

} // namespace

void startupLoad(PresetWindow &window, const QString &programFolder)
{
    const HourglassPointer hourglass(window);
    const QString path = slotFilePath(programFolder, 1);
    QStringList fields = startupFields(path, programFolder);

    pointListAt(window, FileList::Source, fields[0], programFolder);
    ignoringFailure([&] { window.refreshList(FileList::Source); });
    ignoringFailure([&] { window.selectEveryEntry(); });
    pointListAt(window, FileList::Destination, fields[1], programFolder);

    for (int field = 1; field <= kRecordFields; ++field)
        ignoringFailure([&] { applyField(window, field, fields[field - 1], path); });
}

} // namespace pakuro
