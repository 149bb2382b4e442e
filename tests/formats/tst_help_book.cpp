/*
 * Tests the help reader: parseHelpBook on bytes in memory and readHelpBook on a path. Books that
 * parse are checked for their sections' order, depth, title, keywords and page HTML, and for the
 * keyword index's order. Each malformed, oversized or unreadable input must throw ProgramError
 * with the expected number, path and detail or message, and the parsers run inside finishedWithin
 * with a time limit so that a slow one fails instead of hanging. One test also measures heap
 * growth with heapBytesInUse to show that nested sections share their text.
 */
#include "hang_guard.h"
#include "heap_usage.h"
#include "help_book.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QtTest>

#include <optional>
#include <sys/stat.h>

using namespace pakuro;

namespace {

// Wraps a body in a whole XHTML document with the XHTML namespace and a title, which becomes
// book.title.
QByteArray page(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>題名</title></head><body>\n" +
           body + "\n</body></html>\n";
}

// depth sections, each inside the one before, innermost inside the last.
QByteArray nestedSections(int depth, const QByteArray &innermost)
{
    // For depth 2 and innermost X this gives <section id="s0"><h1>0</h1><section
    // id="s1"><h1>1</h1>X</section></section>.
    QByteArray sections;
    for (int level = 0; level < depth; ++level)
        sections += "<section id=\"s" + QByteArray::number(level) + "\"><h1>" + QByteArray::number(level) + "</h1>";
    sections += innermost;
    for (int level = 0; level < depth; ++level)
        sections += "</section>";
    return sections;
}

// Writes each index entry as "keyword>sectionId" so the whole index compares as one list.
QStringList indexLines(const HelpBook &book)
{
    QStringList lines;
    for (const HelpIndexEntry &entry : helpIndex(book))
        lines << entry.keyword + QLatin1Char('>') + entry.sectionId;
    return lines;
}

} // namespace

// Each _data slot fills rows for the slot of the same name; QtTest runs that slot once per row.
class TestHelpBook : public QObject {
    Q_OBJECT
private slots:
    void sectionsNestAndKeepTheirText();
    void pagesKeepTextStructureOnly_data();
    void pagesKeepTextStructureOnly();
    void malformed_data();
    void malformed();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void declaredEntities();
    void tooLargeFile();
    void deepSectionsHoldTheirTextOnce();
    void indexOrder();
};

void TestHelpBook::sectionsNestAndKeepTheirText()
{
    const HelpBook book = parseHelpBook(page(R"(
<p>ignored outside sections</p>
<section id="outer" data-keywords=" 外側 , ,共通 ">
  <h1>外側の <code>節</code></h1>
  <p>a &lt; b &amp; c</p>
  <section id="inner" data-keywords="内側">
    <h2>内側</h2><p>内側の本文<br/>二行目</p>
  </section>
  <p>後ろの段落</p>
</section>
<section id="last"><h1>最後</h1><p>最後の本文</p></section>)"),
                                        QStringLiteral("test.hlp"));

    QCOMPARE(book.title, QStringLiteral("題名"));
    QCOMPARE(book.sections.size(), size_t(3));
    const HelpSection &outer = book.sections[0];
    const HelpSection &inner = book.sections[1];
    const HelpSection &last = book.sections[2];
    QCOMPARE(outer.id, QStringLiteral("outer"));
    QCOMPARE(outer.title, QStringLiteral("外側の 節"));
    QCOMPARE(outer.depth, 0);
    // " 外側 , ,共通 " gives two keywords: each is trimmed and the empty one between the commas is
    // dropped.
    QCOMPARE(outer.keywords, QStringList({QStringLiteral("外側"), QStringLiteral("共通")}));
    QCOMPARE(inner.title, QStringLiteral("内側"));
    QCOMPARE(inner.depth, 1);
    QCOMPARE(last.depth, 0);
    QVERIFY(last.keywords.isEmpty());

    // A section's page holds the sections inside it, and nothing around it.
    QVERIFY(outer.html().contains(QStringLiteral("<code>節</code>")));
    QVERIFY(outer.html().contains(QStringLiteral("a &lt; b &amp; c")));
    QVERIFY(outer.html().contains(QStringLiteral("内側の本文<br/>二行目")));
    QVERIFY(outer.html().contains(QStringLiteral("後ろの段落")));
    QVERIFY(!outer.html().contains(QStringLiteral("ignored")));
    QVERIFY(!outer.html().contains(QStringLiteral("最後")));
    QVERIFY(inner.html().trimmed().startsWith(QStringLiteral("<h2>内側</h2>")));
    QVERIFY(!inner.html().contains(QStringLiteral("後ろの段落")));
    // Tags come out as plain HTML, without namespace prefixes.
    QVERIFY(!outer.html().contains(QLatin1Char(':')));
    QCOMPARE(book.section(QStringLiteral("inner")), &inner);
    QVERIFY(!book.section(QStringLiteral("none")));
}

