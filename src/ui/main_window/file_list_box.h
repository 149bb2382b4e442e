#pragma once

#include "file_system.h"

#include <QListView>
#include <QStringList>

#include <vector>

namespace pakuro {

class FileNamesModel;

// A list of the files of one folder: regular, non-hidden files only, sorted
// by name without regard to case (listFiles). A source list reads a card
// whole instead (listSourceFiles, card_layout.h) and shows its entries as
// "100CANON/IMG_0001.JPG". Entries are addressed by
// index from 0; the current index is -1 when there is no current entry.
// The listing is read when the folder is set and on refresh(), never in
// the background; a list freshly listed shows its first entries. Names are
// shown in their shown form (shownName: a line break or a bidi override
// shows as a symbol, never as layout), while name() gives the real one. An
// entry the list cannot show whole gives its whole shown name as a tooltip.
class FileListBox : public QListView {
    Q_OBJECT
public:
    enum class Reads { FolderFiles, SourceFiles };
    FileListBox(FileSystem &fs, QAbstractItemView::SelectionMode mode, Reads reads, QWidget *parent = nullptr);

    // Points the list at folder and lists it. Throws ProgramError 76 when
    // the folder is missing or the text names none (empty or white space:
    // never the root) and 68 when its medium cannot be reached; the list
    // then keeps its old folder and entries.
    void setFolder(const QString &folder);
    const QString &folder() const { return folder_; }

    // Lists the folder again. Entries no longer there disappear and new
    // ones appear; no entry stays selected. Throws as setFolder() does,
    // keeping the old entries.
    void refresh();

    int count() const;
    QString name(int index) const; // the real name, bytes and all
    int currentRow() const;
    QString currentName() const; // empty when there is no current entry

    bool isSelected(int index) const;
    // One flag per entry, in entry order.
    std::vector<bool> selectedFlags() const;
    void selectEveryEntry();

signals:
    // A mouse button went down on the list, after the press has moved the
    // current entry and the selection.
    void mouseButtonDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QStringList listed(const QString &folder) const;
    void replaceEntries(const QString &folder, QStringList names);
    bool isShownWhole(const QModelIndex &entry) const;

    FileSystem &fs_;
    Reads reads_;
    FileNamesModel *model_;
    QString folder_;
};

} // namespace pakuro
