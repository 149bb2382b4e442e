/*
 * Turns a ProgramError into words for people and into stable words for scripts. Each reason has
 * one English/Japanese pair, and inLanguage picks a side only when the text is made, so one table
 * serves both languages. errorText builds the shown text from a number's meaning, the path and the
 * detail: detailText gives the detail, and systemText speaks for the system's errno. reasonWord
 * and numberWord never depend on the language. The detail is preferred, and the error number is
 * the fallback.
 */
#include "error_words.h"

#include <QLocale>

#include <cerrno>
#include <cstring>

namespace pakuro {
namespace {

// One reason in both languages; both texts are UTF-8 literals.
struct Words {
    const char *english;
    const char *japanese;
};

// Decoded as UTF-8 because the Japanese literals are UTF-8 bytes; Latin-1 or local decoding would
// garble them.
QString inLanguage(const Words &words, Language language)
{
    return QString::fromUtf8(language == Language::Japanese ? words.japanese : words.english);
}

Words meaningWords(int number)
{
    // Only the numbers listed here have their own meaning; any other number, including 0, gets the
    // generic sentence below.
    switch (number) {
    case err::Overflow: return {"Overflow.", "オーバーフローしました。"};
    case err::OutOfMemory: return {"Out of memory.", "メモリが不足しています。"};
    case err::FileNotFound: return {"File not found.", "ファイルが見つかりません。"};
    case err::DeviceIO: return {"Device I/O error.", "デバイス I/O エラーです。"};
    case err::FileExists: return {"A file of that name already exists.", "同じ名前のファイルが既に存在します。"};
    case err::DiskFull: return {"The disk is full.", "ディスクの空き容量が不足しています。"};
    case err::PastEndOfFile:
        return {"Read past the end of the file.", "ファイルの終わりを越えて読み込もうとしました。"};
    case err::DeviceUnavailable: return {"Device unavailable.", "デバイスが使用できません。"};
    case err::PermissionDenied: return {"Permission denied.", "アクセスが拒否されました。"};
    case err::PathFileAccess: return {"Path/file access error.", "パスまたはファイルにアクセスできません。"};
    case err::PathNotFound: return {"Path not found.", "パスが見つかりません。"};
    case err::InvalidPropertyValue: return {"Invalid property value.", "プロパティの値が不正です。"};
    }
    return {"An error occurred.", "エラーが発生しました。"};
}

// The system's reason, where the number alone would mislead; empty where
// it says it all.
QString systemText(int errnoValue, Access access, Language language)
{
    // Only errno values whose meaning the error number does not already carry get a sentence.
    // Read/write permission is told apart by the access the error records.
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        if (access == Access::Read)
            return inLanguage({"Reading is not permitted.", "読み込みが許可されていません。"}, language);
        if (access == Access::Write)
            return inLanguage({"Writing is not permitted.", "書き込みが許可されていません。"}, language);
        // Permission refused for any other kind of access adds nothing beyond the number, so the
        // detail line is left out.
        return {};
    case EROFS: return inLanguage({"The disk is write-protected.", "書き込みが禁止されているディスクです。"}, language);
    case ENAMETOOLONG: return inLanguage({"The name is too long.", "名前が長すぎます。"}, language);
    case EISDIR:
        return inLanguage({"A folder of that name is in the way.", "同じ名前のフォルダがあります。"}, language);
    case EFBIG:
        return inLanguage({"The file is too large (over the file size limit).",
                           "ファイルが大きすぎます (ファイルサイズの上限を超えました)。"},
                          language);
    case ELOOP: return inLanguage({"The links form a loop.", "リンクが循環しています。"}, language);
    case EMFILE:
    case ENFILE: return inLanguage({"Too many files are open.", "開いているファイルが多すぎます。"}, language);
    // Zero and these values repeat what the number's meaning already says (missing, taken, full,
    // out of memory), so they give no detail line.
    case 0:
    case ENOENT:
    case ENOTDIR:
    case ENOSPC:
    case EDQUOT:
    case EEXIST:
    case ENOMEM: return {};
    }
    // Any errno not named above falls back to the C library's own message, decoded from the local
    // 8-bit encoding it is written in.
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

// Uses the C locale with IEC units and one decimal, so the same size reads alike in both
// languages: 1536 bytes gives "1.5 KiB".
QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}

// The word for a number alone.
const char *numberWord(int number)
{
    // Kept apart from the sentence table so that the words scripts match on stay fixed when the
    // sentences change.
    switch (number) {
    case err::Overflow: return "overflow";
    case err::OutOfMemory: return "out-of-memory";
    case err::FileNotFound: return "file-not-found";
    case err::DeviceIO: return "io-error";
    case err::FileExists: return "name-taken";
    case err::DiskFull: return "disk-full";
    case err::PastEndOfFile: return "past-end-of-file";
    case err::DeviceUnavailable: return "medium-gone";
    case err::PermissionDenied: return "permission-denied";
    case err::PathFileAccess: return "access-error";
    case err::PathNotFound: return "path-not-found";
    case err::InvalidPropertyValue: return "invalid-value";
    }
    return "error";
}

} // namespace

