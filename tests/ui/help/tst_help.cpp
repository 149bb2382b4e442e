/*
 * Drives the help viewer end to end: each test writes a help file into a fresh temporary folder,
 * opens it through showHelpFile or showProgramHelp, then reads the viewer back through its named
 * child widgets, as a user would see them. init gives each test an empty TempTree, and cleanup
 * deletes any viewers still open, so counts of open viewers start from zero every time. The small
 * built-in book exercises contents, keyword index, links and palettes. The unreadable and hostile
 * cases run under a watchdog so that a freeze ends the test instead of hanging it. The last tests
 * check the shipped help file beside the program.
 */
#include "accessible_tree.h"
#include "hang_guard.h"
#include "help_book.h"
#include "help_viewer.h"
#include "temp_tree.h"
#include "top_level_windows.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <sys/stat.h>

using namespace pakuro;

namespace {

// Two chapters, the first with one nested section. The keywords give five index lines, since 共通
// belongs to two sections, and Cherry is in Latin letters so the index search can be checked for
// case. Of the two links, only #child points inside the book.
const QByteArray kSmallHelp = R"(<html><head><title>テストのヘルプ</title></head><body>
<section id="start" data-keywords="りんご,共通">
  <h1>はじめに</h1><p>最初の本文。<a href="#child">子の節へ</a> <a href="mailto:help@example.com">外へ</a></p>
  <section id="child" data-keywords="ばなな,共通"><h2>子の節</h2><p>子の本文。</p></section>
</section>
<section id="end" data-keywords="Cherry"><h1>最後の節</h1><p>最後の本文。</p></section>
</body></html>
)";

// Every top-level HelpViewer still alive; tests count these to see whether a call opened a new
// window or reused one.
QList<HelpViewer *> openViewers()
{
    return topLevelWindowsOf<HelpViewer>();
}

// The pieces of a viewer as a user sees them.
struct ViewerParts {
    // Looks up each part by its object name. The lookups are not checked, so every name used here
    // must exist in the viewer.
    explicit ViewerParts(QWidget *viewer)
        : contents(viewer->findChild<QTreeWidget *>(QStringLiteral("contents"))),
          indexFilter(viewer->findChild<QLineEdit *>(QStringLiteral("indexFilter"))),
          index(viewer->findChild<QListWidget *>(QStringLiteral("index"))),
          text(viewer->findChild<QTextBrowser *>(QStringLiteral("text")))
    {
    }
    // The heading at the top of the page shown.
    QString pageTitle() const { return text->document()->firstBlock().text().trimmed(); }
    // Japanese arrives from the input method as committed text.
    void type(const QString &typed) const
    {
        // A commit-only input method event puts the whole string into the filter at once, as a
        // composed word would arrive, rather than key by key.
        QInputMethodEvent input;
        input.setCommitString(typed);
        QApplication::sendEvent(indexFilter, &input);
    }
    QStringList contentsTitles() const
    {
        QStringList titles;
        // Walks the tree depth first, so nested titles follow their chapter: for the small book,
        // はじめに, 子の節, 最後の節.
        for (QTreeWidgetItemIterator it(contents); *it; ++it)
            titles << (*it)->text(0);
        return titles;
    }

    QTreeWidget *contents;
    QLineEdit *indexFilter;
    QListWidget *index;
    QTextBrowser *text;
};

// How far apart two colours stand for the eye, from 1 (the same) to 21
// (black on white).
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is linearised, then weighted by how bright the eye
    // finds red, green and blue.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter over the darker, each plus 0.05: white on black gives (1 + 0.05) / (0 + 0.05) =
    // 21, and equal colours give 1. The heading test asks for at least 4.5.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentsLeadToSections();
    void indexLeadsToSections_data();
    void indexLeadsToSections();
    void linksLeadToSections();
    void headingsReadOnAnyPalette_data();
    void headingsReadOnAnyPalette();
    void everyControlIsNamed();
    void unreadableHelp_data();
    void unreadableHelp();
    void oneViewerReadsTheFileAgain();
    void escAndCtrlWClose_data();
    void escAndCtrlWClose();
    void hostileHelpShowsItsTextOnly();
    void pagesLoadNothingTheyName();
    void shippedHelpOpensFromTheProgramFolder();
    void shippedHelpCoversTheProgram_data();
    void shippedHelpCoversTheProgram();
    void shippedHelpLinksAndKeywordsLeadSomewhere();

private:
    HelpViewer *openSmallHelp();
    std::unique_ptr<TempTree> tree_;
};

