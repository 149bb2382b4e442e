// The startup load: every failure is passed over and the next step runs,
// so that the window always opens, at worst on the fallback folder.

#include "preset_fields.h"
#include "preset_flows.h"
#include "preset_reader.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "window_fields.h"

namespace pakuro {
namespace {

using FileList = PresetWindow::FileList;

template<class Step> void ignoringFailure(Step step)
{
    try {
        step();
    } catch (const ProgramError &) {
    }
}

// The ten fields as the startup load applies them: those read, then empty
// texts and zero flags for the ones the file did not give.
QStringList startupFields(const QString &path, const QString &fallbackFolder)
{
    QStringList fields;
    try {
        fields = readPresetFields(readSlotFile(path), PresetReader::Startup, path).values;
    } catch (const ProgramError &failure) {
        if (failure.number() == err::FileNotFound)
            fields = {fallbackFolder, fallbackFolder};
    }
    while (fields.size() < kRecordFields)
        fields.append(QString());
    return fields;
}

// A folder that does not exist falls back to fallbackFolder; one whose
// medium is gone is passed over and keeps its text.
void pointListAt(PresetWindow &window, FileList list, QString &folder, const QString &fallbackFolder)
{
    try {
        window.setListFolder(list, folder);
    } catch (const ProgramError &failure) {
        if (failure.number() != err::PathNotFound)
            return;
        folder = fallbackFolder;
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

void startupLoad(PresetWindow &window, const QString &slotFolder, const QString &fallbackFolder)
{
    const HourglassPointer hourglass(window);
    const QString path = slotFilePath(slotFolder, 1);
    QStringList fields = startupFields(path, fallbackFolder);

    pointListAt(window, FileList::Source, fields[0], fallbackFolder);
    ignoringFailure([&] { window.refreshList(FileList::Source); });
    ignoringFailure([&] { window.selectEveryEntry(); });
    pointListAt(window, FileList::Destination, fields[1], fallbackFolder);

    for (int field = 1; field <= kRecordFields; ++field)
        ignoringFailure([&] { applyField(window, field, fields[field - 1], path); });
}

} // namespace pakuro
