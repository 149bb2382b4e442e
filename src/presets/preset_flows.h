#pragma once

#include "preset_window.h"

namespace pakuro {

// The four flows between the main window and the slot files. Each takes
// the folder of the slot files as it was when the window was created.

// The startup load, run when the main window is created: reads slot 1
// from slotFolder and fills the controls and both lists, falling back to
// fallbackFolder (the program folder of a portable copy, Pictures of an
// installed one: see presetFoldersFor). Never throws a ProgramError; the
// pointer is the hourglass throughout.
//   1. Open and read slot 1 with the startup reader. Missing file (53):
//      source and destination are fallbackFolder, the rest stays empty
//      or 0. Any other failure: the fields read before it are kept, the
//      rest are empty texts and 0.
//   2. Source list to the source folder. 76: the source becomes
//      fallbackFolder and the list is pointed there. 68 or other: ignored
//      (the list keeps its folder; Text1 still shows the stored path).
//   3. Refresh the source list, select every entry (each failure ignored).
//   4. Destination list likewise, with the same fallback for 76.
//   5. Text1..Text4, Check1..Check6 from the fields; a flag that is not a
//      check state (380, 6) leaves its box as it was, the others still apply.
void startupLoad(PresetWindow &window, const QString &slotFolder, const QString &fallbackFolder);

// Slot selection (Option1..Option3): fields 1-9 of slot, the slot whose
// option button was just selected. Check6 is not touched.
// Reload ("更新(R)"): all ten fields of the selected slot, Check6 included.
//
// Steps, in order: open and read the slot file; source list to field 1,
// refresh, select every entry; destination list to field 2, refresh;
// Text1..Text4 := fields 1-4; Check1.. := fields 5...; beep.
// A failing step:
//   68 or 76: the prompt "ディスクがセットされていません。" (Retry/Cancel);
//             Retry runs that step again, as often as asked; Cancel ends
//             the flow.
//   53 (the slot file is missing, its folder too: an installed copy
//             before its first save): the flow ends; nothing has changed.
//   any other (62 short file, 380 or 6 bad flag...): the flow ends
//             without a message.
// The flow ends without the beep; the steps done before stay done. The
// file is closed before any control changes. Never throws a ProgramError.
void selectSlot(PresetWindow &window, const QString &slotFolder, int slot);
void reloadSlot(PresetWindow &window, const QString &slotFolder);

// Save ("保存(C)"): writes Text1..Text4 and Check1..Check6 into the
// selected slot's file, then beeps. Throws ProgramError (without the
// beep) when the save fails: 380 when a text holds a double quote, which
// a slot file cannot carry; 76, 70, 61, 57 as writeSlotFile says. The old
// slot file then stays as it was. The caller shows error.message(), which
// names the file and the reason.
void saveSlot(PresetWindow &window, const QString &slotFolder);

} // namespace pakuro
