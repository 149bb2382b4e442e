/*
 * Support for power-cut tests on real file systems. It reports which tools are missing, starts the
 * power-cut-disk FUSE program and talks to it through its control file, attaches images to loop
 * devices, and makes, mounts and repairs volumes. Each format's commands come from one FormatTools
 * entry. Every external command here runs through runCommand with a 20 s limit, so a hung tool
 * makes the test fail instead of stalling it. Teardown always unmounts through unmountPatiently
 * first and then ends any FUSE process with endProcess.
 */
#include "power_cut_disk.h"

#include "mounts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <unistd.h>

namespace {

// The limit for each external command in this file, in milliseconds.
constexpr int kCommandTimeoutMs = 20000;

// Polls every 10 ms. The condition is tested before the clock, so it returns false only once the
// time is past and the condition still does not hold.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// mountpoint -q exits with 0 only for a mount point. A failure to run it, or a time-out, also
// counts as not mounted.
bool isMountPoint(const QString &path)
{
    return runCommand("mountpoint", {"-q", path}, nullptr, kCommandTimeoutMs) == 0;
}

// Unmounts, waiting a little while the mount is still busy (a loop device
// or a FUSE driver letting go), and lazily as the last resort.
void unmountPatiently(const QString &mountPoint)
{
    // Up to 50 tries, 100 ms apart: about 5 s plus the commands' own time before the lazy unmount.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (!isMountPoint(mountPoint))
            return;
        if (runCommand("umount", {mountPoint}, nullptr, kCommandTimeoutMs) == 0)
            return;
        QThread::msleep(100);
    }
    runCommand("umount", {"-l", mountPoint}, nullptr, kCommandTimeoutMs);
}

// The process gets 10 s to end by itself, since its mount is gone by now, and is killed only after
// that.
void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString findTool(const char *name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

} // namespace

namespace {

// One entry per format: what the tests need to make, mount and repair a volume of it.
struct FormatTools {
    const char *name;
    const char *tag;
    QStringList make;    // the image's path follows
    const char *driver;  // FUSE program, or none for the kernel's ext4
    QStringList options; // the driver's, device and mount point following
    QStringList repair;  // the device follows
    int worstRepaired;   // the highest status of a repair that worked
    const char *packages;
};

const FormatTools &toolsOf(VolumeFormat format)
{
    // The inode tables and the journal of ext4 are written at once: nothing
    // of the file system's own background work mixes with the writes under test.
    static const FormatTools ext4{
        "ext4",  "ext4",     {"mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0"},
        nullptr, {},         {"e2fsck", "-f", "-y"},
        2,       "e2fsprogs"};
    // exFAT: mkfs.exfat to make it, mount.exfat-fuse with -d to mount it, and fsck.exfat -y to
    // repair it; a status up to 1 counts as repaired.
    static const FormatTools exfat{"exFAT",
                                   "exfat",
                                   {"mkfs.exfat"},
                                   "mount.exfat-fuse",
                                   {"-d"},
                                   {"fsck.exfat", "-y"},
                                   1,
                                   "exfatprogs, exfat-fuse"};
    // NTFS: the no_detach option keeps ntfs-3g as a child to wait for, and only status 0 from
    // ntfsfix counts as repaired.
    static const FormatTools ntfs{
        "NTFS", "ntfs", {"mkntfs", "-F", "-Q", "-q"}, "ntfs-3g", {"-o", "no_detach"}, {"ntfsfix", "-d"}, 0, "ntfs-3g"};
    // FAT32 with one sector per cluster, mounted by fusefat in the foreground (-f) and repaired by
    // fsck.vfat -a.
    static const FormatTools fat{"FAT32 through fusefat",
                                 "fusefat",
                                 {"mkfs.vfat", "-F", "32", "-s", "1"},
                                 "fusefat",
                                 {"-f", "-o", "rw+"},
                                 {"fsck.vfat", "-a"},
                                 1,
                                 "fusefat, dosfstools"};
    switch (format) {
    case VolumeFormat::Ext4: return ext4;
    case VolumeFormat::Exfat: return exfat;
    case VolumeFormat::Ntfs: return ntfs;
    case VolumeFormat::FatFuse: return fat;
    }
    // Reached only for a value outside the enum; such a value is treated as ext4.
    return ext4;
}

} // namespace

