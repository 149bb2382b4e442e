/*
 * Turns a TransferReport into the Japanese texts the windows show. An entry counts as plain when
 * it was unselected, or copied when no deletion was asked, or deleted when deletion was asked.
 * summaryText and detailsText both skip plain entries and label the rest through outcomeReason, so
 * the two texts sort entries the same way. stayingText uses the report's staying counts and does
 * not look at single entries.
 */
#include "transfer_summary.h"

#include "card_layout.h"
#include "native_name.h"
#include "shown_message.h"

#include <QMap>

namespace pakuro {
namespace {

// With deletion asked, a Copied entry is not plain because its source still exists, so
// outcomeReason gives it a reason.
bool plain(EntryOutcome outcome, bool deleteAsked)
{
    return outcome == EntryOutcome::Unselected ||
           outcome == (deleteAsked ? EntryOutcome::Deleted : EntryOutcome::Copied);
}

} // namespace

QString outcomeReason(EntryOutcome outcome, bool deleteAsked)
{
    switch (outcome) {
    case EntryOutcome::NotReached: return QStringLiteral("転送が途中で止まったため、転送していません");
    case EntryOutcome::Unselected: return {};
    case EntryOutcome::Copied:
        return deleteAsked ? QStringLiteral("転送が途中で止まったため、削除していません") : QString();
    case EntryOutcome::Deleted: return {};
    case EntryOutcome::Skipped: return QStringLiteral("書き込み先に同じ名前のファイルがあるため、転送していません");
    case EntryOutcome::FolderInTheWay:
        return QStringLiteral("書き込み先に同じ名前のフォルダがあるため、転送していません");
    case EntryOutcome::AlreadyWritten:
        return QStringLiteral("この転送の別のファイルと同じ名前になるため、転送していません");
    case EntryOutcome::SameFile: return QStringLiteral("転送先が元のファイルそのものなので、そのままにしました");
    case EntryOutcome::NotRegularFile: return QStringLiteral("通常のファイルではないため、転送していません");
    case EntryOutcome::KeptChanged: return QStringLiteral("読み込んだ後に変更されたため、削除していません");
    case EntryOutcome::KeptUnchecked: return QStringLiteral("コピーを確認できなかったため、削除していません");
    case EntryOutcome::Failed: return QStringLiteral("転送に失敗しました");
    }
    // Reached only for a value none of the cases above names; gives an empty reason.
    return {};
}

QString summaryText(const TransferReport &report)
{
    if (!report.hasExceptions())
        return {};
    // QMap keeps its keys sorted, so the reason lines come in the order of their texts, not their
    // counts. For example, three Skipped and one Failed entries give two lines, "…: 3 件" and "…: 1
    // 件".
    QMap<QString, int> byReason;
    int notPlain = 0;
    for (const EntryResult &entry : report.entries) {
        if (plain(entry.outcome, report.deleteAsked))
            continue;
        ++notPlain;
        ++byReason[outcomeReason(entry.outcome, report.deleteAsked)];
    }
    QString text = QStringLiteral("転送したファイル: %1 件\n").arg(report.copiedCount());
    // With deletion asked, this line counts the files left in the source, from sourcesLeft().
    // Otherwise it counts the non-plain entries tallied above.
    text += report.deleteAsked ? QStringLiteral("読込先に残ったファイル: %1 件").arg(report.sourcesLeft())
                               : QStringLiteral("転送していないファイル: %1 件").arg(notPlain);
    for (auto it = byReason.cbegin(); it != byReason.cend(); ++it)
        text += QStringLiteral("\n・%1: %2 件").arg(it.key()).arg(it.value());
    return text;
}

QString stayingText(const TransferReport &report)
{
    const StayingFiles staying = report.staying();
    if (!report.sourceIsCard() || staying.total() == 0)
        return {};
    // Only the non-zero parts are named, joined with "、" inside the parentheses. For example, 2
    // unselected and 1 kept name two parts, and the parts at 0 are left out.
    const std::pair<int, const char16_t *> parts[] = {
        {staying.unselected, u"選択していないもの %1 件"},
        {staying.notCopied, u"転送していないもの %1 件"},
        {staying.kept, u"転送したが削除していないもの %1 件"},
        {staying.outside, u"カメラのフォルダの外にあるもの %1 件"},
    };
    QStringList why;
    for (const auto &[count, words] : parts) {
        if (count > 0)
            why << QString::fromUtf16(words).arg(count);
    }
    return QStringLiteral("カードには、まだ %1 件のファイルが残っています（%2）。")
        .arg(staying.total())
        .arg(why.join(QStringLiteral("、")));
}

QString detailsText(const TransferReport &report)
{
    QStringList lines;
    for (const EntryResult &entry : report.entries) {
        if (plain(entry.outcome, report.deleteAsked))
            continue;
        // One line per entry: a name or a reason cannot add lines of its own.
        QString line = shownName(shownEntryName(entry.name)) + QStringLiteral(": ") +
                       outcomeReason(entry.outcome, report.deleteAsked);
        // The optional reason has its line breaks replaced by spaces, so each entry keeps to one
        // line.
        if (entry.reason)
            line += QStringLiteral(" (") + shownMessage(*entry.reason).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                    QLatin1Char(')');
        lines << line;
    }
    // Empty when every entry is plain.
    return lines.join(QLatin1Char('\n'));
}

} // namespace pakuro
