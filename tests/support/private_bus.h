#pragma once

// A D-Bus of the test's own, with the fake UDisks2 (fake_udisks2.cpp) on
// it, so that the eject tests never talk to the machine's system bus.
// Every wait is bounded: a bus or a service that never answers fails the
// test.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(10000) && daemon_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }

    // Empty when no bus could be started (no dbus-daemon here).
    const QString &address() const { return address_; }

    // The environment in which a program takes this bus for the system bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        return environment;
    }

private:
    QProcess daemon_;
    QString address_;
};

// The fake UDisks2, running on bus until destroyed.
class FakeUDisks {
public:
    FakeUDisks(const PrivateBus &bus, const QStringList &arguments)
    {
        process_.setProcessEnvironment(bus.environment());
        process_.start(QStringLiteral(FAKE_UDISKS2), arguments);
        ready_ = process_.waitForStarted(10000) && process_.waitForReadyRead(10000) &&
                 process_.readLine().trimmed() == "ready";
    }
    ~FakeUDisks()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};