void TestHelp::init()
{
    tree_ = std::make_unique<TempTree>();
}

void TestHelp::cleanup()
{
    // Deleting rather than closing removes the viewers at once, so the next test's count of open
    // viewers starts at zero.
    for (HelpViewer *viewer : openViewers())
        delete viewer;
}

// Writes the small book under the name Pakuro.hlp in this test's temporary folder and opens it;
// the returned viewer is already shown.
HelpViewer *TestHelp::openSmallHelp()
{
    tree_->write(QStringLiteral("Pakuro.hlp"), kSmallHelp);
    return showHelpFile(tree_->path(QStringLiteral("Pakuro.hlp")));
}

void TestHelp::contentsLeadToSections()
{
    HelpViewer *viewer = openSmallHelp();
    ViewerParts parts(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("テストのヘルプ"));
    QCOMPARE(parts.contents->topLevelItemCount(), 2);
    QCOMPARE(parts.contents->topLevelItem(0)->child(0)->text(0), QStringLiteral("子の節"));
    QCOMPARE(parts.pageTitle(), QStringLiteral("はじめに")); // opens on the first section

    // Choosing each contents entry, nested ones included, must bring that section's heading to the
    // top of the page.
    for (QTreeWidgetItemIterator it(parts.contents); *it; ++it) {
        parts.contents->setCurrentItem(*it);
        QCOMPARE(parts.pageTitle(), (*it)->text(0));
    }
    // A chapter's page holds its sub-sections.
    parts.contents->setCurrentItem(parts.contents->topLevelItem(0));
    QVERIFY(parts.text->toPlainText().contains(QStringLiteral("子の本文。")));
}

// Each row types a prefix into the index filter and names the index line and the page that it
// should pick.
void TestHelp::indexLeadsToSections_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("page");
    QTest::newRow("start of a keyword") << "りん"
                                        << "りんご"
                                        << "はじめに";
    QTest::newRow("case disregarded") << "CHE"
                                      << "Cherry"
                                      << "最後の節";
    QTest::newRow("nested section") << "ばなな"
                                    << "ばなな"
                                    << "子の節";
    // A keyword shared by two sections is listed with the section's title in brackets, and typing
    // it picks the line for the section that comes first in the book.
    QTest::newRow("shared keyword, first section") << "共通"
                                                   << "共通（はじめに）"
                                                   << "はじめに";
}

void TestHelp::indexLeadsToSections()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(QString, page);
    ViewerParts parts(openSmallHelp());
    // Five lines for four distinct keywords, because 共通 is listed once for each of the two
    // sections that carry it.
    QCOMPARE(parts.index->count(), 5);
    parts.type(typed);
    QVERIFY(parts.index->currentItem());
    QCOMPARE(parts.index->currentItem()->text(), line);
    QCOMPARE(parts.pageTitle(), page);
    // The contents follow the page shown.
    QCOMPARE(parts.contents->currentItem()->text(0), page);
}

void TestHelp::linksLeadToSections()
{
    ViewerParts parts(openSmallHelp());
    // Emits the browser's signal directly, as a click on the link would.
    emit parts.text->anchorClicked(QUrl(QStringLiteral("#child")));
    QCOMPARE(parts.pageTitle(), QStringLiteral("子の節"));
    // Links out of the help are not followed, and the page stays.
    emit parts.text->anchorClicked(QUrl(QStringLiteral("mailto:help@example.com")));
    // A fragment naming no section is ignored as well, so the page reached through #child remains.
    emit parts.text->anchorClicked(QUrl(QStringLiteral("#no-such-section")));
    QCOMPARE(parts.pageTitle(), QStringLiteral("子の節"));
}

void TestHelp::headingsReadOnAnyPalette_data()
{
    QTest::addColumn<QColor>("page");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("selection");
    QTest::addColumn<bool>("setApart"); // from the body text
    // Each row pairs a page, body text and selection colour. The last row's selection is nearly as
    // dark as its page, so headings in it would fall far below 4.5; there the heading is expected
    // to take the body colour.
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black) << QColor(0x30, 0x8c, 0xc6) << true;
    QTest::newRow("dark") << QColor(0x2a, 0x2a, 0x2a) << QColor(0xee, 0xee, 0xee) << QColor(0x2a, 0x82, 0xda) << true;
    QTest::newRow("dark, dark selection")
        << QColor(0x1e, 0x1e, 0x1e) << QColor(Qt::white) << QColor(0x26, 0x4f, 0x78) << true;
    QTest::newRow("dark, selection as dark as the page")
        << QColor(0x20, 0x20, 0x20) << QColor(0xb0, 0xb0, 0xb0) << QColor(0x10, 0x10, 0x10) << false;
}

