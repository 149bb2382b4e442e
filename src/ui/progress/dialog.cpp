#include "dialog.h"

#include "animation.h"
#include "card_layout.h"
#include "folder_text.h"
#include "input_guard.h"
#include "mouse_pointer.h"
#include "name_match.h"
#include "native_name.h"
#include "program_folder.h"
#include "prompts.h"
#include "shown_message.h"
#include "transfer_summary.h"
#include "transfer_worker.h"
#include "twips.h"

#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace pakuro {
namespace {

const QSize kOuterSize(twipsToPixels(6105), twipsToPixels(1215));
// The bar's bottom edge plus the margin the clip keeps above itself.
constexpr int kControlsHeight = twipsToPixels(840 + 255) + twipsToPixels(120);
constexpr int kTimerMs = 10;

Dialog *loadedDialog = nullptr;

QString failureText(const TransferReport &report)
{
    const bool prepared = !report.destinationFolder.isEmpty();
    QString text = prepared ? QStringLiteral("ファイルの転送が途中で止まりました。")
                            : QStringLiteral("転送先のフォルダを用意できませんでした。ファイルは転送されていません。");
    if (report.failedEntry)
        text += QStringLiteral("\nファイル: ") + shownName(shownEntryName(report.entries[*report.failedEntry].name));
    text += QStringLiteral("\n\n") + shownMessage(*report.failure);
    if (const QString staying = stayingText(report); !staying.isEmpty())
        text += QStringLiteral("\n\n") + staying;
    if (prepared && report.hasExceptions())
        text += QStringLiteral("\n\n") + summaryText(report);
    return text;
}

// Empties a folder text that names no folder (white space alone counts as
// empty), so that the transfer refuses it with 76 before anything is made
// instead of taking it for a folder of that name. Whether there was one.
bool emptyFoldersNamingNone(TransferSettings &settings)
{
    bool emptied = false;
    for (QString *folder : {&settings.sourceFolder, &settings.destinationFolder}) {
        if (namesNoFolder(*folder)) {
            folder->clear();
            emptied = true;
        }
    }
    return emptied;
}

} // namespace

void Dialog::start(TransferHost &host, FileSystem &fs)
{
    if (loadedDialog)
        return;
    loadedDialog = new Dialog(host, fs);
    loadedDialog->load();
}

Dialog *Dialog::loaded()
{
    return loadedDialog;
}

