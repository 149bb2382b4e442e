#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace pakuro {

// The entries of a file list: the names as they are (what is copied,
// previewed and opened) and, for the view, the shown form of each name
// (shownName), in which no character of a name can lay out the list or
// reorder what it reads.
class FileNamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setNames(QStringList names);
    // The real name of entry row; empty when there is none.
    QString name(int row) const;
    // The form the list shows for entry row (a card's entry without DCIM/).
    QString shownName(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList names_;
};

} // namespace pakuro
