#pragma once

#include "copy_pass.h"
#include "file_system.h"
#include "platform_error.h"
#include "transfer_settings.h"

#include <QObject>

#include <memory>
#include <optional>

class QThread;

namespace pakuro {

// Where a failed transfer stopped.
struct TransferFailure {
    enum class Step {
        PreparingFolder, // the destination folder could not be found or made; nothing was copied
        Copying,         // a copy or deletion failed; entries before it are handled
    };
    Step step;
    QString entryName; // the source entry being handled (Copying; empty once every entry was copied)
    PlatformError error;
};

// Runs one whole transfer (runTransfer) on a thread of its own, reporting
// progress as queued signals to the thread that created the worker.
// The settings and the source list are taken when the worker is made; fs
// must outlive the worker and be safe to use from another thread.
class TransferWorker : public QObject {
    Q_OBJECT
public:
    TransferWorker(TransferSettings settings, SourceList entries, FileSystem &fs, QObject *parent = nullptr);
    // Waits for a transfer still running: a copy is never cut off half-way.
    ~TransferWorker() override;

    void start();
    // After finished(): why the transfer stopped early, if it did.
    const std::optional<TransferFailure> &failure() const { return failure_; }

signals:
    void barShown();
    void progressChanged(int percent); // 0 to 100, only when the whole percentage changes
    void barHidden();
    void finished();

private:
    void run();

    TransferSettings settings_;
    SourceList entries_;
    FileSystem &fs_;
    std::unique_ptr<QThread> thread_;
    std::optional<TransferFailure> failure_;
};

} // namespace pakuro
