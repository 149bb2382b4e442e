// Any bytes at all in a slot file: every reader must end without a crash,
// a hang or a read past the input, return no more fields than it asks for,
// and apply what it read without anything but a ProgramError. A record
// that applies whole must also survive a save and a reload unchanged.

#include "preset_fields.h"
#include "preset_reader.h"
#include "preset_record.h"

#include <cstdint>
#include <cstdlib>

using namespace pakuro;

namespace {

const QString kPath = QStringLiteral("/fuzz/vemli1.ini");

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void saveAndReloadUnchanged(const TransferSettings &settings)
{
    try {
        requireStorable(settings, kPath);
    } catch (const ProgramError &) {
        return; // a text with a double quote is refused by the save
    }
    const PresetFields again = readPresetFields(formatRecord(settings), PresetReader::Reload, kPath);
    check(!again.failure);
    TransferSettings reloaded;
    applyFields(reloaded, again.values, kPath);
    check(reloaded == settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the decoder reads libFuzzer's own buffer, whose end is guarded.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (PresetReader reader : {PresetReader::Startup, PresetReader::SlotSelection, PresetReader::Reload}) {
        const PresetFields got = readPresetFields(file, reader, kPath);
        check(got.values.size() <= fieldCount(reader));
        check(got.failure.has_value() == (got.values.size() < fieldCount(reader)));

        TransferSettings settings;
        try {
            applyFields(settings, got.values, kPath);
        } catch (const ProgramError &) {
            continue;
        }
        if (reader == PresetReader::Reload && !got.failure)
            saveAndReloadUnchanged(settings);
    }
    return 0;
}
