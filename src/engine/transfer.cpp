#include "transfer.h"

#include "destination.h"

#include <QElapsedTimer>

namespace pakuro {

TransferReport runTransfer(TransferSettings &settings, const SourceList &entries, ProgressSink &progress,
                           FileSystem &fs)
{
    QElapsedTimer clock;
    clock.start();
    TransferReport report;
    report.deleteAsked = settings.deletesSources();
    startReport(report, entries);
    try {
        if (settings.sourceFolder.isEmpty())
            throw ProgramError(err::PathNotFound, QString(), QStringLiteral("読み込み先のフォルダが指定されていません。"));
        if (settings.destinationFolder.isEmpty())
            throw ProgramError(err::PathNotFound, QString(), QStringLiteral("書き込み先のフォルダが指定されていません。"));
        normaliseFolders(settings);
        const QString destination = prepareDestination(settings, fs);
        // Without a folder name the destination ends with a doubled separator.
        QString folder = destination;
        while (folder.endsWith(QStringLiteral("//")))
            folder.chop(1);
        const std::unique_ptr<FolderLock> lock = fs.lockFolder(folder);
        fs.removeLeftovers(folder);
        report.destinationFolder = destination;
        CopyStart(destination, settings, entries, progress, fs, report);
    } catch (const ProgramError &failure) {
        report.failure = failure;
    }
    report.elapsedMs = clock.elapsed();
    return report;
}

} // namespace pakuro
