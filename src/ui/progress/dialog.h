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
// arms its timer; 10 ms later wid() runs the transfer on a worker thread.
// Until the run ends no input reaches any window of the program, while
// they all keep repainting, with one exception: Esc in this window or its
// frame's close button asks "転送を中止しますか？". The transfer goes on
// while the question is up, and the window stays until it is answered;
// yes stops the transfer as a failure would (no further file is taken,
// those in flight are settled), no lets it go on. At the end the host's
// lists are refreshed, the window unloads and "処理が終了しました。" is
// shown, or "転送を中止しました。" after a stop, each with a summary when
// not every file went the plain way; when preparing the folder or copying
// fails, a warning says what failed in place of that message. A folder
// box that names no folder (empty or white space) is refused with 76
// before anything is made.
// Its controls keep their design names as object names: "Animation1" (the
// clip), "ProgressBar1" and "Timer1".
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

    // The transfer run, started by the timer: normalises the folder texts
    // and writes them back (not when one names no folder: the boxes then
    // keep what they show), sets the hourglass and starts the transfer.
    void wid();

    // Neither Esc nor the frame's close button closes the window: they ask
    // to stop the transfer, and the window goes when its run ends.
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
    void askToStop();
    void finishRun();
    void refreshLists();
    void unload();
    void reportOutcome();
    bool offersEject(const TransferReport &report, CardEjector &ejector) const;
    void ejectCard(CardEjector &ejector);

    Animation *const clip;
    QProgressBar *const progressBar;
    QTimer *const runTimer;
    TransferHost &host_;
    FileSystem &fs_;
    TransferSettings settings_;
    SourceList entries_;
    std::unique_ptr<InputGuard> inputGuard_;
    std::unique_ptr<TransferWorker> worker_;
    bool asking_ = false;    // the stop question is up
    bool stopAsked_ = false; // and was answered yes
    bool runEnded_ = false;  // the transfer has ended, its outcome not yet shown
};

} // namespace pakuro