void TestHelpBook::pagesKeepTextStructureOnly_data()
{
    // The heading is prepended in the check, so each row gives only what follows it.
    QTest::addColumn<QByteArray>("body"); // what follows the heading of section "a"
    QTest::addColumn<QString>("page");    // the same in the page, heading left out

    QTest::newRow("text structure stays")
        << QByteArray("<p>a<br/><b>b</b><code>c</code></p><ul><li>d</li></ul><pre>e</pre>")
        << "<p>a<br/><b>b</b><code>c</code></p><ul><li>d</li></ul><pre>e</pre>";
    QTest::newRow("a table with its spacing")
        << QByteArray("<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr><th>x</th><td>y</td></tr></table>")
        << "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr><th>x</th><td>y</td></tr></table>";
    // The image goes whatever its src, and its alt text goes with it.
    QTest::newRow("images, on any file") << QByteArray("<p>a<img src=\"/dev/zero\" alt=\"z\"/>b</p>") << "<p>ab</p>";
    QTest::newRow("scripts and styles with their content")
        << QByteArray("<p>a<script>alert(1)</script><style>p{}</style>b</p>") << "<p>ab</p>";
    QTest::newRow("files a page would fetch")
        << QByteArray("<link rel=\"stylesheet\" href=\"/dev/zero\"/><object data=\"/dev/zero\">o</object>"
                      "<iframe src=\"/dev/zero\">i</iframe><p>t</p>")
        << "<p>t</p>";
    QTest::newRow("attributes that style or fetch")
        << QByteArray("<p style=\"background-image: url(/dev/zero)\" class=\"c\" id=\"i\">t</p>"
                      "<table background=\"/dev/zero\" border=\"99999\"><tr><td bgcolor=\"red\">x</td></tr></table>")
        << "<p>t</p><table><tr><td>x</td></tr></table>";
    // Only the "#b" link keeps its tag; the others lose the tag and keep their text, so the empty
    // "#" is dropped too.
    QTest::newRow("links: into the book, and out of it")
        << QByteArray("<a href=\"#b\">in</a><a href=\"file:///etc/passwd\">out</a><a href=\"#\">none</a>")
        << "<a href=\"#b\">in</a>outnone";
    QTest::newRow("unknown elements keep their text")
        << QByteArray("<p><blink>a</blink><font color=\"red\">b</font></p>") << "<p>ab</p>";
    // Outside a table the row and cell tags go and their text stays.
    QTest::newRow("rows and cells only inside a table") << QByteArray("<tr><td>x</td></tr>") << "x";
    // Rich text takes time that doubles with every table nested in another.
    QTest::newRow("22 tables nested") << QByteArray("<table><tr><td>").repeated(22) + "x" +
                                             QByteArray("</td></tr></table>").repeated(22)
                                      << QString("<table><tr><td>").repeated(kMaxHelpTableNesting) + "x" +
                                             QString("</td></tr></table>").repeated(kMaxHelpTableNesting);
    // Each list level is two elements, ul and li, so kMaxHelpPageNesting / 2 levels survive.
    QTest::newRow("100 lists nested") << QByteArray("<ul><li>").repeated(100) + "x" +
                                             QByteArray("</li></ul>").repeated(100)
                                      << QString("<ul><li>").repeated(kMaxHelpPageNesting / 2) + "x" +
                                             QString("</li></ul>").repeated(kMaxHelpPageNesting / 2);
}

void TestHelpBook::pagesKeepTextStructureOnly()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, page);
    const HelpBook book = parseHelpBook(
        ::page("<section id=\"a\"><h1>A</h1>" + body + "</section><section id=\"b\"><h1>B</h1></section>"),
        QStringLiteral("test.hlp"));
    // A section's page starts with its own heading, so the row's expected text follows
    // "<h1>A</h1>".
    QCOMPARE(book.sections.front().html().toString(), "<h1>A</h1>" + page);
}

