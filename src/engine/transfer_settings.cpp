/*
 * Appends the path separator to both folder texts of a settings value, wherever it is missing.
 */
#include "transfer_settings.h"

#include "name_match.h"

namespace pakuro {
namespace {

void appendSeparator(QString &folder)
{
    if (!endsWithSeparator(folder))
        folder += separator();
}

} // namespace

void normaliseFolders(TransferSettings &settings)
{
    appendSeparator(settings.sourceFolder);
    appendSeparator(settings.destinationFolder);
}

} // namespace pakuro
