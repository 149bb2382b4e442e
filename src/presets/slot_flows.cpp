// Slot selection, reload and save: the flows the user starts on a slot.

#include "preset_flows.h"
#include "preset_reader.h"
#include "preset_record.h"
#include "slot_file_io.h"
#include "slot_files.h"
#include "window_fields.h"

namespace pakuro {
namespace {

using FileList = PresetWindow::FileList;

// Runs the steps of slot selection and reload under their failure policy.
class PromptingSteps {
public:
    explicit PromptingSteps(PresetWindow &window) : window_(window) {}

    // Runs step, and again after each failure for a missing medium or path
    // that the user answers with Retry. False when the flow must end.
    template<class Step> bool run(Step step)
    {
        for (;;) {
            try {
                step();
                return true;
            } catch (const ProgramError &failure) {
                const int number = failure.number();
                const bool mediumMissing = number == err::DeviceUnavailable || number == err::PathNotFound;
                if (!mediumMissing || !window_.retryOrCancel(QStringLiteral("ディスクがセットされていません。")))
                    return false;
            }
        }
    }

private:
    PresetWindow &window_;
};

void loadSlot(PresetWindow &window, const QString &slotFolder, int slot, PresetReader reader)
{
    const QString path = slotFilePath(slotFolder, slot);
    PromptingSteps steps(window);

    QStringList fields;
    const bool read = steps.run([&] {
        PresetFields got = readPresetFields(readSlotFile(path), reader, path);
        if (got.failure)
            throw *got.failure;
        fields = std::move(got.values);
    });
    if (!read)
        return;

    bool going = steps.run([&] { window.setListFolder(FileList::Source, fields[0]); }) &&
                 steps.run([&] { window.refreshList(FileList::Source); }) &&
                 steps.run([&] { window.selectEveryEntry(); }) &&
                 steps.run([&] { window.setListFolder(FileList::Destination, fields[1]); }) &&
                 steps.run([&] { window.refreshList(FileList::Destination); });
    for (int field = 1; going && field <= fields.size(); ++field)
        going = steps.run([&] { applyField(window, field, fields[field - 1], path); });
    if (going)
        window.beep();
}

} // namespace

void selectSlot(PresetWindow &window, const QString &slotFolder, int slot)
{
    loadSlot(window, slotFolder, slot, PresetReader::SlotSelection);
}

void reloadSlot(PresetWindow &window, const QString &slotFolder)
{
    loadSlot(window, slotFolder, window.selectedSlot(), PresetReader::Reload);
}

void saveSlot(PresetWindow &window, const QString &slotFolder)
{
    const QString path = slotFilePath(slotFolder, window.selectedSlot());
    const TransferSettings settings = settingsShownBy(window);
    requireStorable(settings, path);
    writeSlotFile(path, formatRecord(settings));
    window.beep();
}

} // namespace pakuro
