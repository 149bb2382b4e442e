// The shown form of a name: what a list or a message box shows for it, so
// that no name can lay out the text around it.

#include "native_name.h"

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// One case of the table: a label for the trace, the name as stored, and the exact text shownName
// must give for it.
struct ShownRow {
    const char *what;
    QString name;
    QString shown;
};

} // namespace

TEST(ShownNames, NoCharacterOfANameLaysOutWhatIsRead)
{
    // As the rows show, embeddings, overrides, isolates, direction marks and the line and
    // paragraph separators become U+FFFD; C0 controls become the Control Picture at U+2400 plus
    // their code, so "\r\n" shows as two symbols; DEL shows as U+2421; C1 controls become U+FFFD;
    // joiners and ordinary script pass through unchanged.
    const ShownRow rows[] = {
        {"plain", "DSC00001.JPG", "DSC00001.JPG"},
        {"Japanese and emoji", QStringLiteral("桜 の 写真 📷.jpg"), QStringLiteral("桜 の 写真 📷.jpg")},
        {"right-to-left override", QStringLiteral("IMG_0001\u202Egpj.sh"), QStringLiteral("IMG_0001\uFFFDgpj.sh")},
        {"every embedding and override", QStringLiteral("\u202A\u202B\u202C\u202D\u202E"),
         QString(5, QChar::ReplacementCharacter)},
        {"isolates", QStringLiteral("\u2066\u2067\u2068\u2069"), QString(4, QChar::ReplacementCharacter)},
        {"marks", QStringLiteral("a\u200Eb\u200Fc\u061C"), QStringLiteral("a\uFFFDb\uFFFDc\uFFFD")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\uFFFDb\uFFFD")},
        {"line breaks", "a\nb\r\n", QStringLiteral("a\u240Ab\u240D\u240A")},
        {"every C0 control", QString::fromLatin1("\x01\x09\x1F"), QStringLiteral("\u2401\u2409\u241F")},
        {"NUL", QString(QChar(0)), QStringLiteral("\u2400")},
        {"DEL", "a\x7F", QStringLiteral("a\u2421")},
        {"C1 controls, next line among them", QStringLiteral("a\u0085b\u009B"), QStringLiteral("a\uFFFDb\uFFFD")},
        {"bytes that are no text", decodeName("\x83\x65.jpg"), QStringLiteral("\uFFFDe.jpg")},
        {"joiners stay: they shape emoji and scripts", QStringLiteral("👩\u200D💻\u200C"),
         QStringLiteral("👩\u200D💻\u200C")},
    };
    for (const ShownRow &row : rows) {
        // The loop shares one expectation, so the trace names the row that failed.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(shownName(row.name), row.shown);
    }
}

TEST(ShownNames, TheShownFormIsForShowingOnly)
{
    // The name itself, bytes and all, is untouched.
    const QString name = decodeName("IMG\n\xE2\x80\xAE\x83.jpg");
    // A second handle on the same name, compared afterwards to prove shownName left its argument
    // as it was.
    const QString copy = name;
    EXPECT_NE(shownName(name), name);
    EXPECT_EQ(name, copy);
    // The stored name must still encode back to the exact bytes, the undecodable byte and the raw
    // override among them.
    EXPECT_EQ(encodeName(name), QByteArray("IMG\n\xE2\x80\xAE\x83.jpg"));
}
