// Ejecting a card through UDisks2, against a fake UDisks2 on a bus of the
// test's own: which calls are made, and the answers of a busy card and of
// a drive that is not removable.

#include "private_bus.h"
#include "temp_tree.h"
#include "udisks_ejector.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace pakuro;

namespace {

// Reads the lines the fake UDisks2 writes to the "calls" file, one for each method called; with no
// file there were no calls and the list is empty.
QStringList callsIn(const TempTree &tree)
{
    return QString::fromUtf8(tree.exists("calls") ? tree.read("calls") : QByteArray()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(UDisksEjector, UnmountsThenPowersOffAndTellsABusyCard)
{
    // One case: the fake's extra options, the folder asked about, the expected canEject and eject
    // results, and the calls expected in order.
    struct Row {
        const char *name;
        QStringList options;
        const char *folder; // below the temporary tree; the card is mounted at "card"
        bool canEject;
        EjectOutcome outcome;
        QStringList calls;
    };
    const QString card = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1");
    const QString reader = QStringLiteral("/org/freedesktop/UDisks2/drives/Card_Reader");
    // A busy card stops after its refused Unmount and is never powered off; a fixed disk or a
    // folder outside the card gets no call at all.
    const Row rows[] = {
        {"a removable card", {}, "card/DCIM", true, EjectOutcome::Ejected, {"Unmount " + card, "PowerOff " + reader}},
        {"a program uses a file on it", {"--busy"}, "card", true, EjectOutcome::Busy, {"Unmount " + card}},
        {"a fixed disk", {"--fixed"}, "card", false, EjectOutcome::NotRemovable, {}},
        {"a folder on no card", {}, "elsewhere", false, EjectOutcome::NotRemovable, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tree, bus and fake for each row, so one row's calls and mount cannot leak into
        // the next.
        TempTree tree;
        tree.makeFolder("card/DCIM");
        tree.makeFolder("elsewhere");
        PrivateBus bus;
        // An empty address means the private bus did not start, so the test is skipped rather than
        // failed.
        if (bus.address().isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
        // The fake learns where the card is mounted and where to log its calls, besides the row's
        // own options.
        FakeUDisks fake(bus, row.options + QStringList{"--mount", tree.path("card"), "--calls", tree.path("calls")});
        ASSERT_TRUE(fake.ready());

        // A named connection to the private bus, so the ejector sees only the fake; dropping it by
        // that name at the row's end lets the next row open one with the same name.
        UDisksEjector ejector(QDBusConnection::connectToBus(bus.address(), QStringLiteral("ejector")));
        EXPECT_EQ(ejector.canEject(tree.path(row.folder)), row.canEject);
        EXPECT_EQ(ejector.eject(tree.path(row.folder)), row.outcome);
        EXPECT_EQ(callsIn(tree), row.calls);
        QDBusConnection::disconnectFromBus(QStringLiteral("ejector"));
    }
}

// With no UDisks2 service on the bus, canEject answers false and eject reports NotRemovable
// instead of throwing.
TEST(UDisksEjector, WithoutUDisksNothingCanBeEjected)
{
    TempTree tree;
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
    UDisksEjector ejector(QDBusConnection::connectToBus(bus.address(), QStringLiteral("ejector")));
    EXPECT_FALSE(ejector.canEject(tree.path()));
    EXPECT_EQ(ejector.eject(tree.path()), EjectOutcome::NotRemovable);
    QDBusConnection::disconnectFromBus(QStringLiteral("ejector"));
}

// D-Bus calls need an application object.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
