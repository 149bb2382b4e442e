// Deleting a source only while it is the very file that was read.
//
// A source is first moved to a hidden name of its own in its folder, then
// checked there, then unlinked: whatever another program puts under the
// source's name meanwhile is never the file deleted. A source that fails
// the check goes back under its name, and so does one that a transfer
// killed while it was held left behind, at the next transfer.

#include "posix_file_system.h"
#include "posix_io.h"
#include "program_error.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace pakuro {
using namespace posix;

namespace {

// What every file system keeps of a file that was not written to.
bool looksAsRead(const struct stat &info, const FileIdentity &read)
{
    const FileIdentity now = identityOf(info);
    return S_ISREG(info.st_mode) && now.device == read.device && now.size == read.size &&
           now.modifiedNs == read.modifiedNs;
}

// A missing source is gone by itself only while its folder is still on the
// same device; otherwise the card itself went away.
void failIfMediumGone(const QString &path, const FileIdentity &read)
{
    struct stat folder;
    if (::stat(nativePath(folderOf(path)).constData(), &folder) != 0 || quint64(folder.st_dev) != read.device)
        throw ProgramError(err::DeviceUnavailable, path);
}

const QString kHeldPrefix = QStringLiteral(".pakuro-");
const QString kHeldSuffix = QStringLiteral(".held");
constexpr int kHeldRandomDigits = 16;
// The longest name, in bytes, that the file systems of cards and disks take.
constexpr qsizetype kLongestName = 255;

// ".pakuro-<16 random hex digits>-<the source's name>.held": the source's
// name is kept so that a source held when its transfer was killed can go
// back under it. A name too long for that is held under the random part
// alone, and stays held after a kill.
QString heldPathFor(const QString &path)
{
    const QString random =
        QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kHeldRandomDigits, 16, QLatin1Char('0'));
    QString held = kHeldPrefix + random + QLatin1Char('-') + QFileInfo(path).fileName() + kHeldSuffix;
    if (nativePath(held).size() > kLongestName)
        held = kHeldPrefix + random + kHeldSuffix;
    return folderOf(path) + QLatin1Char('/') + held;
}