QString formatName(VolumeFormat format)
{
    return toolsOf(format).name;
}

std::string formatTag(VolumeFormat format)
{
    return toolsOf(format).tag;
}

QString formatUnavailableReason(VolumeFormat format)
{
    const FormatTools &tools = toolsOf(format);
    // The first word of the make and repair commands is the program itself. The driver is added
    // only for FUSE formats.
    QStringList needed{tools.make.first(), tools.repair.first()};
    if (tools.driver)
        needed << tools.driver;
    for (const QString &tool : needed) {
        if (findTool(tool.toLocal8Bit().constData()).isEmpty())
            return QString("%1 is not installed (packages %2)").arg(tool, tools.packages);
    }
    return {};
}

QString powerCutUnavailableReason(const QString &toolPath)
{
    // The checks run in order, and the first one that fails gives the reason.
    if (toolPath.isEmpty() || !QFileInfo(toolPath).isExecutable())
        return "power-cut-disk was not built (needs libfuse3-dev)";
    if (::geteuid() != 0)
        return "needs root (loop devices and mounts)";
    if (!QFileInfo::exists("/dev/fuse"))
        return "no /dev/fuse here";
    if (!QFileInfo::exists("/dev/loop-control"))
        return "no loop devices here";
    // Only the ext4 and exFAT tools are checked here; NTFS and FAT go through
    // formatUnavailableReason.
    for (const char *tool : {"losetup", "mkfs.ext4", "e2fsck", "mkfs.exfat", "fsck.exfat", "mount.exfat-fuse"}) {
        if (findTool(tool).isEmpty())
            return QString("%1 is not installed (packages util-linux, e2fsprogs, exfatprogs, exfat-fuse)").arg(tool);
    }
    return {};
}

PowerCutDisk::PowerCutDisk(const QString &toolPath, const QString &backing, const QString &mountPoint)
    : mountPoint_(mountPoint)
{
    QDir().mkpath(mountPoint);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(toolPath, {backing, mountPoint});
    if (!process_.waitForStarted()) {
        whyNot_ = "power-cut-disk did not start: " + process_.errorString();
        return;
    }
    // Waits until the control file appears or the process ends. The second exists() call tells
    // these apart, because waitFor also returns true when the process has died.
    running_ =
        waitFor(
            [this] { return QFileInfo::exists(mountPoint_ + "/control") || process_.state() == QProcess::NotRunning; },
            kCommandTimeoutMs) &&
        QFileInfo::exists(mountPoint_ + "/control");
    if (!running_) {
        // A short wait so that the output of a program that has just ended can be read below.
        process_.waitForFinished(100);
        whyNot_ = "power-cut-disk did not mount: " + QString::fromLocal8Bit(process_.readAll()).trimmed();
        // Also cleans up a partly started process. unmount returns at once when the process has
        // already ended.
        unmount();
    }
}

PowerCutDisk::~PowerCutDisk()
{
    unmount();
}

