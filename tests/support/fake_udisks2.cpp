// A stand-in for UDisks2 on the bus DBUS_SYSTEM_BUS_ADDRESS names: one
// card reader whose file system is mounted at --mount (removable unless
// --fixed; answering Unmount with DeviceBusy with --busy) beside a fixed
// system disk mounted at "/". Every Unmount, PowerOff and Eject is
// appended to --calls as a line "Method object". Says "ready" once it is
// on the bus.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>

#include <cstdio>

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
// The card's partition; its Drive is kReader, just as the system partition's is kSystemDisk.
const QString kCard = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1");
const QString kReader = QStringLiteral("/org/freedesktop/UDisks2/drives/Card_Reader");
const QString kSystem = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sda1");
const QString kSystemDisk = QStringLiteral("/org/freedesktop/UDisks2/drives/System_Disk");

struct Setup {
    QByteArray mountPoint;
    bool removable = true;
    bool busy = false;
    // Without --calls this stays empty, and note() then has no file to open, so calls go
    // unrecorded.
    QString calls;
};

// UDisks2 gives mount points as NUL-terminated byte arrays, hence the appended '\0'.
Interfaces fileSystem(const QString &drive, const QByteArray &mountPoint)
{
    return {{QStringLiteral("org.freedesktop.UDisks2.Block"),
             {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drive))}}},
            {QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
             {{QStringLiteral("MountPoints"), QVariant::fromValue(QList<QByteArray>{mountPoint + '\0'})}}}};
}

// All four properties follow the one flag, so --fixed makes the reader neither removable,
// ejectable nor able to power off.
Interfaces drive(bool removable)
{
    return {{QStringLiteral("org.freedesktop.UDisks2.Drive"),
             {{QStringLiteral("Removable"), removable},
              {QStringLiteral("MediaRemovable"), removable},
              {QStringLiteral("Ejectable"), removable},
              {QStringLiteral("CanPowerOff"), removable}}}};
}

class FakeUDisks : public QDBusVirtualObject {
public:
    explicit FakeUDisks(Setup setup) : setup_(std::move(setup)) {}

    // Answers introspection with no description at all.
    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        // Registered with SubPath, the object receives calls on every path under kRoot, so the
        // path is checked here.
        if (member == QLatin1String("GetManagedObjects") && message.path() == kRoot) {
            const ManagedObjects objects{{QDBusObjectPath(kCard), fileSystem(kReader, setup_.mountPoint)},
                                         {QDBusObjectPath(kReader), drive(setup_.removable)},
                                         {QDBusObjectPath(kSystem), fileSystem(kSystemDisk, "/")},
                                         {QDBusObjectPath(kSystemDisk), drive(false)}};
            return connection.send(message.createReply(QVariant::fromValue(objects)));
        }
        // Any other member is left unhandled by returning false.
        if (member != QLatin1String("Unmount") && member != QLatin1String("PowerOff") &&
            member != QLatin1String("Eject"))
            return false;
        // Logged before the reply, so a busy Unmount is recorded too.
        note(member + QLatin1Char(' ') + message.path());
        if (member == QLatin1String("Unmount") && setup_.busy)
            return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                                                            QStringLiteral("target is busy")));
        // Every other listed call succeeds with an empty reply, on whatever object it names.
        return connection.send(message.createReply());
    }

private:
    void note(const QString &call)
    {
        QFile calls(setup_.calls);
        // Opened afresh in append mode for each call, so lines from earlier calls are kept and
        // each new one is added at the end.
        if (calls.open(QIODevice::Append))
            calls.write(call.toUtf8() + '\n');
    }

    Setup setup_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The custom types must be registered before the first reply is marshalled.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    qDBusRegisterMetaType<QList<QByteArray>>();

    QCommandLineParser parser;
    const QCommandLineOption mount(QStringLiteral("mount"), {}, QStringLiteral("PATH"));
    const QCommandLineOption fixed(QStringLiteral("fixed"), {});
    const QCommandLineOption busy(QStringLiteral("busy"), {});
    const QCommandLineOption calls(QStringLiteral("calls"), {}, QStringLiteral("FILE"));
    parser.addOptions({mount, fixed, busy, calls});
    parser.process(app);

    // Arguments in Setup order: mount point, removable, busy, calls file.
    FakeUDisks fake({parser.value(mount).toUtf8(), !parser.isSet(fixed), parser.isSet(busy), parser.value(calls)});
    QDBusConnection bus = QDBusConnection::systemBus();
    // The object goes on first and the name second, so no caller can reach the service before its
    // objects answer.
    if (!bus.registerVirtualObject(kRoot, &fake, QDBusConnection::SubPath) || !bus.registerService(kService)) {
        std::fprintf(stderr, "fake_udisks2: cannot offer %s on the bus\n", qPrintable(kService));
        return 1;
    }
    std::printf("ready\n");
    // Flushed at once because stdout to a pipe is block-buffered, and the line must be readable
    // while the program keeps running.
    std::fflush(stdout);
    return app.exec();
}
