#pragma once

#include "file_system.h"
#include "transfer_host.h"

#include <QDialog>

#include <memory>

class QProgressBar;
class QTimer;

namespace pakuro {

class Animation;
class InputGuard;
class TransferWorker;

// The progress window: shown while a transfer runs, and the one that runs
// it. Loading it shows it over the main window with the clip playing and
// arms Timer1; 10 ms later wid() runs the transfer on a worker thread.
// Until the run ends no input reaches any window of the program, while
// they all keep repainting. At the end the host's lists are refreshed,
// the window unloads and "処理が終了しました。" is shown; when preparing the
// folder or copying fails, the same happens, but a warning says what
// failed in place of that message.
class Dialog : public QDialog {
    Q_OBJECT
public:
    // The start command: loads the progress window for one transfer with
    // the host's settings and the selection of its source list as they
    // are now, run on fs. Does nothing while a progress window is loaded.
    static void start(TransferHost &host, FileSystem &fs);
    // The loaded progress window, or null.
    static Dialog *loaded();

    ~Dialog() override;

    // The transfer run, started by Timer1: normalises the folder texts and
    // writes them back, sets the hourglass and starts the transfer.
    void wid();

    Animation *const Animation1;
    QProgressBar *const ProgressBar1;
    QTimer *const Timer1;

    // Neither Esc nor the frame's close button closes the window: it goes
    // when its run ends.
    void reject() override {}

private:
    Dialog(TransferHost &host, FileSystem &fs);

    Animation *createAnimation();
    QProgressBar *createProgressBar();
    QTimer *createTimer();
    void load();
    void fitIntoOuterSize();
    void placeOverOwner();
    void connectProgress(TransferWorker &worker);
    void finishRun();
    void refreshLists();
    void unload();
    void reportOutcome();

    TransferHost &host_;
    FileSystem &fs_;
    TransferSettings settings_;
    SourceList entries_;
    std::unique_ptr<InputGuard> inputGuard_;
    std::unique_ptr<TransferWorker> worker_;
};

} // namespace pakuro