void TestHelp::headingsReadOnAnyPalette()
{
    QFETCH(QColor, page);
    QFETCH(QColor, text);
    QFETCH(QColor, selection);
    QFETCH(bool, setApart);
    HelpViewer *viewer = openSmallHelp();
    ViewerParts parts(viewer);
    // The theme changes while the viewer is open, as a user switches it.
    QPalette palette = viewer->palette();
    palette.setColor(QPalette::Base, page);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, selection);
    // The new palette arrives after the first page is already rendered, so the viewer must
    // recolour the page on screen, not only later ones.
    viewer->setPalette(palette);
    QCOMPARE(parts.pageTitle(), QStringLiteral("はじめに"));
    // The heading's colour is read from the first fragment of the first block, which is the h1 of
    // the opening section.
    const QColor heading = parts.text->document()->firstBlock().begin().fragment().charFormat().foreground().color();
    QVERIFY2(contrast(heading, page) >= 4.5, qPrintable(heading.name() + QStringLiteral(" on ") + page.name()));
    // Rows marked true require the heading to differ from the body text; the false row requires it
    // to match.
    QCOMPARE(heading != text, setApart);
}

void TestHelp::everyControlIsNamed()
{
    HelpViewer *viewer = openSmallHelp();
    // Gathers what controlsNamedWrongly reports against isJapanese for the viewer, printed one per
    // line on failure.
    const QStringList wrong = controlsNamedWrongly(viewer, isJapanese);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestHelp::unreadableHelp_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("headline");
    // The expected message starts with a headline and carries an error number and the file's full
    // path.
    QTest::addColumn<QString>("errorNumber");
    QTest::newRow("missing") << "none"
                             << "ヘルプ ファイルが見つかりません。"
                             << "(エラー 53)";
    QTest::newRow("a folder of that name") << "folder"
                                           << "ヘルプ ファイルを読み込めません。"
                                           << "(エラー 75)";
    // The <br> is left unclosed, so the file is not well-formed XML, and reading fails with the
    // same message as for a folder.
    QTest::newRow("not XHTML") << "html"
                               << "ヘルプ ファイルを読み込めません。"
                               << "(エラー 75)";
    // Opening a FIFO for reading waits for a writer: the window would freeze.
    QTest::newRow("a FIFO nobody writes") << "fifo"
                                          << "ヘルプ ファイルを読み込めません。"
                                          << "(エラー 75)";
}

void TestHelp::unreadableHelp()
{
    QFETCH(QString, setup);
    QFETCH(QString, headline);
    QFETCH(QString, errorNumber);
    const QString name = QStringLiteral("ヘルプ/Pakuro.hlp");
    // The file always sits in a folder with a Japanese name, so the path quoted in the message
    // must keep non-Latin characters.
    tree_->makeFolder(QStringLiteral("ヘルプ"));
    if (setup == QLatin1String("folder"))
        tree_->makeFolder(name);
    else if (setup == QLatin1String("html"))
        tree_->write(name, "<html><body><section id=\"a\"><h1>A</h1><p>one<br>two</p></section></body></html>");
    else if (setup == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(tree_->path(name)).constData(), 0600), 0);

    HelpViewer *viewer = nullptr;
    {
        // The watchdog, named after the row, exists only while showHelpFile runs inside this
        // block.
        Watchdog watchdog(QTest::currentDataTag(), std::chrono::seconds(30));
        viewer = showHelpFile(tree_->path(name));
    }
    ViewerParts parts(viewer);
    QVERIFY(viewer->isVisible());
    const QString shown = parts.text->toPlainText();
    QVERIFY2(shown.startsWith(headline), qPrintable(shown));
    QVERIFY2(shown.contains(errorNumber), qPrintable(shown));
    QVERIFY2(shown.contains(tree_->path(name)), qPrintable(shown));
    // A failed read leaves contents and index empty; the error text is the only page.
    QCOMPARE(parts.contents->topLevelItemCount(), 0);
    QCOMPARE(parts.index->count(), 0);
}

