#include "file_list_box.h"

#include "card_layout.h"
#include "file_names_model.h"
#include "folder_listing.h"
#include "folder_text.h"
#include "program_error.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QToolTip>

namespace pakuro {

FileListBox::FileListBox(FileSystem &fs, QAbstractItemView::SelectionMode mode, Reads reads, QWidget *parent)
    : QListView(parent), fs_(fs), reads_(reads), model_(new FileNamesModel(this))
{
    setModel(model_);
    setSelectionMode(mode);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same height; this keeps a folder of thousands of
    // files quick to lay out.
    setUniformItemSizes(true);
}

void FileListBox::setFolder(const QString &folder)
{
    if (namesNoFolder(folder))
        throw ProgramError(err::PathNotFound, folder);
    replaceEntries(folder, listed(folder));
}

void FileListBox::refresh()
{
    replaceEntries(folder_, listed(folder_));
}

QStringList FileListBox::listed(const QString &folder) const
{
    return reads_ == Reads::SourceFiles ? listSourceFiles(fs_, folder) : listFiles(fs_, folder);
}

void FileListBox::replaceEntries(const QString &folder, QStringList names)
{
    folder_ = folder;
    model_->setNames(std::move(names));
    // A fresh listing starts at its top: the view would otherwise keep the
    // old scroll position and hide the first (selected) entries.
    scrollToTop();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

int FileListBox::count() const
{
    return model_->rowCount();
}

QString FileListBox::name(int index) const
{
    return model_->name(index);
}

int FileListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString FileListBox::currentName() const
{
    return name(currentRow());
}

bool FileListBox::isSelected(int index) const
{
    return selectionModel()->isSelected(model_->index(index));
}

std::vector<bool> FileListBox::selectedFlags() const
{
    // Walk the selection's ranges instead of asking entry by entry, which
    // would search the ranges once per entry.
    std::vector<bool> flags(size_t(count()), false);
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            flags[size_t(row)] = true;
    }
    return flags;
}

void FileListBox::selectEveryEntry()
{
    if (count() == 0)
        return;
    // One range for all entries: selecting them one by one would merge
    // thousands of ranges.
    const QItemSelection all(model_->index(0), model_->index(count() - 1));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    emit mouseButtonDown();
}

bool FileListBox::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex entry = indexAt(help->pos());
    if (entry.isValid() && !isShownWhole(entry))
        QToolTip::showText(help->globalPos(), model_->shownName(entry.row()), viewport(), visualRect(entry));
    else
        QToolTip::hideText();
    return true;
}

bool FileListBox::isShownWhole(const QModelIndex &entry) const
{
    // The item draws its text inside a focus margin on either side.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int needed = fontMetrics().horizontalAdvance(model_->shownName(entry.row())) + margins;
    return visualRect(entry).intersected(viewport()->rect()).width() >= needed;
}

} // namespace pakuro
