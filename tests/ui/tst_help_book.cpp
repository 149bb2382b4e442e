/*
 * Tests the help-book reader. parseHelpBook turns an XHTML page of nested section elements into
 * one flat list in document order, each entry with its depth, title, keywords and its own HTML.
 * Malformed input must fail with a PlatformError that carries the file path and a line-numbered
 * detail, and readHelpBook on an absent file must report FileNotFound. helpIndex must order
 * keywords across sections. The helpers wrap a body in a fixed XHTML page and flatten the index
 * into "keyword>id" strings, so whole lists compare at once.
 */
#include "help_book.h"
#include "platform_error.h"
#include "temp_tree.h"

#include <QtTest>

using namespace pakuro;

namespace {

// Every case differs only in its body, and the page's title element is what book.title is checked
// against.
QByteArray page(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>題名</title></head><body>\n" +
           body + "\n</body></html>\n";
}

QStringList indexLines(const HelpBook &book)
{
    QStringList lines;
    // Each entry becomes "keyword>sectionId", so a failed comparison shows order and owner
    // together.
    for (const HelpIndexEntry &entry : helpIndex(book))
        lines << entry.keyword + QLatin1Char('>') + entry.sectionId;
    return lines;
}

} // namespace

class tst_help_book : public QObject {
    Q_OBJECT
private slots:
    void sectionsNestAndKeepTheirText();
    void malformed_data();
    void malformed();
    void missingFile();
    void indexOrder();
};

void tst_help_book::sectionsNestAndKeepTheirText()
{
    // The keyword list " 外側 , ,共通 " carries padding and an empty entry, and the checks below
    // expect them trimmed and dropped.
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
    // The inner section is its own entry, placed right after outer: sections are listed in the
    // order their tags open, with depth recording the nesting.
    QCOMPARE(book.sections.size(), size_t(3));
    const HelpSection &outer = book.sections[0];
    const HelpSection &inner = book.sections[1];
    const HelpSection &last = book.sections[2];
    QCOMPARE(outer.id, QStringLiteral("outer"));
    // Inline markup inside a heading is dropped from the title, but its text is kept, so
    // <code>節</code> gives 節.
    QCOMPARE(outer.title, QStringLiteral("外側の 節"));
    QCOMPARE(outer.depth, 0);
    QCOMPARE(outer.keywords, QStringList({QStringLiteral("外側"), QStringLiteral("共通")}));
    QCOMPARE(inner.title, QStringLiteral("内側"));
    QCOMPARE(inner.depth, 1);
    QCOMPARE(last.depth, 0);
    QVERIFY(last.keywords.isEmpty());

    // A section's page holds the sections inside it, and nothing around it.
    QVERIFY(outer.html.contains(QStringLiteral("<code>節</code>")));
    QVERIFY(outer.html.contains(QStringLiteral("a &lt; b &amp; c")));
    QVERIFY(outer.html.contains(QStringLiteral("内側の本文<br/>二行目")));
    QVERIFY(outer.html.contains(QStringLiteral("後ろの段落")));
    QVERIFY(!outer.html.contains(QStringLiteral("ignored")));
    QVERIFY(!outer.html.contains(QStringLiteral("最後")));
    QVERIFY(inner.html.trimmed().startsWith(QStringLiteral("<h2>内側</h2>")));
    QVERIFY(!inner.html.contains(QStringLiteral("後ろの段落")));
    // Tags come out as plain HTML, without namespace prefixes.
    QVERIFY(!outer.html.contains(QLatin1Char(':')));
    // section() returns a pointer into book.sections, so identity is compared, and it returns null
    // for an unknown id.
    QCOMPARE(book.section(QStringLiteral("inner")), &inner);
    QVERIFY(!book.section(QStringLiteral("none")));
}

void tst_help_book::malformed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fault"); // the detail after "N 行目: "; empty for the XML reader's own

    // These first three break the XML itself (no root, an unclosed <br>, an unclosed section), so
    // only the common detail prefix is checked.
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("HTML that is not XHTML") << page("<section id=\"a\"><h1>A</h1><p>one<br>two</p></section>")
                                            << QString();
    QTest::newRow("unclosed section") << page("<section id=\"a\"><h1>A</h1>") << QString();
    QTest::newRow("no sections") << page("<h1>A</h1><p>text</p>") << "目次になる節 (section) がありません。";
    QTest::newRow("section without id") << page("<section><h1>A</h1></section>") << "id のない節があります。";
    QTest::newRow("duplicate id")
        << page("<section id=\"a\"><h1>A</h1></section><section id=\"a\"><h1>B</h1></section>")
        << "節の id「a」が重複しています。";
    QTest::newRow("section without heading") << page("<section id=\"a\"><p>A</p></section>")
                                             << "節「a」に見出しがありません。";
    // A heading that holds only whitespace counts as missing.
    QTest::newRow("empty heading") << page("<section id=\"a\"><h1> </h1><p>A</p></section>")
                                   << "節「a」に見出しがありません。";
}

void tst_help_book::malformed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    try {
        parseHelpBook(content, QStringLiteral("/help/Pakuro.hlp"));
        QFAIL("a malformed help file was accepted");
    } catch (const PlatformError &error) {
        // Every malformed-content case is reported as PathFileAccess against the given path, not
        // as a separate error number.
        QCOMPARE(error.number(), err::PathFileAccess);
        QCOMPARE(error.path(), QStringLiteral("/help/Pakuro.hlp"));
        // The detail must start with a line number, then " 行目: ", then at least one more
        // character.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ 行目: .")).match(error.detail()).hasMatch(),
                 qPrintable(error.detail()));
        if (!fault.isEmpty())
            QVERIFY2(error.detail().endsWith(fault), qPrintable(error.detail()));
    }
}

void tst_help_book::missingFile()
{
    // TempTree supplies a folder in which Pakuro.hlp is never created.
    TempTree tree;
    try {
        readHelpBook(tree.path(QStringLiteral("Pakuro.hlp")));
        QFAIL("a missing file was read");
    } catch (const PlatformError &error) {
        QCOMPARE(error.number(), err::FileNotFound);
        QCOMPARE(error.path(), tree.path(QStringLiteral("Pakuro.hlp")));
    }
}

void tst_help_book::indexOrder()
{
    const HelpBook book = parseHelpBook(
        page("<section id=\"s1\" data-keywords=\"りんご,banana,共有\"><h1>1</h1></section>"
             "<section id=\"s2\" data-keywords=\"Apple,あんず,共有,cherry\"><h1>2</h1></section>"),
        QStringLiteral("test.hlp"));
    // Letters without regard to case, then kana in their order; a keyword
    // shared by two sections keeps the sections' order.
    QCOMPARE(indexLines(book), QStringList({"Apple>s2", "banana>s1", "cherry>s2", "あんず>s2",
                                            "りんご>s1", "共有>s1", "共有>s2"}));
}

QTEST_MAIN(tst_help_book)
#include "tst_help_book.moc"
