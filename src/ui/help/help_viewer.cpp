/*
 * Implements the help window, which puts a contents tree and a keyword list beside a text browser
 * that renders one section's HTML. load reads the book, fills both lists with their signals
 * blocked, and then selects the first contents item, whose change signal shows that section. Each
 * list item stores a section id, and showSection looks that id up in book_ and moves the tree's
 * selection to match. showHelpFile keeps a single viewer through a guarded static pointer.
 */
#include "help_viewer.h"

#include "gothic_font.h"
#include "help_page_document.h"
#include "name_match.h"
#include "pakuro_version.h"
#include "program_error.h"
#include "program_folder.h"
#include "readable_colour.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace pakuro {
namespace {

const char *const kHelpFileName = "Pakuro.hlp";
// Items in both lists carry their section id under this role.
constexpr int kSectionIdRole = Qt::UserRole;

QString viewerTitle(const QString &bookTitle)
{
    // An empty book title falls back to the application title followed by a fixed suffix.
    return bookTitle.isEmpty() ? QString::fromLatin1(kApplicationTitle) + QStringLiteral(" ヘルプ") : bookTitle;
}

// Halfway between the text colour and the selection colour: navy on a
// light page, light blue on a dark one; the text colour itself where a
// theme's selection colour would make that too faint on the page.
QColor headingColour(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor accent = palette.color(QPalette::Highlight);
    // Channels are averaged in 0..255: text (0,0,0) with a highlight of (0,120,215) gives
    // (0,60,107).
    const QColor between((text.red() + accent.red()) / 2, (text.green() + accent.green()) / 2,
                         (text.blue() + accent.blue()) / 2);
    // readableOn falls back to the text colour when the midpoint is too faint on the page's base
    // colour.
    return readableOn(palette.color(QPalette::Base), between, {text});
}

void centreOnScreen(QWidget *window)
{
    // The window's centre is moved to the centre of the available area; with no primary screen,
    // the window stays where Qt put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // When the window deletes itself on close, showHelpFile's QPointer becomes null, and the next
    // call builds a new viewer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(gothicFont(10.5));

    tabs_ = new QTabWidget;
    tabs_->addTab(createContents(), QStringLiteral("目次"));
    tabs_->addTab(createIndex(), QStringLiteral("キーワード"));
    // createText sets text_, which the splitter needs below.
    createText();

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(text_);
    // Only the text side grows when the window widens; 260 and 500 are the starting widths.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 500});
    splitter->handle(1)->setAccessibleName(QStringLiteral("目次と本文の境目"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    // Esc and Ctrl+W put it away, as they close a browser's page or a
    // dialog, from whichever of its controls has the focus.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

    resize(760, 520);
    // Centring uses the final size, so it must come after resize.
    centreOnScreen(this);
}

QWidget *HelpViewer::createContents()
{
    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setAccessibleName(QStringLiteral("目次"));
    contents_->setHeaderHidden(true);
    // Selecting an item shows its section; a null item is ignored.
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            showSection(item->data(0, kSectionIdRole).toString());
    });
    return contents_;
}

QWidget *HelpViewer::createIndex()
{
    indexFilter_ = new QLineEdit;
    indexFilter_->setObjectName(QStringLiteral("indexFilter"));
    indexFilter_->setAccessibleName(QStringLiteral("探すキーワード"));
    indexFilter_->setPlaceholderText(QStringLiteral("キーワードを入力してください"));
    // textEdited fires only on typing, so clearing the box in fillIndex does not move the list's
    // selection.
    connect(indexFilter_, &QLineEdit::textEdited, this, &HelpViewer::selectKeyword);

    index_ = new QListWidget;
    index_->setObjectName(QStringLiteral("index"));
    index_->setAccessibleName(QStringLiteral("キーワード一覧"));
    // Selecting a keyword, by a click or through selectKeyword, shows its section, and that also
    // moves the contents tree to it.
    connect(index_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showSection(item->data(kSectionIdRole).toString());
    });

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(indexFilter_);
    layout->addWidget(index_);
    return page;
}

void HelpViewer::createText()
{
    text_ = new QTextBrowser;
    text_->setObjectName(QStringLiteral("text"));
    // Pages load nothing beside the help file: no image, no style sheet.
    text_->setDocument(new HelpPageDocument(text_));
    // Links are handled here: "#id" leads to a section, nothing else opens.
    text_->setOpenLinks(false);
    text_->setAccessibleName(QStringLiteral("本文"));
    colourPage();
    connect(text_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
}

void HelpViewer::colourPage()
{
    // For the midpoint above, the rule would read h1, h2, h3 { color: #003c6b; }.
    text_->document()->setDefaultStyleSheet(
        QStringLiteral("h1, h2, h3 { color: %1; }").arg(headingColour(palette()).name()));
}

void HelpViewer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // text_ is null until createText has run, so earlier events do nothing here.
    if (event->type() != QEvent::PaletteChange || !text_)
        return;
    colourPage();
    // The style sheet counts when a page is set: set the page again.
    if (!shownSection_.isEmpty())
        showSection(shownSection_);
}

