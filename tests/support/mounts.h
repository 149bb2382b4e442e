#pragma once

#include <QString>
#include <QStringList>

// Real small disks for fault tests: a tmpfs of a given size and an exFAT
// card image mounted through FUSE. Both need root and the kernel's help;
// available() says whether mounting worked, and why not.
class TmpfsMount {
public:
    TmpfsMount(const QString &mountPoint, const QString &size);
    ~TmpfsMount();
    bool available() const { return mounted_; }
    QString whyNot() const { return whyNot_; }

private:
    QString mountPoint_;
    bool mounted_ = false;
    QString whyNot_;
};

// In a GoogleTest test: mounts a tmpfs of size at mountPoint as `disk`,
// or skips the test, saying why, where mounting is not possible.
#define PAKURO_MOUNT_TMPFS_OR_SKIP(disk, mountPoint, size)                                                             \
    TmpfsMount disk(mountPoint, size);                                                                                 \
    if (!disk.available())                                                                                             \
    GTEST_SKIP() << disk.whyNot().toStdString()

class ExfatCard {
public:
    // Creates an image of sizeMiB, attaches it to a loop device and mounts it.
    ExfatCard(const QString &image, const QString &mountPoint, int sizeMiB);
    ~ExfatCard();
    bool available() const { return mounted_; }
    QString whyNot() const { return whyNot_; }

    // Unmounts and mounts again, so nothing is left in the page cache.
    bool remount();
    // Kills the FUSE process: from then on every access to the card fails,
    // as when the card is pulled out.
    void pull();

private:
    bool mount();
    void unmount();
    QString image_;
    QString mountPoint_;
    QString loopDevice_;
    bool mounted_ = false;
    QString whyNot_;
};

// Runs a command, returning its exit code (-1 when it could not start,
// crashed, or was killed after timeoutMs; a negative timeout waits for ever).
int runCommand(const QString &program, const QStringList &arguments, QString *output = nullptr, int timeoutMs = -1);
