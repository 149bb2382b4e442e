#pragma once

#include "card_ejector.h"

#include <QDBusConnection>

#include <optional>

namespace pakuro {

// Ejects through UDisks2 on the system bus (DBUS_SYSTEM_BUS_ADDRESS where
// set): the file system holding the folder, found by its mount points, is
// unmounted, then its drive powered off (or ejected, where it cannot be
// powered off). A drive counts as removable when UDisks2 says the drive
// or its medium is. Without UDisks2 nothing can be ejected.
class UDisksEjector : public CardEjector {
public:
    explicit UDisksEjector(const QDBusConnection &bus = QDBusConnection::systemBus());

    bool canEject(const QString &folder) override;
    EjectOutcome eject(const QString &folder) override;

private:
    struct Target {
        QString fileSystem; // the block object to unmount
        QString drive;      // its drive's object
        bool canPowerOff = false;
        bool ejectable = false;
    };
    std::optional<Target> targetOf(const QString &folder);

    QDBusConnection bus_;
};

} // namespace pakuro