void TestHelpBook::malformed_data()
{
    QTest::addColumn<QByteArray>("content");
    // For an empty fault only the line-number prefix is checked.
    QTest::addColumn<QString>("fault"); // the detail after "N 行目: "; empty for the XML reader's own

    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("HTML that is not XHTML")
        << page("<section id=\"a\"><h1>A</h1><p>one<br>two</p></section>") << QString();
    QTest::newRow("unclosed section") << page("<section id=\"a\"><h1>A</h1>") << QString();
    QTest::newRow("no sections") << page("<h1>A</h1><p>text</p>") << "目次になる節 (section) がありません。";
    QTest::newRow("section without id") << page("<section><h1>A</h1></section>") << "id のない節があります。";
    QTest::newRow("duplicate id") << page(
                                         "<section id=\"a\"><h1>A</h1></section><section id=\"a\"><h1>B</h1></section>")
                                  << "節の id「a」が重複しています。";
    QTest::newRow("section without heading")
        << page("<section id=\"a\"><p>A</p></section>") << "節「a」に見出しがありません。";
    QTest::newRow("empty heading") << page("<section id=\"a\"><h1> </h1><p>A</p></section>")
                                   << "節「a」に見出しがありません。";

    // Past the limits: each refused, none taking much time or memory.
    QTest::newRow("5,000 nested sections") << page(nestedSections(5000, "<p>本文</p>"))
                                           << QString("節の入れ子が深すぎます (%1 段まで)。").arg(kMaxHelpSectionDepth);
    // All 100,000 divs sit inside one section, so this limit is on elements of any kind, not on
    // sections.
    QTest::newRow("100,000 nested elements")
        << page(nestedSections(1, QByteArray("<div>").repeated(100000) + QByteArray("</div>").repeated(100000)))
        << QString("要素の入れ子が深すぎます (%1 段まで)。").arg(kMaxHelpElementDepth);
    const QString tooLarge = QString("ヘルプが大きすぎます (%1 MiB まで)。").arg(kMaxHelpBookBytes / (1024 * 1024));
    // 10,000 references to a 4,000-character entity would give 40 million characters; the refusal
    // must name the entity, not the book's size.
    QTest::newRow("references to a long entity, 80 MB of text")
        << "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY big \"" + QByteArray(4000, 'x') + "\">]><html><body>" +
               nestedSections(1, "<p>" + QByteArray("&big;").repeated(10000) + "</p>") + "</body></html>"
        << "宣言された実体 (ENTITY) が大きすぎます。";
    // 17 << 20 is 17 MiB of one character in one paragraph.
    QTest::newRow("17 MB of text") << page(nestedSections(1, "<p>" + QByteArray(17 << 20, 'x') + "</p>")) << tooLarge;
    // Two bytes per keyword, 2 MB of attribute in all, is expected to meet the same book-size
    // limit as text.
    QTest::newRow("a million keywords") << page("<section id=\"a\" data-keywords=\"" +
                                                QByteArray("k,").repeated(1000000) + "\"><h1>A</h1></section>")
                                        << tooLarge;
}

void TestHelpBook::malformed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    try {
        // If parsing returns, the book was accepted and the test fails.
        finishedWithin(std::chrono::seconds(60),
                       [&] { return parseHelpBook(content, QStringLiteral("/help/Pakuro.hlp")); });
        QFAIL("a malformed help file was accepted");
    } catch (const ProgramError &error) {
        QCOMPARE(error.number(), err::PathFileAccess);
        QCOMPARE(error.path(), QStringLiteral("/help/Pakuro.hlp"));
        // Every message must start with a line number followed by "行目: " and at least one more
        // character.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ 行目: .")).match(error.text()).hasMatch(),
                 qPrintable(error.text()));
        if (!fault.isEmpty())
            QVERIFY2(error.text().endsWith(fault), qPrintable(error.text()));
    }
}

void TestHelpBook::filesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<Detail>("detail");

    // A missing file and a missing folder on the way both give FileNotFound without detail.
    QTest::newRow("missing file") << "Pakuro.hlp" << int(err::FileNotFound) << Detail::None;
    QTest::newRow("missing folder") << "gone/Pakuro.hlp" << int(err::FileNotFound) << Detail::None;
    QTest::newRow("a folder") << "folder" << int(err::PathFileAccess) << Detail::System;
    // Opening a FIFO for reading waits for a writer: the viewer would freeze.
    QTest::newRow("a FIFO nobody writes") << "fifo.hlp" << int(err::PathFileAccess) << Detail::NotAFile;
}

