/*
 * Ejects the card that holds a folder by talking to UDisks2 over D-Bus. canEject and eject both go
 * through targetOf. It fetches every object UDisks2 manages, picks the file system with the
 * deepest mount point holding the folder, and accepts it only when its drive or medium is
 * removable. eject then unmounts that file system and, once that succeeds, asks the drive to power
 * off or eject, ignoring the answer. Only the bus connection is kept between calls, so each call
 * looks the card up afresh.
 */
#include "udisks_ejector.h"

#include "native_name.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>

namespace pakuro {
namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManager = QStringLiteral("/org/freedesktop/UDisks2");
const QString kFileSystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
// This error name is what makes a failed unmount count as Busy rather than Failed.
const QString kBusy = QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy");

// Looking up answers at once; unmounting waits for what the system still
// holds for the card to be written out.
constexpr int kLookupMs = 10000;
constexpr int kUnmountMs = 120000;

void registerTypes()
{
    // A function-local static registers the map and list types once per process, however many
    // ejectors are built; qdbus_cast of the replies needs these types known.
    static const bool registered = [] {
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        qDBusRegisterMetaType<QList<QByteArray>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Whether path lies in the file system mounted at mountPoint.
bool liesBelow(const QString &path, const QString &mountPoint)
{
    // The root mount point holds every path; otherwise the added separator keeps /media/card2 from
    // lying below /media/card.
    return path == mountPoint || mountPoint == QLatin1String("/") || path.startsWith(mountPoint + QLatin1Char('/'));
}

// UDisks2 gives each mount point as bytes ending in a NUL.
QString mountPointOf(QByteArray bytes)
{
    // Every trailing NUL is dropped, not just one, before the bytes are decoded as a name.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return decodeName(bytes);
}

} // namespace

UDisksEjector::UDisksEjector(const QDBusConnection &bus) : bus_(bus)
{
    registerTypes();
}

bool UDisksEjector::canEject(const QString &folder)
{
    return targetOf(folder).has_value();
}

EjectOutcome UDisksEjector::eject(const QString &folder)
{
    const std::optional<Target> target = targetOf(folder);
    if (!target)
        return EjectOutcome::NotRemovable;
    QDBusMessage unmount =
        QDBusMessage::createMethodCall(kService, target->fileSystem, kFileSystem, QStringLiteral("Unmount"));
    // Unmount takes an options map; an empty one passes no options.
    unmount << QVariantMap();
    const QDBusMessage unmounted = bus_.call(unmount, QDBus::Block, kUnmountMs);
    // Only a DeviceBusy error gives Busy; any other error reply is Failed, and the drive is then
    // left alone.
    if (unmounted.type() == QDBusMessage::ErrorMessage)
        return unmounted.errorName() == kBusy ? EjectOutcome::Busy : EjectOutcome::Failed;
    // Unmounted, the card may be pulled out; powering the drive off only
    // tells the user so by its light going out. A drive that cannot be
    // powered off is ejected; either failing changes nothing for the card.
    if (target->canPowerOff || target->ejectable) {
        QDBusMessage off =
            QDBusMessage::createMethodCall(kService, target->drive, kDrive,
                                           target->canPowerOff ? QStringLiteral("PowerOff") : QStringLiteral("Eject"));
        off << QVariantMap();
        // The reply is not looked at: the outcome is Ejected whatever it says.
        bus_.call(off, QDBus::Block, kLookupMs);
    }
    return EjectOutcome::Ejected;
}

std::optional<UDisksEjector::Target> UDisksEjector::targetOf(const QString &folder)
{
    if (!bus_.isConnected())
        return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManager, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kLookupMs);
    // An error reply, or a reply without arguments, means there is no target.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const ManagedObjects objects = qdbus_cast<ManagedObjects>(reply.arguments().constFirst());
    // Links are resolved so the path compares with real mount points; a folder that cannot be
    // resolved, such as a missing one, is compared as its cleaned text.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;

    // The deepest mount point holding the folder is its file system's.
    QString deepest;
    Target target;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const auto fileSystem = object->constFind(kFileSystem);
        if (fileSystem == object->cend())
            continue;
        const auto mountPoints = qdbus_cast<QList<QByteArray>>(fileSystem->value(QStringLiteral("MountPoints")));
        for (const QByteArray &bytes : mountPoints) {
            const QString mountPoint = mountPointOf(bytes);
            // The longer mount point wins: for /media/u/CARD/DCIM both / and /media/u/CARD match,
            // and the card's file system is kept.
            if (liesBelow(path, mountPoint) && mountPoint.size() > deepest.size()) {
                deepest = mountPoint;
                target.fileSystem = object.key().path();
                target.drive = object->value(kBlock).value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
            }
        }
    }
    // There is no target when no mount point was found, or when the chosen file system's block
    // names no drive or names the object path "/".
    if (deepest.isEmpty() || target.drive.isEmpty() || target.drive == QLatin1String("/"))
        return std::nullopt;
    // The drive's properties come from the same reply, so no second call is made.
    const QVariantMap drive = objects.value(QDBusObjectPath(target.drive)).value(kDrive);
    const bool removable =
        drive.value(QStringLiteral("Removable")).toBool() || drive.value(QStringLiteral("MediaRemovable")).toBool();
    if (!removable)
        return std::nullopt;
    target.canPowerOff = drive.value(QStringLiteral("CanPowerOff")).toBool();
    target.ejectable = drive.value(QStringLiteral("Ejectable")).toBool();
    return target;
}

} // namespace pakuro
