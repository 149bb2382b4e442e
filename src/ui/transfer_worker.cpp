#include "transfer_worker.h"

#include "transfer.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace pakuro {
namespace {

// The copy pass's progress, sent on as the worker's signals; also notes
// how far the transfer got, for a failure report.
class SignallingSink : public ProgressSink {
public:
    explicit SignallingSink(TransferWorker &worker) : worker_(worker) {}

    void showBar() override
    {
        copying_ = true;
        emit worker_.barShown();
    }
    void setValue(float percent) override
    {
        const int whole = std::clamp(int(std::lround(percent)), 0, 100);
        if (whole != shown_) {
            shown_ = whole;
            emit worker_.progressChanged(whole);
        }
    }
    void hideBar() override { emit worker_.barHidden(); }
    void entryDone(const QString &, FileOutcome, const QString &) override { ++entriesDone_; }

    bool copying() const { return copying_; }
    size_t entriesDone() const { return entriesDone_; }

private:
    TransferWorker &worker_;
    bool copying_ = false;
    int shown_ = -1;
    size_t entriesDone_ = 0;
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
    auto fail = [&](PlatformError error) {
        const bool copying = sink.copying();
        const size_t failedEntry = sink.entriesDone();
        QString name = copying && failedEntry < entries_.size() ? entries_[failedEntry].name : QString();
        failure_ = TransferFailure{copying ? TransferFailure::Step::Copying : TransferFailure::Step::PreparingFolder,
                                   std::move(name), std::move(error)};
    };
    try {
        runTransfer(settings_, entries_, sink, fs_);
    } catch (const PlatformError &error) {
        fail(error);
    } catch (const std::exception &error) {
        // Anything else (memory running out) must not take the program down
        // in the middle of a transfer; it ends the transfer like a failure.
        fail(PlatformError(err::PathFileAccess, QString(), QString::fromLocal8Bit(error.what())));
    }
}

} // namespace pakuro
