// The flows the main window starts that live elsewhere: the preset slots,
// the transfer, the about box and the help file.
#include "dialog.h"
#include "form1.h"
#include "form1_preset_window.h"
#include "form1_transfer_host.h"
#include "frm_about.h"
#include "help_viewer.h"
#include "preset_flows.h"
#include "program_error.h"
#include "prompts.h"
#include "shown_message.h"
#include "slot_files.h"

namespace pakuro {

// A Form1PresetWindow holds only a reference to this window and is made afresh for each flow,
// living just for that call.
void Form1::startupLoad()
{
    Form1PresetWindow presets(*this);
    pakuro::startupLoad(presets, folders_.presets, folders_.fallback);
}

void Form1::startTransfer()
{
    // The host is made on the first transfer and kept, so later transfers reuse the same host and
    // its card ejector.
    if (!transferHost_)
        transferHost_ = std::make_unique<Form1TransferHost>(*this);
    Dialog::start(*transferHost_, fs_);
}

void Form1::reloadPreset()
{
    Form1PresetWindow presets(*this);
    reloadSlot(presets, folders_.presets);
}

void Form1::savePreset()
{
    Form1PresetWindow presets(*this);
    try {
        // If preparing the slot folder throws, the save is skipped; only ProgramError is caught
        // and shown, under a fixed first line.
        prepareSlotFolder(folders_.presets);
        saveSlot(presets, folders_.presets);
    } catch (const ProgramError &failure) {
        prompts().warn(this, QStringLiteral("設定を保存できませんでした。\n") + shownMessage(failure), {});
    }
}

void Form1::selectSlot(int slot)
{
    Form1PresetWindow presets(*this);
    // The slot number is passed through to the flow unchanged.
    pakuro::selectSlot(presets, folders_.presets, slot);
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