void TestHelp::oneViewerReadsTheFileAgain()
{
    const QString path = tree_->path(QStringLiteral("Pakuro.hlp"));
    // Nothing has been written yet in this fresh folder, so the first call finds no file and shows
    // the not-found message.
    QPointer<HelpViewer> viewer = showHelpFile(path);
    QVERIFY(ViewerParts(viewer).text->toPlainText().startsWith(QStringLiteral("ヘルプ ファイルが見つかりません。")));

    tree_->write(QStringLiteral("Pakuro.hlp"), kSmallHelp);
    // Asking again for the same path returns the open viewer, which reloads the file that now
    // exists; no second window appears.
    QCOMPARE(showHelpFile(path), viewer.data());
    QCOMPARE(openViewers().size(), 1);
    ViewerParts parts(viewer);
    QCOMPARE(parts.pageTitle(), QStringLiteral("はじめに"));
    QCOMPARE(parts.contents->topLevelItemCount(), 2);

    // Closed, it is gone; the next call opens a new one.
    viewer->close();
    // QPointer turns null only once the viewer is destroyed, so closing must delete it. QTRY gives
    // the event loop time for a deferred deletion.
    QTRY_VERIFY(viewer.isNull());
    QVERIFY(showHelpFile(path));
    QCOMPARE(openViewers().size(), 1);
}

void TestHelp::escAndCtrlWClose_data()
{
    QTest::addColumn<QString>("focus"); // the object name of the control that has the focus
    QTest::addColumn<QKeySequence>("keys");

    // Each of the four parts that can hold focus gets an Esc row and a Ctrl+W row, eight rows in
    // all.
    for (const char *focus : {"contents", "indexFilter", "index", "text"}) {
        QTest::addRow("Esc in %s", focus) << QString::fromLatin1(focus) << QKeySequence(Qt::Key_Escape);
        QTest::addRow("Ctrl+W in %s", focus) << QString::fromLatin1(focus) << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
}

void TestHelp::escAndCtrlWClose()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    QPointer<HelpViewer> viewer = openSmallHelp();
    // Focus only lands in an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    auto *control = viewer->findChild<QWidget *>(focus);
    QVERIFY(control);
    // The filter and index live on the second tab, contents and text on the first. A control on a
    // hidden tab could not take focus.
    viewer->findChild<QTabWidget *>()->setCurrentIndex(focus.startsWith("index") ? 1 : 0);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    if (focus == "indexFilter")
        ViewerParts(viewer).type(QStringLiteral("ばな")); // a keyword typed

    QTest::keySequence(control, keys);

    // The keys go to the focused control, and the viewer must close and be destroyed whichever
    // part held focus.
    QTRY_VERIFY(viewer.isNull());
    QVERIFY(openViewers().isEmpty());
}