void HelpViewer::load(const QString &path)
{
    // The old book and the shown section are dropped first, so a failed read keeps nothing of the
    // previous file.
    book_ = HelpBook();
    shownSection_.clear();
    try {
        book_ = readHelpBook(path);
    } catch (const ProgramError &error) {
        // A missing file gets its own headline; any other ProgramError gets a general one. In both
        // cases the error message becomes the details.
        showFailure(error.number() == err::FileNotFound ? QStringLiteral("ヘルプ ファイルが見つかりません。")
                                                        : QStringLiteral("ヘルプ ファイルを読み込めません。"),
                    error.message());
        return;
    }
    setWindowTitle(viewerTitle(book_.title));
    fillContents();
    fillIndex();
    tabs_->setCurrentIndex(0);
    // Selecting the first item emits currentItemChanged, which shows that section. A parsed book
    // always has at least one section.
    contents_->setCurrentItem(contents_->topLevelItem(0));
}

void HelpViewer::fillContents()
{
    QSignalBlocker quiet(contents_);
    contents_->clear();
    // The last item seen at each depth: the parent of the next deeper one.
    std::vector<QTreeWidgetItem *> parents;
    for (const HelpSection &section : book_.sections) {
        // Truncating to the section's depth leaves the chain of its ancestors. With depths 0, 1,
        // 2, 1, the fourth section gets the first one as its parent.
        parents.resize(size_t(section.depth));
        auto *item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, section.title);
        item->setData(0, kSectionIdRole, section.id);
        parents.push_back(item);
    }
    contents_->expandAll();
}

void HelpViewer::fillIndex()
{
    QSignalBlocker quiet(index_);
    index_->clear();
    indexFilter_->clear();
    // helpIndex sorts by keyword, so entries that share a keyword are neighbours.
    const std::vector<HelpIndexEntry> entries = helpIndex(book_);
    for (size_t i = 0; i < entries.size(); ++i) {
        const HelpIndexEntry &entry = entries[i];
        // A keyword with several sections names the section on each line.
        const bool shared = (i > 0 && entries[i - 1].keyword == entry.keyword) ||
                            (i + 1 < entries.size() && entries[i + 1].keyword == entry.keyword);
        const QString text = shared
                                 ? QStringLiteral("%1（%2）").arg(entry.keyword, book_.section(entry.sectionId)->title)
                                 : entry.keyword;
        auto *item = new QListWidgetItem(text, index_);
        item->setData(kSectionIdRole, entry.sectionId);
    }
}

void HelpViewer::showSection(const QString &id)
{
    // Unknown ids, such as a link to a section that does not exist, leave the page as it is.
    const HelpSection *section = book_.section(id);
    if (!section)
        return;
    shownSection_ = id;
    text_->setHtml(section->html().toString());
    // Keep the contents pointing at the page shown, whichever list led to it.
    QSignalBlocker quiet(contents_);
    // The walk covers the whole tree, because the section may be nested at any depth.
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if ((*it)->data(0, kSectionIdRole).toString() == id)
            contents_->setCurrentItem(*it);
    }
}

void HelpViewer::showFailure(const QString &headline, const QString &details)
{
    setWindowTitle(viewerTitle({}));
    {
        // Blocked so that clearing the lists does not try to show a section.
        QSignalBlocker quietContents(contents_);
        QSignalBlocker quietIndex(index_);
        contents_->clear();
        index_->clear();
    }
    // Plain text, so the path in the details is never read as HTML.
    text_->setPlainText(headline + QStringLiteral("\n\n") + details);
}

void HelpViewer::selectKeyword(const QString &typed)
{
    // The typed text and each entry are both folded by foldedName before the prefix test; blank
    // input leaves the selection alone.
    const QString wanted = foldedName(typed.trimmed());
    if (wanted.isEmpty())
        return;
    for (int row = 0; row < index_->count(); ++row) {
        // The first entry in list order whose folded text starts with the typed text is selected.
        if (foldedName(index_->item(row)->text()).startsWith(wanted)) {
            index_->setCurrentRow(row);
            return;
        }
    }
}

void HelpViewer::followLink(const QUrl &link)
{
    // Only a bare fragment passes; any link with a scheme or a path, such as a web address or
    // another file, is ignored.
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment())
        showSection(link.fragment());
}

QString helpFilePath()
{
    QString folder = programFolder();
    if (!endsWithSeparator(folder))
        folder += separator();
    return folder + QString::fromLatin1(kHelpFileName);
}

void showProgramHelp()
{
    showHelpFile(helpFilePath());
}

HelpViewer *showHelpFile(const QString &path)
{
    // QPointer becomes null when the viewer deletes itself on close, so a closed viewer is rebuilt
    // here.
    static QPointer<HelpViewer> open;
    if (!open)
        open = new HelpViewer;
    open->load(path);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

} // namespace pakuro
