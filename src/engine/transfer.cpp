#include "transfer.h"

#include "destination.h"

namespace pakuro {

QString runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                    FileSystem &fs)
{
    normaliseFolders(settings);
    const QString destination = prepareDestination(settings, fs);
    CopyStart(destination, settings, entries, progress, fs);
    return destination;
}

} // namespace pakuro