void TestHelp::hostileHelpShowsItsTextOnly()
{
    // A FIFO with no writer, named like a picture: reading it would block, so the page must not
    // try to load it.
    QCOMPARE(::mkfifo(QFile::encodeName(tree_->path(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    // Tables nested 22 deep around 奥, to check that deep nesting is still laid out and its text
    // shown.
    const QByteArray tables =
        QByteArray("<table><tr><td>").repeated(22) + "奥" + QByteArray("</td></tr></table>").repeated(22);
    tree_->write(QStringLiteral("Pakuro.hlp"),
                 "<html><body><section id=\"a\"><h1>罠</h1><link rel=\"stylesheet\" href=\"/dev/zero\"/>"
                 "<p>前<img src=\"/dev/zero\"/><img src=\"" +
                     QFile::encodeName(tree_->path(QStringLiteral("fifo.png"))) +
                     "\"/>後<script>alert(1)</script></p>" + tables + "</section></body></html>");

    HelpViewer *viewer = nullptr;
    {
        Watchdog watchdog("showing a hostile help file", std::chrono::seconds(60));
        viewer = showHelpFile(tree_->path(QStringLiteral("Pakuro.hlp")));
        // grab() forces layout and painting inside the watchdog, which is where any resource the
        // page names would be fetched.
        ViewerParts(viewer).text->grab();
    }
    const QString shown = ViewerParts(viewer).text->toPlainText();
    // 前 and 後 meet with nothing between them, so neither picture left text behind; 奥 proves the
    // nested tables rendered; no script text may appear.
    QVERIFY2(shown.contains(QStringLiteral("前後")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("奥")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("alert")), qPrintable(shown));
}

void TestHelp::pagesLoadNothingTheyName()
{
    // What the reader keeps out of a page, the page would not load either.
    const QString fifo = tree_->path(QStringLiteral("fifo.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // An ordinary readable picture is included too: no path named by a page is loaded, whatever it
    // holds.
    const QString picture = tree_->path(QStringLiteral("picture.png"));
    QImage square(16, 16, QImage::Format_RGB32);
    square.fill(Qt::red);
    QVERIFY(square.save(picture));
    ViewerParts parts(openSmallHelp());

    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), picture}) {
        Watchdog watchdog(qPrintable(path), std::chrono::seconds(60));
        // The HTML goes straight into the browser, so this checks what the browser itself loads,
        // not what the help reader strips.
        parts.text->setHtml(QStringLiteral("<p>前<img src=\"%1\"/>後</p>").arg(path));
        parts.text->grab();
        // Both the bare path and its file URL are asked for, since either form may be the key
        // under which the document resolved the image.
        for (const QUrl &url : {QUrl(path), QUrl::fromLocalFile(path)}) {
            const QVariant loaded = parts.text->document()->resource(QTextDocument::ImageResource, url);
            // Every lookup must give a 1×1 image, never the 16×16 red square or anything read from
            // the FIFO or /dev/zero.
            QVERIFY2(loaded.userType() == QMetaType::QImage && qvariant_cast<QImage>(loaded).size() == QSize(1, 1),
                     qPrintable(path));
        }
    }
}

void TestHelp::shippedHelpOpensFromTheProgramFolder()
{
    showProgramHelp();
    QCOMPARE(openViewers().size(), 1);
    ViewerParts parts(openViewers().first());
    QVERIFY2(parts.contents->topLevelItemCount() > 0, qPrintable(parts.text->toPlainText()));
    // The program's help is the file Pakuro.hlp in the executable's own folder.
    QCOMPARE(helpFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Pakuro.hlp"));
    QCOMPARE(openViewers().first()->windowTitle(), QStringLiteral("Pakuro ヘルプ"));
}

void TestHelp::shippedHelpCoversTheProgram_data()
{
    // What the help must explain, each found through the keyword index.
    QTest::addColumn<QString>("keyword");
    // Captions are written exactly as the main window shows them, half-width katakana included,
    // since the index is searched by prefix.
    for (const char *keyword : {"Pakuroとは",
                                "読み込み先",
                                "書き込み先",
                                "ファイル一覧",
                                "プレビュー",
                                "転送後、ファイルを削除する。",
                                "フォルダﾞを自動作成する。",
                                "ファイルを上書きする。",
                                "ファイル名を自動変更する。",
                                "ファイル名を大文字にする。",
                                "作成ﾌｫﾙﾀﾞ",
                                "更新(R)",
                                "保存(C)",
                                "開始(S)",
                                "終了(Q)",
                                "設定１",
                                "連番の名前",
                                "フォルダの自動作成",
                                "ディスクがセットされていません。",
                                "エラーが起きたとき",
                                "ﾊﾞｰｼﾞｮﾝ"})
        QTest::newRow(keyword) << QString::fromUtf8(keyword);
}

void TestHelp::shippedHelpCoversTheProgram()
{
    QFETCH(QString, keyword);
    showProgramHelp();
    ViewerParts parts(openViewers().first());
    parts.type(keyword);
    QVERIFY(parts.index->currentItem());
    QVERIFY2(parts.index->currentItem()->text().startsWith(keyword), qPrintable(parts.index->currentItem()->text()));
    // The picked line must lead to a page that is one of the contents entries.
    QVERIFY(parts.contentsTitles().contains(parts.pageTitle()));
}

void TestHelp::shippedHelpLinksAndKeywordsLeadSomewhere()
{
    // Parses the shipped file directly, so in-book links are checked whether or not the viewer
    // shows them.
    const HelpBook book = readHelpBook(helpFilePath());
    // Only double-quoted in-book links match; the capture is the section id after #.
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]*)\""));
    for (const HelpSection &section : book.sections) {
        for (const QRegularExpressionMatch &match : link.globalMatch(section.html()))
            QVERIFY2(book.section(match.captured(1)),
                     qPrintable(section.id + QStringLiteral(" links to a missing #") + match.captured(1)));
    }

    showProgramHelp();
    ViewerParts parts(openViewers().first());
    QVERIFY(parts.index->count() > 0);
    // Selecting each index row in turn must land on a page listed in the contents.
    for (int row = 0; row < parts.index->count(); ++row) {
        parts.index->setCurrentRow(row);
        QVERIFY2(parts.contentsTitles().contains(parts.pageTitle()), qPrintable(parts.index->item(row)->text()));
    }
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
