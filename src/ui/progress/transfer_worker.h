#pragma once

#include "copy_pass.h"
#include "file_system.h"
#include "program_error.h"
#include "transfer_report.h"
#include "transfer_settings.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace pakuro {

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
    // Asks the transfer to stop, from the thread that created the worker:
    // it takes no further file, settles the ones in flight as after a
    // failure and ends with report().stopped set. Asked after the last
    // file was taken, it changes nothing.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    // After finished(): what became of every entry, and why the transfer
    // stopped early, if it did.
    const TransferReport &report() const { return report_; }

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
    TransferReport report_;
    std::atomic<bool> stopRequested_ = false;
};

} // namespace pakuro
