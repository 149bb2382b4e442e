// The flows the main window starts that live elsewhere: the preset slots,
// the transfer, the about box and the help file.
#include "form1.h"

#include "dialog.h"
#include "form1_presets.h"
#include "form1_transfer.h"
#include "frm_about.h"
#include "help_viewer.h"
#include "platform_error.h"
#include "preset_flows.h"
#include "program_folder.h"
#include "slot_files.h"
#include "prompts.h"

namespace pakuro {

void Form1::startupLoad()
{
    const QString program = programFolder();
    const PresetFolders folders = presetFoldersFor(program, installationOf(program));
    slotFolder = folders.presets;
    Form1Presets presets(*this);
    pakuro::startupLoad(presets, slotFolder, folders.fallback);
}

void Form1::startTransfer()
{
    if (!transferHost_)
        transferHost_ = std::make_unique<Form1Transfer>(*this);
    Dialog::start(*transferHost_, fs_);
}

void Form1::reloadPreset()
{
    Form1Presets presets(*this);
    reloadSlot(presets, slotFolder);
}

void Form1::savePreset()
{
    Form1Presets presets(*this);
    try {
        prepareSlotFolder(slotFolder);
        saveSlot(presets, slotFolder);
    } catch (const PlatformError &failure) {
        prompts().warn(this, QStringLiteral("設定を保存できませんでした。\n") + failure.message(), {});
    }
}

void Form1::selectSlot(int slot)
{
    Q_UNUSED(slot); // the flow reads the selected option button itself
    Form1Presets presets(*this);
    pakuro::selectSlot(presets, slotFolder);
}

void Form1::showAbout()
{
    showAboutBox();
}

void Form1::showHelp()
{
    showProgramHelp();
}

} // namespace pakuro
