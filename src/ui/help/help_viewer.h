#pragma once

#include "help_book.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;

namespace pakuro {

// The program's help window: on the left a tab with the contents (the help
// file's sections as a tree) and a tab with the keyword index (a box to
// type a keyword into and the sorted list); on the right the text of the
// section chosen in either. Headings take their colour from the palette,
// so the page reads with a light theme as with a dark one. Links of the form "#id" in the text lead to
// that section; other links are not followed. Pages load nothing that they
// name (images, style sheets): the help file is the only file read.
//
// A parentless top-level window that deletes itself when closed; Esc and
// Ctrl+W close it too. When the help file is missing or unreadable, the
// text side says so in Japanese, with the error number and the path, and
// both lists stay empty.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    HelpViewer();

    // Reads the help file afresh and shows its first section.
    void load(const QString &path);

protected:
    // A new palette (a dark theme switched on) recolours the page; the
    // viewer's palette is the one its page inherits.
    void changeEvent(QEvent *event) override;

private:
    QWidget *createContents();
    QWidget *createIndex();
    void createText();
    void colourPage();
    void fillContents();
    void fillIndex();
    void showSection(const QString &id);
    void showFailure(const QString &headline, const QString &details);
    void selectKeyword(const QString &typed);
    void followLink(const QUrl &link);

    HelpBook book_;
    QString shownSection_;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *contents_ = nullptr;
    QLineEdit *indexFilter_ = nullptr;
    QListWidget *index_ = nullptr;
    QTextBrowser *text_ = nullptr;
};

// The path of the help file beside the program.
QString helpFilePath();

// The "ヘルプ" menu item: shows the help viewer on helpFilePath().
void showProgramHelp();

// Shows the one help viewer on path, creating it when none is open, and
// returns it. An open viewer reads the file again and comes to the front.
HelpViewer *showHelpFile(const QString &path);

} // namespace pakuro