void TestHelpBook::filesThatCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(Detail, detail);
    TempTree tree;
    tree.makeFolder(QStringLiteral("folder"));
    // The FIFO is made for every row so that each row sees the same tree; only the FIFO row reads
    // it.
    QCOMPARE(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("fifo.hlp"))).constData(), 0600), 0);
    const QString path = tree.path(name);
    const std::optional<ProgramError> failure =
        finishedWithin(std::chrono::seconds(30), [&]() -> std::optional<ProgramError> {
            try {
                readHelpBook(path);
                return std::nullopt;
            } catch (const ProgramError &error) {
                return error;
            }
        });
    QVERIFY2(failure, "a help file that cannot be read was read");
    QCOMPARE(failure->number(), number);
    QCOMPARE(failure->path(), path);
    QCOMPARE(failure->detail(), detail);
}

// A small declared entity expands where it is used, unlike the large one refused among the
// malformed rows.
void TestHelpBook::declaredEntities()
{
    // Entities a help file declares itself are used as ever.
    const HelpBook book = parseHelpBook("<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY app \"Pakuro\">]>"
                                        "<html><body><section id=\"a\"><h1>&app; の使い方</h1>"
                                        "<p>&app; は写真を移します。</p></section></body></html>",
                                        QStringLiteral("entities.hlp"));
    QCOMPARE(book.sections.front().title, QStringLiteral("Pakuro の使い方"));
    QVERIFY(book.sections.front().html().contains(QStringLiteral("<p>Pakuro は写真を移します。</p>")));
}

void TestHelpBook::tooLargeFile()
{
    TempTree tree;
    // kMaxHelpFileBytes spaces inside page()'s wrapping put the file past the limit by the
    // wrapper's length.
    tree.write(QStringLiteral("Pakuro.hlp"), page(QByteArray(kMaxHelpFileBytes, ' ')));
    try {
        readHelpBook(tree.path(QStringLiteral("Pakuro.hlp")));
        QFAIL("a help file past the limit was read");
    } catch (const ProgramError &error) {
        QCOMPARE(error.number(), err::PathFileAccess);
        // The refusal is TooLargeToRead, not a parse error.
        QCOMPARE(error.detail(), Detail::TooLargeToRead);
        QVERIFY2(error.message().contains(QStringLiteral("大きすぎます")), qPrintable(error.message()));
    }
}

void TestHelpBook::deepSectionsHoldTheirTextOnce()
{
    // Sections as deep as they may nest, the innermost holding a megabyte:
    // each page holds it, but the book holds it once.
    const QByteArray text = QByteArray("本文").repeated(1024 * 1024 / 6);
    const QByteArray content = page(nestedSections(kMaxHelpSectionDepth, "<p>" + text + "</p>"));

    // heapBytesInUse gives nothing where the C library cannot tell; then only the page contents
    // are checked.
    const std::optional<qint64> before = heapBytesInUse();
    const HelpBook book =
        finishedWithin(std::chrono::seconds(60), [&] { return parseHelpBook(content, QStringLiteral("deep.hlp")); });
    const std::optional<qint64> after = heapBytesInUse();

    QCOMPARE(book.sections.size(), size_t(kMaxHelpSectionDepth));
    // The innermost section is numbered kMaxHelpSectionDepth - 1, and every outer section's page
    // ends with its whole page.
    const QString innermostPage =
        "<h1>" + QString::number(kMaxHelpSectionDepth - 1) + "</h1><p>" + QString::fromUtf8(text) + "</p>";
    for (int level = 0; level < kMaxHelpSectionDepth; ++level) {
        const HelpSection &section = book.sections[size_t(level)];
        QCOMPARE(section.depth, level);
        QCOMPARE(section.title, QString::number(level));
        QVERIFY(section.html().startsWith(QStringLiteral("<h1>%1</h1>").arg(level)));
        QVERIFY(section.html().endsWith(innermostPage));
    }
    if (!before)
        QSKIP("the C library does not tell how much memory is in use");
    // The text is 1 MB as UTF-8 and twice that as the book's UTF-16.
    QVERIFY2(*after - *before < 4 * text.size(), qPrintable(QString("the book holds %1 bytes").arg(*after - *before)));
}

void TestHelpBook::indexOrder()
{
    const HelpBook book =
        parseHelpBook(page("<section id=\"s1\" data-keywords=\"りんご,banana,共有\"><h1>1</h1></section>"
                           "<section id=\"s2\" data-keywords=\"Apple,あんず,共有,cherry\"><h1>2</h1></section>"),
                      QStringLiteral("test.hlp"));
    // Letters without regard to case, then kana in their order; a keyword
    // shared by two sections keeps the sections' order.
    QCOMPARE(indexLines(book),
             QStringList({"Apple>s2", "banana>s1", "cherry>s2", "あんず>s2", "りんご>s1", "共有>s1", "共有>s2"}));
}

// QTEST_MAIN provides main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestHelpBook)
#include "tst_help_book.moc"
