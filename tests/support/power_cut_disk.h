#pragma once

#include <QProcess>
#include <QString>

#include <ostream>

// The layers of a disk that loses power: the power-cut-disk tool (a FUSE
// file whose writes count only once flushed), a loop device on it and a
// file system on the loop device. Each layer is torn down by its
// destructor, top first when declared in this order. All need root.

// ext4 through the kernel; exFAT (exfat-fuse), NTFS (ntfs-3g) and FAT32
// (fusefat, which passes no flush on to its disk) through FUSE.
enum class VolumeFormat { Ext4, Exfat, Ntfs, FatFuse };

QString formatName(VolumeFormat format);
// A name for a test case.
std::string formatTag(VolumeFormat format);
// The tool missing for format (empty when none is).
QString formatUnavailableReason(VolumeFormat format);
inline void PrintTo(VolumeFormat format, std::ostream *out)
{
    *out << formatName(format).toStdString();
}

// What still stands in the way of these tests here (empty when nothing).
QString powerCutUnavailableReason(const QString &toolPath);

struct DiskCounters {
    long writes = -1;
    long flushes = -1;
    bool cut = false;
};

class PowerCutDisk {
public:
    // Serves backing (a disk image on a durable folder) as mountPoint/disk.
    PowerCutDisk(const QString &toolPath, const QString &backing, const QString &mountPoint);
    ~PowerCutDisk();
    PowerCutDisk(const PowerCutDisk &) = delete;
    PowerCutDisk &operator=(const PowerCutDisk &) = delete;

    bool available() const { return running_; }
    QString whyNot() const { return whyNot_; }
    QString image() const { return mountPoint_ + "/disk"; }

    // One command of the tool (reset, victim PID, cut, cut-at-write N, ...).
    bool command(const QString &line);
    DiskCounters counters() const;
    void unmount();

private:
    QString mountPoint_;
    QProcess process_;
    bool running_ = false;
    QString whyNot_;
};

class LoopDevice {
public:
    explicit LoopDevice(const QString &file);
    ~LoopDevice();
    LoopDevice(const LoopDevice &) = delete;
    LoopDevice &operator=(const LoopDevice &) = delete;

    bool available() const { return !device_.isEmpty(); }
    QString whyNot() const { return whyNot_; }
    QString device() const { return device_; }
    void detach();

private:
    QString device_;
    QString whyNot_;
};

class MountedVolume {
public:
    MountedVolume(VolumeFormat format, const QString &device, const QString &mountPoint);
    ~MountedVolume();
    MountedVolume(const MountedVolume &) = delete;
    MountedVolume &operator=(const MountedVolume &) = delete;

    bool available() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    void unmount();

private:
    QString mountPoint_;
    QProcess driver_; // the FUSE program, kept in the foreground
    bool mounted_ = false;
    QString whyNot_;
};

// Makes an empty file system filling the image file.
bool makeVolume(VolumeFormat format, const QString &image, int sizeMiB, QString *whyNot);
// Repairs what a power cut left, as a user's system would at the next
// mount. Returns false (with the checker's words) if it could not.
bool repairVolume(VolumeFormat format, const QString &device, QString *report);