Dialog::Dialog(TransferHost &host, FileSystem &fs)
    : QDialog(host.ownerWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                      Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      clip(createAnimation()), progressBar(createProgressBar()), runTimer(createTimer()), host_(host), fs_(fs)
{
    setWindowTitle(QStringLiteral("転送中！！"));
}

Dialog::~Dialog()
{
    if (loadedDialog == this)
        loadedDialog = nullptr;
}

Animation *Dialog::createAnimation()
{
    auto *animation = new Animation(this);
    animation->setObjectName(QStringLiteral("Animation1"));
    animation->setAccessibleName(QStringLiteral("転送中のアニメーション"));
    animation->setGeometry(twipsRect(360, 120, 3975, 495));
    return animation;
}

QProgressBar *Dialog::createProgressBar()
{
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setAccessibleName(QStringLiteral("転送の進み具合"));
    bar->setGeometry(twipsRect(240, 840, 5535, 255));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

QTimer *Dialog::createTimer()
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    connect(timer, &QTimer::timeout, this, [this] {
        runTimer->stop(); // one tick only
        wid();
    });
    return timer;
}

// The load reaction.
void Dialog::load()
{
    // What Start was pressed on is what gets copied; from here on nothing
    // the user does reaches the program until the run ends.
    settings_ = host_.transferSettings();
    entries_ = host_.sourceEntries();
    inputGuard_ = std::make_unique<InputGuard>(this, [this] { askToStop(); });
    fitIntoOuterSize();
    placeOverOwner();
    show();
    clip->setAutoPlay(true);
    clip->open(programFolder() + separator() + QStringLiteral("working.avi"));
    runTimer->start(kTimerMs);
}

// The frame takes its share of the outer size, but never so much of the
// height that the bar would be cut off below the caption.
void Dialog::fitIntoOuterSize()
{
    create();
    const QMargins frame = windowHandle()->frameMargins();
    setFixedSize(kOuterSize.width() - frame.left() - frame.right(),
                 std::max(kOuterSize.height() - frame.top() - frame.bottom(), kControlsHeight));
}

void Dialog::placeOverOwner()
{
    QWidget *owner = host_.ownerWindow();
    if (!owner)
        return;
    const QRect area = owner->window()->frameGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void Dialog::wid()
{
    // Normalising an empty text would make it the root, so a run that is
    // to be refused leaves the texts (and the boxes) as they are.
    if (!emptyFoldersNamingNone(settings_)) {
        normaliseFolders(settings_);
        host_.setFolderTexts(settings_.sourceFolder, settings_.destinationFolder);
    }
    setMousePointer(MousePointer::Hourglass);
    worker_ = std::make_unique<TransferWorker>(settings_, entries_, fs_);
    if (stopAsked_) // answered before the timer came
        worker_->requestStop();
    connectProgress(*worker_);
    connect(worker_.get(), &TransferWorker::finished, this, &Dialog::finishRun);
    worker_->start();
}

void Dialog::connectProgress(TransferWorker &worker)
{
    connect(&worker, &TransferWorker::barShown, progressBar, &QWidget::show, Qt::QueuedConnection);
    connect(&worker, &TransferWorker::progressChanged, progressBar, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(&worker, &TransferWorker::barHidden, progressBar, &QWidget::hide, Qt::QueuedConnection);
}

// Esc or the frame's close button, while the run goes on.
void Dialog::askToStop()
{
    if (asking_ || stopAsked_ || runEnded_)
        return;
    asking_ = true;
    setMousePointer(MousePointer::Arrow); // for answering
    const bool stop = prompts().yesOrNo(this, QStringLiteral("転送を中止しますか？"));
    asking_ = false;
    if (stop) {
        stopAsked_ = true;
        if (worker_)
            worker_->requestStop();
    }
    if (runEnded_) { // while the question was up
        finishRun();
        return;
    }
    setMousePointer(MousePointer::Hourglass);
}

void Dialog::finishRun()
{
    runEnded_ = true;
    // The window stays until its question is answered.
    if (asking_)
        return;
    inputGuard_.reset();
    refreshLists();
    unload();
    setMousePointer(MousePointer::Arrow);
    reportOutcome();
    deleteLater();
}

void Dialog::refreshLists()
{
    // A folder that cannot be listed (the missing destination of a failed
    // run) leaves its list as it was; the outcome is reported all the same.
    try {
        host_.showSourceFolder();
    } catch (const ProgramError &) {
    }
    try {
        host_.showDestinationFolder();
    } catch (const ProgramError &) {
    }
}

void Dialog::unload()
{
    clip->close();
    hide();
    loadedDialog = nullptr;
}

void Dialog::reportOutcome()
{
    const TransferReport &report = worker_->report();
    if (report.failure) {
        prompts().warn(host_.ownerWindow(), failureText(report), detailsText(report));
        return;
    }
    // The closing sentence stands alone only when the card, if it is one,
    // is empty.
    QString text = report.stopped ? QStringLiteral("転送を中止しました。") : QStringLiteral("処理が終了しました。");
    if (const QString staying = stayingText(report); !staying.isEmpty())
        text += QLatin1Char('\n') + staying;
    if (const QString summary = summaryText(report); !summary.isEmpty())
        text += QStringLiteral("\n\n") + summary;
    CardEjector *ejector = host_.cardEjector();
    if (!ejector || !offersEject(report, *ejector)) {
        prompts().inform(host_.ownerWindow(), text, detailsText(report));
        return;
    }
    if (prompts().informWithAction(host_.ownerWindow(), text, detailsText(report), QStringLiteral("カードを取り出す")))
        ejectCard(*ejector);
}

// Only a move that took every selected file off a card that can be ejected.
bool Dialog::offersEject(const TransferReport &report, CardEjector &ejector) const
{
    return report.sourceIsCard() && !report.stopped && report.sourcesLeft() == 0 &&
           ejector.canEject(settings_.sourceFolder);
}

void Dialog::ejectCard(CardEjector &ejector)
{
    setMousePointer(MousePointer::Hourglass);
    const EjectOutcome outcome = ejector.eject(settings_.sourceFolder);
    setMousePointer(MousePointer::Arrow);
    QWidget *owner = host_.ownerWindow();
    switch (outcome) {
    case EjectOutcome::Ejected:
        prompts().inform(owner, QStringLiteral("カードを取り出しました。抜いてもかまいません。"), {});
        break;
    case EjectOutcome::Busy:
        prompts().warn(owner,
                       QStringLiteral("カードのファイルを使っているプログラムがあるため、取り出せませんでした。"
                                      "そのプログラムを終了してから、もう一度取り出してください。"),
                       {});
        break;
    case EjectOutcome::NotRemovable:
        prompts().warn(owner, QStringLiteral("取り外せる装置ではないため、取り出しませんでした。"), {});
        break;
    case EjectOutcome::Failed:
        prompts().warn(owner, QStringLiteral("カードを取り出せませんでした。カードはそのままです。"), {});
        break;
    }
}

} // namespace pakuro
