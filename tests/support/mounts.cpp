/*
 * Real small mounts made through external commands, all run by runCommand. TmpfsMount mounts in
 * its constructor and unmounts in its destructor. ExfatCard goes step by step: image file,
 * mkfs.exfat, loop device, FUSE mount. It stops at the first failing step and records why in
 * whyNot_. mounted_ records the state, so unmount() does nothing when nothing is mounted, and the
 * destructor can always call it.
 */
#include "mounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

int runCommand(const QString &program, const QStringList &arguments, QString *output, int timeoutMs)
{
    QProcess process;
    // Merged channels, so output carries a tool's error text whichever stream it wrote to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        // Kill first, then wait briefly so the process is reaped before returning.
        process.kill();
        process.waitForFinished(5000);
        if (output)
            *output = QString("%1 did not finish within %2 ms").arg(program).arg(timeoutMs);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A crash yields -1 even when exitCode() happens to read 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TmpfsMount::TmpfsMount(const QString &mountPoint, const QString &size) : mountPoint_(mountPoint)
{
    QDir().mkpath(mountPoint);
    QString output;
    mounted_ = runCommand("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", mountPoint}, &output) == 0;
    if (!mounted_)
        whyNot_ = "cannot mount a tmpfs here (needs root): " + output;
}

TmpfsMount::~TmpfsMount()
{
    if (mounted_)
        runCommand("umount", {mountPoint_});
}

ExfatCard::ExfatCard(const QString &image, const QString &mountPoint, int sizeMiB)
    : image_(image), mountPoint_(mountPoint)
{
    // The tools are checked before anything is created, so a missing tool leaves no image file
    // behind.
    for (const char *tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup"}) {
        if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty()) {
            whyNot_ = QString("%1 is not installed (packages exfatprogs, exfat-fuse)").arg(tool);
            return;
        }
    }
    QFile file(image);
    // The size is given in MiB; for example, 64 becomes 64 << 20 = 67108864 bytes.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(sizeMiB) << 20)) {
        whyNot_ = "cannot create the card image";
        return;
    }
    file.close();
    QString output;
    if (runCommand("mkfs.exfat", {image}, &output) != 0) {
        whyNot_ = "mkfs.exfat failed: " + output;
        return;
    }
    // On success losetup --show prints the device name into loopDevice_. On failure that text is
    // an error message, so it is cleared to keep the destructor from detaching it.
    if (runCommand("losetup", {"-f", "--show", image}, &loopDevice_) != 0 || !loopDevice_.startsWith("/dev/")) {
        whyNot_ = "no loop device (needs root): " + loopDevice_;
        loopDevice_.clear();
        return;
    }
    QDir().mkpath(mountPoint);
    mount();
}

ExfatCard::~ExfatCard()
{
    unmount();
    if (!loopDevice_.isEmpty())
        runCommand("losetup", {"-d", loopDevice_});
}

bool ExfatCard::mount()
{
    QString output;
    mounted_ = runCommand("mount.exfat-fuse", {loopDevice_, mountPoint_}, &output) == 0;
    if (!mounted_)
        whyNot_ = "cannot mount the card through FUSE: " + output;
    return mounted_;
}

void ExfatCard::unmount()
{
    if (!mounted_)
        return;
    if (runCommand("umount", {mountPoint_}) != 0)
        runCommand("umount", {"-l", mountPoint_});
    mounted_ = false;
}

bool ExfatCard::remount()
{
    unmount();
    return mount();
}

void ExfatCard::pull()
{
    // pkill -f matches the FUSE process by its full command line. mounted_ stays true, so the
    // destructor still unmounts.
    runCommand("pkill", {"-KILL", "-f", "mount.exfat-fuse " + loopDevice_});
}
