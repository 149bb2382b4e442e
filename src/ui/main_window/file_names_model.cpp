/*
 * Holds the real names of a file list and gives the view only their shown form, taking the card
 * form from shownEntryName and then applying shownName, while name() still returns each real name.
 */
#include "file_names_model.h"

#include "card_layout.h"
#include "native_name.h"

namespace pakuro {

void FileNamesModel::setNames(QStringList names)
{
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

QString FileNamesModel::name(int row) const
{
    return row >= 0 && row < names_.size() ? names_.at(row) : QString();
}

QString FileNamesModel::shownName(int row) const
{
    return pakuro::shownName(shownEntryName(name(row)));
}

int FileNamesModel::rowCount(const QModelIndex &parent) const
{
    // A list model has rows only under the invisible root, so any valid parent reports none.
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant FileNamesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return shownName(index.row());
}

} // namespace pakuro