bool PowerCutDisk::command(const QString &line)
{
    // Each command opens the control file anew. Unbuffered makes the line reach the FUSE program
    // in a single write, and the call succeeds only when every byte was taken.
    QFile control(mountPoint_ + "/control");
    if (!control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = line.toUtf8();
    return control.write(bytes) == bytes.size();
}

DiskCounters PowerCutDisk::counters() const
{
    DiskCounters counters;
    QFile control(mountPoint_ + "/control");
    if (!control.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return counters;
    // Reads lines of the form "name value" and ignores any others. When the file cannot be opened,
    // the default counters are returned.
    for (const QByteArray &line : control.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "writes")
            counters.writes = words[1].toLong();
        else if (words[0] == "flushes")
            counters.flushes = words[1].toLong();
        else if (words[0] == "cut")
            counters.cut = words[1] == "1";
    }
    return counters;
}

void PowerCutDisk::unmount()
{
    // A no-op once the process has ended, so the destructor's call after a failed start or an
    // earlier unmount does nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    unmountPatiently(mountPoint_);
    endProcess(process_);
    running_ = false;
}

LoopDevice::LoopDevice(const QString &file)
{
    QString output;
    // -f --show takes the first free device and prints its name. Output that does not start with
    // /dev/ is error text.
    if (runCommand("losetup", {"-f", "--show", file}, &output, kCommandTimeoutMs) == 0 && output.startsWith("/dev/"))
        device_ = output;
    else
        whyNot_ = "no loop device: " + output;
}

LoopDevice::~LoopDevice()
{
    detach();
}

void LoopDevice::detach()
{
    if (device_.isEmpty())
        return;
    // Detaches now, or (autoclear) as soon as the last user lets go.
    runCommand("losetup", {"-d", device_}, nullptr, kCommandTimeoutMs);
    // Cleared so that the destructor's later call does nothing.
    device_.clear();
}

MountedVolume::MountedVolume(VolumeFormat format, const QString &device, const QString &mountPoint)
    : mountPoint_(mountPoint)
{
    QDir().mkpath(mountPoint);
    QString output;
    const FormatTools &tools = toolsOf(format);
    // ext4 is mounted by the kernel. The other formats start their FUSE driver as a child process
    // held in driver_.
    if (!tools.driver) {
        mounted_ = runCommand("mount", {"-t", "ext4", device, mountPoint}, &output, kCommandTimeoutMs) == 0;
    } else {
        // In the foreground, so that this process is ours to wait for.
        driver_.setStandardOutputFile(QProcess::nullDevice());
        // The driver's own output is sent to the null device.
        driver_.setStandardErrorFile(QProcess::nullDevice());
        driver_.start(findTool(tools.driver), tools.options + QStringList{device, mountPoint});
        // Mounted only if the driver started, the mount point showed up within the limit, and the
        // driver is still running afterwards.
        mounted_ = driver_.waitForStarted() &&
                   waitFor(
                       [this] {
                           // Without an event loop only a wait notices that the program ended.
                           return isMountPoint(mountPoint_) || driver_.waitForFinished(0) ||
                                  driver_.state() == QProcess::NotRunning;
                       },
                       kCommandTimeoutMs) &&
                   driver_.state() == QProcess::Running;
        if (!mounted_)
            output = QString("%1 ended at once").arg(tools.driver);
    }
    if (!mounted_) {
        whyNot_ = QString("cannot mount %1 as %2: %3").arg(device, formatName(format), output);
        // Removes any half-made mount and ends the driver if it is still running.
        unmount();
    }
}

MountedVolume::~MountedVolume()
{
    unmount();
}

// Works whether or not the mount succeeded: unmountPatiently returns when nothing is mounted, and
// endProcess returns when no driver runs.
void MountedVolume::unmount()
{
    unmountPatiently(mountPoint_);
    endProcess(driver_);
    mounted_ = false;
}

bool makeVolume(VolumeFormat format, const QString &image, int sizeMiB, QString *whyNot)
{
    QFile file(image);
    // Truncate drops what an earlier run left in the image; 64 MiB becomes 67108864 bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(qint64(sizeMiB) << 20)) {
        *whyNot = "cannot create the disk image " + image;
        return false;
    }
    file.close();
    QString output;
    QStringList make = toolsOf(format).make;
    const QString tool = make.takeFirst();
    // The image path is appended as the last argument, for example mkfs.ext4 -q -F -E … image.
    // whyNot is written only on failure.
    const int result = runCommand(tool, make << image, &output, kCommandTimeoutMs);
    if (result != 0)
        *whyNot = "cannot make the file system: " + output;
    return result == 0;
}

bool repairVolume(VolumeFormat format, const QString &device, QString *report)
{
    const FormatTools &tools = toolsOf(format);
    QStringList repair = tools.repair;
    const QString tool = repair.takeFirst();
    const int result = runCommand(tool, repair << device, report, kCommandTimeoutMs);
    // -1 (not started, crashed or timed out) always fails. For ext4, e2fsck status 1 or 2 counts
    // as repaired, but 4 does not.
    return result >= 0 && result <= tools.worstRepaired;
}
