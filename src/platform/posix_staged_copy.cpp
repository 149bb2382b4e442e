/*
 * Creates the temporary file a copy is written into, then gives it its final name. The constructor
 * first asks for an unnamed O_TMPFILE file in the destination folder. Where the file system
 * refuses one, it creates a hidden ".pakuro-<random>-<mark>.part" file instead, and only in that
 * case does path_ hold a path. nameAs() either links the unnamed file into place or renames the
 * hidden one, and it can refuse or replace an existing target as asked. It clears path_ once the
 * copy is named, so the destructor removes only a temporary that never got its name. For a named
 * temporary, finishWriting() closes the descriptor, so errors kept for close() are seen before
 * nameAs() is called.
 */
#include "posix_staged_copy.h"

#include "program_error.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro::posix {
namespace {

const QLatin1StringView kLeftoverPrefix(".pakuro-");
const QLatin1StringView kLeftoverSuffix(".part");
constexpr qsizetype kRandomDigits = 16;
constexpr qsizetype kMarkDigits = 8;

// The mark that tells our temporary names from a file someone else gave a
// name of the same look: a checksum of the random part.
QString markOf(QStringView random)
{
    const QByteArray bytes = random.toLatin1() + "pakuro staged copy";
    // Only the low 32 bits of the 64-bit hash are kept, printed as 8 zero-padded hex digits so the
    // mark always has kMarkDigits characters.
    return QStringLiteral("%1").arg(quint32(XXH3_64bits(bytes.constData(), size_t(bytes.size()))), int(kMarkDigits), 16,
                                    QLatin1Char('0'));
}

QString hiddenTemporaryPath(const QString &folder)
{
    return folder + QLatin1Char('/') + hiddenTemporaryName(QRandomGenerator::global()->generate64());
}

// A hidden, not yet used name in folder; the file is created exclusively.
int createNamedTemporary(const QString &folder, mode_t mode, QString *temporaryPath)
{
    // A name another file already has (EEXIST) is retried with new random digits; a hundred
    // collisions end in EEXIST as the error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = hiddenTemporaryPath(folder);
        const int fd = ::open(nativePath(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *temporaryPath = candidate;
            return fd;
        }
        // A missing folder is reported as PathNotFound for the folder, not as a missing file
        // inside it.
        if (errno == ENOENT)
            throw ProgramError(err::PathNotFound, folder);
        if (errno != EEXIST)
            throwErrno(errno, folder, Access::Write);
    }
    throwErrno(EEXIST, folder);
}

// linkat() of an unnamed file by its descriptor needs a privilege that
// ordinary users lack; they go through /proc instead. Learnt once.
std::atomic<bool> emptyPathLinkRefused{false};

int linkDescriptor(int fd, const QByteArray &target)
{
    // Once linkat() with AT_EMPTY_PATH fails with ENOENT, EPERM or EINVAL, every later call in the
    // process goes straight to /proc; two threads racing here at worst both try the first way
    // once.
    if (!emptyPathLinkRefused.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL)
            return errno;
        emptyPathLinkRefused.store(true, std::memory_order_relaxed);
    }
    // "/proc/self/fd/" is 14 characters and an int takes at most 11, so 32 bytes always hold the
    // path and its terminator.
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // AT_SYMLINK_FOLLOW makes linkat() link the file the /proc entry points at, not the entry
    // itself.
    return ::linkat(AT_FDCWD, self, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

} // namespace

QString hiddenTemporaryName(quint64 random)
{
    const QString digits = QStringLiteral("%1").arg(random, int(kRandomDigits), 16, QLatin1Char('0'));
    return kLeftoverPrefix + digits + QLatin1Char('-') + markOf(digits) + kLeftoverSuffix;
}

bool isLeftoverName(const QString &name)
{
    // The length must be exactly 8 + 16 + 1 + 8 + 5 = 38 characters, so a longer or shorter name
    // of the same look is rejected before any mark is computed.
    if (!name.startsWith(kLeftoverPrefix) || !name.endsWith(kLeftoverSuffix) ||
        name.size() != kLeftoverPrefix.size() + kRandomDigits + 1 + kMarkDigits + kLeftoverSuffix.size())
        return false;
    const QStringView random = QStringView(name).mid(kLeftoverPrefix.size(), kRandomDigits);
    const QStringView mark = QStringView(name).mid(kLeftoverPrefix.size() + kRandomDigits + 1, kMarkDigits);
    // The mark is computed again from the random digits; a name with any other 8 digits in that
    // place is not counted as a leftover.
    return name.at(kLeftoverPrefix.size() + kRandomDigits) == QLatin1Char('-') && mark == markOf(random);
}

PosixStagedCopy::PosixStagedCopy(const QString &folder, mode_t mode) : folder_(folder)
{
    // An O_TMPFILE file has no directory entry, so path_ stays empty and nothing is left in the
    // folder if the process dies.
    const int fd = ::open(nativePath(folder).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
    if (fd >= 0) {
        fd_ = Fd(fd);
        return;
    }
    if (errno == ENOENT || errno == ENOTDIR)
        throw ProgramError(err::PathNotFound, folder);
    // These errors concern the folder, space or descriptors rather than O_TMPFILE support, so they
    // are reported as they are; every other error falls through to a named file.
    if (errno == ENOSPC || errno == EDQUOT || errno == EACCES || errno == EROFS || errno == EMFILE || errno == ENFILE)
        throwErrno(errno, folder, Access::Write);
    // Not supported here: fall back to a hidden named file.
    fd_ = Fd(createNamedTemporary(folder, mode, &path_));
}

PosixStagedCopy::~PosixStagedCopy()
{
    // The descriptor is closed first: an unnamed file then vanishes by itself, and a hidden
    // temporary that was never named is removed by its path.
    fd_.reset();
    if (!path_.isEmpty())
        ::unlink(nativePath(path_).constData());
}

void PosixStagedCopy::finishWriting()
{
    // An unnamed file keeps its descriptor open, because linkUnnamed() and replaceWithUnnamed()
    // name it through that descriptor.
    if (path_.isEmpty())
        return;
    if (const int error = fd_.closeChecked())
        throwErrno(error, path_, Access::Write);
}

NameOutcome PosixStagedCopy::nameAs(const QString &targetPath, ReplaceMode mode)
{
    const QByteArray target = nativePath(targetPath);
    if (path_.isEmpty()) {
        if (mode == ReplaceMode::NoReplace)
            return linkUnnamed(target, targetPath);
        replaceWithUnnamed(target, targetPath);
        return NameOutcome::Named;
    }
    const QByteArray temporary = nativePath(path_);
    if (mode == ReplaceMode::Replace) {
        if (::rename(temporary.constData(), target.constData()) != 0)
            throwErrno(errno, targetPath, Access::Write);
    } else if (!moveWithoutReplacing(temporary, target, targetPath)) {
        // path_ is left set, so the caller can try another target; otherwise the destructor
        // removes the temporary.
        return NameOutcome::TargetTaken;
    }
    // The temporary name no longer exists after the move, and the destructor must not unlink a
    // path another file could now hold.
    path_.clear();
    return NameOutcome::Named;
}

NameOutcome PosixStagedCopy::linkUnnamed(const QByteArray &target, const QString &targetPath)
{
    // linkat() never replaces: a taken name fails with EEXIST.
    if (const int error = linkDescriptor(fd_.get(), target)) {
        if (error == EEXIST)
            return NameOutcome::TargetTaken;
        throwErrno(error, targetPath, Access::Write);
    }
    fd_.reset();
    return NameOutcome::Named;
}

void PosixStagedCopy::replaceWithUnnamed(const QByteArray &target, const QString &targetPath)
{
    // An unnamed file cannot be renamed over another: it gets a hidden name
    // for the moment of the move.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString hidden = hiddenTemporaryPath(folder_);
        const QByteArray nativeHidden = nativePath(hidden);
        const int error = linkDescriptor(fd_.get(), nativeHidden);
        if (error == EEXIST)
            continue;
        if (error)
            throwErrno(error, targetPath, Access::Write);
        // rename() replaces the target in one step. If it fails, the hidden link is removed, and
        // the unnamed file still goes away with its descriptor.
        if (::rename(nativeHidden.constData(), target.constData()) != 0) {
            const int renameError = errno;
            ::unlink(nativeHidden.constData());
            throwErrno(renameError, targetPath, Access::Write);
        }
        fd_.reset();
        return;
    }
    throwErrno(EEXIST, targetPath);
}

} // namespace pakuro::posix
