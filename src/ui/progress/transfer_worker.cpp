#include "transfer_worker.h"

#include "transfer.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <new>

namespace pakuro {
namespace {

// The copy pass's progress, sent on as the worker's signals.
class SignallingSink : public ProgressSink {
public:
    explicit SignallingSink(TransferWorker &worker) : worker_(worker) {}

    void showBar() override { emit worker_.barShown(); }
    void setValue(float percent) override
    {
        const int whole = std::clamp(int(std::lround(percent)), 0, 100);
        if (whole != shown_) {
            shown_ = whole;
            emit worker_.progressChanged(whole);
        }
    }
    void hideBar() override { emit worker_.barHidden(); }
    bool stopRequested() override { return worker_.stopRequested(); }

private:
    TransferWorker &worker_;
    int shown_ = -1;
};

} // namespace

TransferWorker::TransferWorker(TransferSettings settings, SourceList entries, FileSystem &fs, QObject *parent)
    : QObject(parent), settings_(std::move(settings)), entries_(std::move(entries)), fs_(fs)
{
}

TransferWorker::~TransferWorker()
{
    if (thread_)
        thread_->wait();
}

void TransferWorker::start()
{
    thread_.reset(QThread::create([this] { run(); }));
    // QThread::finished comes from the worker thread: queued to this one,
    // after every progress signal.
    connect(thread_.get(), &QThread::finished, this, &TransferWorker::finished, Qt::QueuedConnection);
    thread_->start();
}

void TransferWorker::run()
{
    SignallingSink sink(*this);
    try {
        report_ = runTransfer(settings_, entries_, sink, fs_);
    } catch (const std::bad_alloc &) {
        // Memory running out must not take the program down in the middle
        // of a transfer; it ends the transfer like a failure.
        report_.failure = ProgramError(err::OutOfMemory, QString());
    } catch (const std::exception &error) {
        report_.failure =
            ProgramError(err::PathFileAccess, QString(), Detail::Text).withText(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace pakuro
