/*
 * Builds TransferSettings from four texts and six check states, for tests that write a slot file
 * or work out the window state a flow should leave.
 */
#pragma once

#include "preset_fields.h"

#include <array>

// A record of settings, written out in the record's field order.
inline pakuro::TransferSettings presetOf(QString source, QString destination, QString folder, QString pattern,
                                         std::array<pakuro::CheckState, 6> flags)
{
    pakuro::TransferSettings settings;
    settings.sourceFolder = std::move(source);
    settings.destinationFolder = std::move(destination);
    settings.newFolderName = std::move(folder);
    settings.namePattern = std::move(pattern);
    // Record fields count from 1 and the flags follow the texts, so the first flag field takes
    // flags[0].
    for (int field = pakuro::kTextFields + 1; field <= pakuro::kRecordFields; ++field)
        pakuro::flagField(settings, field) = flags[field - pakuro::kTextFields - 1];
    return settings;
}