// The name of the source a held name stands for; nothing for any other name.
std::optional<QString> heldSourceName(const QString &held)
{
    const qsizetype nameAt = kHeldPrefix.size() + kHeldRandomDigits + 1;
    if (!held.startsWith(kHeldPrefix) || !held.endsWith(kHeldSuffix) || held.size() <= nameAt + kHeldSuffix.size() ||
        held.at(nameAt - 1) != QLatin1Char('-'))
        return std::nullopt;
    for (const QChar digit : QStringView(held).mid(kHeldPrefix.size(), kHeldRandomDigits)) {
        const bool decimal = digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
        if (!decimal && (digit < QLatin1Char('a') || digit > QLatin1Char('f')))
            return std::nullopt;
    }
    const QString name = held.mid(nameAt, held.size() - nameAt - kHeldSuffix.size());
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

// Moves a source aside to its held name. That name is 64 random bits no
// other program holds, so where the file system can only look before it
// moves, the look is left out: on a card through FUSE each look is a round
// trip to its program.
bool moveAside(const QByteArray &from, const QByteArray &held, const QString &path, ExclusiveMove &way)
{
    if (way != ExclusiveMove::CheckThenMove)
        return moveWithoutReplacing(from, held, path, way);
    if (::rename(from.constData(), held.constData()) != 0)
        throwErrno(errno, path, Access::Write);
    return true;
}

// Whether the file held aside is the one that was read and checked
// under the source's name.
bool heldIsAsRead(const QByteArray &held, const struct stat &checked, bool keepsIdentity, const FileIdentity &read,
                  const Checksum &bytesRead, const QString &path)
{
    Fd file(::open(held.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        throwErrno(errno, path, Access::Read);
    struct stat opened;
    if (const int error = statusOf(file.get(), StatusFields::Identity, opened))
        throwErrno(error, path, Access::Read);
    if (!looksAsRead(opened, read))
        return false;
    if (keepsIdentity)
        return opened.st_ino == checked.st_ino;
    if (!(checksumToEnd(file.get(), path) == bytesRead))
        return false;
    // Nothing written through a descriptor opened earlier while it was read again.
    struct stat last;
    return statusOf(file.get(), StatusFields::Identity, last) == 0 && looksAsRead(last, read);
}

// Puts a kept source back under its name, or, when another file took the
// name meanwhile, under a free name beside it, so that both stay.
void putBack(const QByteArray &held, const QString &path)
{
    if (moveWithoutReplacing(held, nativePath(path), path))
        return;
    const QFileInfo name(path);
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    for (int number = 1; number < 1000; ++number) {
        const QString beside =
            QStringLiteral("%1/%2(%3)%4").arg(folderOf(path), name.completeBaseName(), QString::number(number), suffix);
        if (moveWithoutReplacing(held, nativePath(beside), beside))
            return;
    }
    throw ProgramError(err::FileExists, path);
}

// The same, where another program may have put it back already: a source
// list reading the folder takes a held source for one a killed transfer left.
void putBackUnlessGone(const QByteArray &held, const QString &path)
{
    try {
        putBack(held, path);
    } catch (const ProgramError &error) {
        if (error.systemError() != ENOENT)
            throw;
    }
}

} // namespace

PosixFileSystem::SourceDisk PosixFileSystem::sourceDisk(const QString &path, quint64 device)
{
    {
        std::lock_guard lock(mutex_);
        const auto known = sourceDisks_.constFind(device);
        if (known != sourceDisks_.constEnd())
            return *known;
    }
    // Where the file system journals its changes, inode numbers stay with a
    // file and the change time moves with every write (no program can set
    // it back). Elsewhere a file may get a new inode number between two
    // looks, and a write with its modification time put back leaves no
    // trace: there the source's bytes are read again instead.
    struct statfs fileSystem;
    if (::statfs(nativePath(folderOf(path)).constData(), &fileSystem) != 0)
        return {}; // asked again next time
    SourceDisk disk{isJournalingFileSystem(static_cast<unsigned long>(fileSystem.f_type)), ExclusiveMove::Unknown};
    noteSourceDisk(device, disk);
    return disk;
}

void PosixFileSystem::noteSourceDisk(quint64 device, const SourceDisk &disk)
{
    std::lock_guard lock(mutex_);
    sourceDisks_.insert(device, disk);
}

bool PosixFileSystem::putBackHeldSources(const QString &folder, const std::vector<FolderEntry> &entries)
{
    bool moved = false;
    for (const FolderEntry &entry : entries) {
        const std::optional<QString> name = heldSourceName(entry.name);
        if (entry.kind != EntryKind::File || !name)
            continue;
        try {
            putBack(nativePath(folder + QLatin1Char('/') + entry.name), folder + QLatin1Char('/') + *name);
            moved = true;
        } catch (const ProgramError &) {
            // A card that takes no writes: the file stays held, as it was.
        }
    }
    return moved;
}

bool PosixFileSystem::deleteIfUnchanged(const QString &path, const FileIdentity &read, const Checksum &bytesRead)
{
    const QByteArray native = nativePath(path);
    SourceDisk disk = sourceDisk(path, read.device);
    struct stat checked {};
    // Where a file keeps its identity, its name is looked at first: a file
    // that is not the one read is never even moved. Elsewhere that look
    // would tell nothing the check of the held file does not, and on a
    // card through FUSE each look is a round trip to its program.
    if (disk.keepsIdentity) {
        if (::stat(native.constData(), &checked) != 0) {
            if (errno != ENOENT)
                throwErrno(errno, path, Access::Read);
            failIfMediumGone(path, read);
            return false;
        }
        if (!looksAsRead(checked, read) ||
            !(identityOf(checked).sameFileAs(read) && identityOf(checked).changedNs == read.changedNs))
            return false;
    }

    const QString heldPath = heldPathFor(path);
    const QByteArray held = nativePath(heldPath);
    try {
        const ExclusiveMove known = disk.move;
        const bool moved = moveAside(native, held, path, disk.move);
        if (disk.move != known)
            noteSourceDisk(read.device, disk);
        if (!moved)
            return false; // a random name taken: try again another time
    } catch (const ProgramError &error) {
        if (error.systemError() != ENOENT)
            throw;
        failIfMediumGone(path, read);
        return false;
    }
    // A held source gone from its held name was put back by another
    // program, or its medium is gone: nothing is deleted either way.
    bool asRead = false;
    try {
        asRead = heldIsAsRead(held, checked, disk.keepsIdentity, read, bytesRead, path);
    } catch (const ProgramError &error) {
        if (error.systemError() == ENOENT) {
            failIfMediumGone(path, read);
            return false;
        }
        putBackUnlessGone(held, path);
        throw;
    }
    if (!asRead) {
        putBackUnlessGone(held, path);
        return false;
    }
    if (::unlink(held.constData()) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            failIfMediumGone(path, read);
            return false;
        }
        putBackUnlessGone(held, path);
        throwErrno(error, path, Access::Write);
    }
    return true;
}

} // namespace pakuro