Language languageOfLocale()
{
    // Reads the process's default locale, so only a Japanese one gives Japanese; every other
    // language falls back to English.
    return QLocale().language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

QString errorMeaning(int number, Language language)
{
    return inLanguage(meaningWords(number), language);
}

QString detailText(const ProgramError &error, Language language)
{
    // A shorthand for the many one-off pairs below, so each case names only its two texts.
    const auto words = [language](const char *english, const char *japanese) {
        return inLanguage({english, japanese}, language);
    };
    switch (error.detail()) {
    case Detail::None: return {};
    // The system detail depends on both the errno and whether the failed call read or wrote.
    case Detail::System: return systemText(error.systemError(), error.access(), language);
    case Detail::NotAFolder: return words("It is a file, not a folder.", "フォルダではなく、ファイルです。");
    case Detail::NotAFile: return words("It is not an ordinary file.", "通常のファイルではありません。");
    case Detail::SourceFolderNotGiven:
        return words("No source folder is given.", "読み込み先のフォルダが指定されていません。");
    case Detail::DestinationFolderNotGiven:
        return words("No destination folder is given.", "書き込み先のフォルダが指定されていません。");
    case Detail::FolderNamePointsOutside:
        return words("The name of the folder to create cannot hold \"/\" or \"\\\", nor be \".\" or \"..\".",
                     "作成するフォルダの名前に「/」「\\」は使えず、「.」「..」にもできません。");
    case Detail::PatternPointsOutside:
        return words("The file name pattern cannot hold \"/\" or \"\\\", nor be \".\" or \"..\".",
                     "ファイル名のパターンに「/」「\\」は使えず、「.」「..」にもできません。");
    case Detail::NamePointsOutside:
        return words("The name points outside the destination folder.", "書き込み先のフォルダの外を指す名前です。");
    case Detail::EntryPointsOutside:
        return words("The file is neither in the source folder nor in a camera folder of the card.",
                     "読み込み先のフォルダにも、カードのカメラのフォルダにもないファイルです。");
    case Detail::EveryNumberTaken:
        return words("Every numbered name is taken, so the copy cannot be named.",
                     "どの番号の名前も使われているため、名前を付けられません。");
    case Detail::NotEnoughRoom:
        // The two recorded values are the bytes needed and the bytes free, in that order, each
        // shown through sizeText.
        return words("%1 are needed, %2 are free.", "必要な空き容量: %1、空き容量: %2")
            .arg(sizeText(error.value(0)), sizeText(error.value(1)));
    case Detail::CopyDiffers:
        return words("The copy read back from the disk differs from the source. The source is not deleted.",
                     "コピーしたファイルの内容が元のファイルと一致しません。元のファイルは削除していません。");
    case Detail::CannotReadBack:
        return words("This disk cannot be read back past its own memory, so the copy is not checked and its "
                     "source is not deleted.",
                     "このディスクでは書き込んだ内容を読み直して確かめられないため、元のファイルは削除していません。");
    case Detail::FolderBusy:
        return words("Another transfer is writing into this folder. Try again when it is done.",
                     "別の転送がこのフォルダに書き込んでいます。終わってからやり直してください。");
    case Detail::TransferEnded:
        return words("The transfer ended before this copy was checked, so its source is not deleted.",
                     "転送が途中で終わったため、確認も削除もしていません。");
    case Detail::ChangedAfterRead:
        return words("The source changed after it was read, so it is not deleted.",
                     "読み込んだ後に元のファイルが変更されたため、削除していません。");
    case Detail::PresetField: return words("field %1", "%1 番目の項目").arg(error.value(0));
    case Detail::QuoteInText:
        return words("Field %1 holds a \" and cannot be saved.",
                     "%1 番目の項目に \" が含まれているため保存できません。")
            .arg(error.value(0));
    // Not translated: the error's own text followed by the offending value, as in "name: 3".
    case Detail::BadCheckState: return QStringLiteral("%1: %2").arg(error.text()).arg(error.value(0));
    case Detail::FileTooLarge:
        return words("The file is larger than the destination's file system takes (%1 at most).",
                     "書き込み先のファイルシステムに書き込めない大きさのファイルです (%1 まで)。")
            .arg(sizeText(error.value(0)));
    case Detail::TooLargeToRead:
        return words("The file is larger than such a file may be (%1 at most).", "ファイルが大きすぎます (%1 まで)。")
            .arg(sizeText(error.value(0)));
    // Words that come from elsewhere are passed on untouched; errorText may still run them through
    // showPath.
    case Detail::Text: return error.text();
    }
    // Reached only for a detail value that none of the cases above handles.
    return {};
}

QString errorText(const ProgramError &error, Language language, ShowPath showPath)
{
    // Without showPath, the path and the foreign text are shown as they are.
    const auto shown = [showPath](const QString &text) { return showPath ? showPath(text) : text; };
    // A Text detail may quote a path, so it goes through showPath like the path itself; the other
    // details are built here and do not.
    const QString detail = error.detail() == Detail::Text ? shown(error.text()) : detailText(error, language);
    QStringList lines;
    // Number 0 means no numbered error, so the first line is left out and the text starts with the
    // path or the detail.
    if (error.number() != 0) {
        const char *format = language == Language::Japanese ? "%1 (エラー %2)" : "%1 (error %2)";
        // Example: number 61 with a path and no detail gives "The disk is full. (error 61)" and
        // then the path on the next line.
        lines << QString::fromUtf8(format).arg(errorMeaning(error.number(), language)).arg(error.number());
    }
    if (!error.path().isEmpty())
        lines << shown(error.path());
    if (!detail.isEmpty())
        lines << detail;
    return lines.join(QLatin1Char('\n'));
}

QString reasonWord(const ProgramError &error)
{
    // Each detail with a word of its own wins over the error number, since it says more exactly
    // what went wrong.
    switch (error.detail()) {
    case Detail::NotAFolder: return QStringLiteral("not-a-folder");
    case Detail::NotAFile: return QStringLiteral("not-a-file");
    case Detail::SourceFolderNotGiven: return QStringLiteral("no-source-folder");
    case Detail::DestinationFolderNotGiven: return QStringLiteral("no-destination-folder");
    case Detail::FolderNamePointsOutside: return QStringLiteral("folder-name-outside");
    case Detail::PatternPointsOutside: return QStringLiteral("pattern-outside");
    case Detail::NamePointsOutside: return QStringLiteral("name-outside");
    case Detail::EntryPointsOutside: return QStringLiteral("entry-outside");
    case Detail::EveryNumberTaken: return QStringLiteral("every-number-taken");
    case Detail::NotEnoughRoom: return QStringLiteral("not-enough-room");
    case Detail::CopyDiffers: return QStringLiteral("copy-differs");
    case Detail::CannotReadBack: return QStringLiteral("cannot-read-back");
    case Detail::FolderBusy: return QStringLiteral("folder-busy");
    case Detail::TransferEnded: return QStringLiteral("transfer-ended");
    case Detail::ChangedAfterRead: return QStringLiteral("changed-after-read");
    case Detail::QuoteInText: return QStringLiteral("quote-in-text");
    case Detail::FileTooLarge: return QStringLiteral("file-too-large");
    case Detail::TooLargeToRead: return QStringLiteral("too-large-to-read");
    // Only a few errno values have their own word; any other system detail falls through to the
    // number's word.
    case Detail::System:
        switch (error.systemError()) {
        case ENAMETOOLONG: return QStringLiteral("name-too-long");
        case EFBIG: return QStringLiteral("file-too-large");
        case EROFS: return QStringLiteral("read-only-disk");
        case EILSEQ:
        // Both of these are what a file system returns for a name it will not store, so they share
        // one word.
        case EINVAL: return QStringLiteral("name-refused");
        }
        break;
    default: break;
    }
    // Details with no word of their own (None, PresetField, BadCheckState, Text and unmatched
    // system errors) are named by their number.
    return QString::fromLatin1(numberWord(error.number()));
}

QString errnoName(int errnoValue)
{
    // Zero is no error, so it has no name.
    if (errnoValue == 0)
        return {};
    // strerrorname_np is a glibc function that returns null for an errno it does not know; the
    // number is then given as digits.
    const char *name = ::strerrorname_np(errnoValue);
    return name ? QString::fromLatin1(name) : QString::number(errnoValue);
}

} // namespace pakuro
