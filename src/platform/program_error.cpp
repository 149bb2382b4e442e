#include "program_error.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace pakuro {

ProgramError::ProgramError(int number, QString path, QString detail, int systemError)
    : number_(number), path_(std::move(path)), detail_(std::move(detail)), systemError_(systemError)
{
}

QString ProgramError::message() const
{
    QString text = QStringLiteral("%1 (エラー %2)").arg(errorMeaning(number_)).arg(number_);
    if (!path_.isEmpty())
        text += QLatin1Char('\n') + path_;
    if (!detail_.isEmpty())
        text += QLatin1Char('\n') + detail_;
    return text;
}

const char *ProgramError::what() const noexcept
{
    if (what_.isEmpty())
        what_ = message().toUtf8();
    return what_.constData();
}

QString errorMeaning(int number)
{
    switch (number) {
    case err::Overflow: return QStringLiteral("オーバーフローしました。");
    case err::OutOfMemory: return QStringLiteral("メモリが不足しています。");
    case err::FileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case err::DeviceIO: return QStringLiteral("デバイス I/O エラーです。");
    case err::FileExists: return QStringLiteral("同じ名前のファイルが既に存在します。");
    case err::DiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case err::PastEndOfFile: return QStringLiteral("ファイルの終わりを越えて読み込もうとしました。");
    case err::DeviceUnavailable: return QStringLiteral("デバイスが使用できません。");
    case err::PermissionDenied: return QStringLiteral("アクセスが拒否されました。");
    case err::PathFileAccess: return QStringLiteral("パスまたはファイルにアクセスできません。");
    case err::PathNotFound: return QStringLiteral("パスが見つかりません。");
    case err::InvalidPropertyValue: return QStringLiteral("プロパティの値が不正です。");
    }
    return QStringLiteral("エラーが発生しました。");
}

int errorNumberFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO: return err::DeviceUnavailable;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case EEXIST: return err::FileExists;
    case EIO: return err::DeviceIO;
    case ENOMEM: return err::OutOfMemory;
    }
    return err::PathFileAccess;
}

QString errnoDetail(int errnoValue, Access access)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        if (access == Access::Read)
            return QStringLiteral("読み込みが許可されていません。");
        if (access == Access::Write)
            return QStringLiteral("書き込みが許可されていません。");
        return {};
    case EROFS: return QStringLiteral("書き込みが禁止されているディスクです。");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます (ファイルサイズの上限を超えました)。");
    case ELOOP: return QStringLiteral("リンクが循環しています。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case ENOENT:
    case ENOTDIR:
    case ENOSPC:
    case EDQUOT:
    case EEXIST:
    case ENOMEM:
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

void throwErrno(int errnoValue, const QString &path, Access access)
{
    int number = errorNumberFromErrno(errnoValue);
    // A missing file and a missing folder on the way to it are told apart.
    if (errnoValue == ENOENT && !path.isEmpty() && !QFileInfo(path).dir().exists())
        number = err::PathNotFound;
    throw ProgramError(number, path, errnoDetail(errnoValue, access), errnoValue);
}

} // namespace pakuro
