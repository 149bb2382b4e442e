#pragma once

#include "program_error.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace pakuro {

// The three ways a slot file is read, one per loading flow.
enum class PresetReader {
    Startup,       // fields 1-10; 5-9 must be 16-bit numbers; 10 is taken as it stands
    SlotSelection, // fields 1-9; 5-9 must be 16-bit numbers; preview is not read
    Reload,        // fields 1-10, all taken as they stand
};

int fieldCount(PresetReader reader);

// What a reader took from a file: the fields read, in order, as text, and
// the failure that stopped it early, if any. A field "taken as it stands"
// is converted (to a check state) only when it is applied.
struct PresetFields {
    QStringList values;
    std::optional<ProgramError> failure;
};

// Reads the fields `reader` asks for from the contents of a slot file
// (decoded as preset_encoding.h says). Spaces before a field are skipped.
// A field that starts with a double quote runs to the next double quote
// (line breaks included); the field after it starts at the next comma or
// line end, or right after the quote when something else follows, so a
// quote inside a text cuts it and shifts the fields after it. An unquoted
// field runs to the next comma or line end, trailing spaces dropped.
//
// Failures, each naming path and the field: 62 at the first field the
// file does not have; for fields that must be numbers, 380 (not a number)
// and 6 (beyond 16 bits). The fields before the failure are kept.
// Never throws.
PresetFields readPresetFields(const QByteArray &file, PresetReader reader, const QString &path);

} // namespace pakuro
