// Power cuts in the middle of a transfer. The destination is a disk that
// forgets every write no flush committed (power-cut-disk under a loop
// device, with ext4 or exFAT on it); the card is a tmpfs, which in this
// model never loses anything. The power goes at many points of a transfer:
// at its k-th write, during or right after its k-th flush, after a delay,
// right after another program's fsync, after it ended; the transfer dies
// with it. After the disk is repaired
// and mounted again, every photo is still on the card or complete under a
// final name, no final name holds a partial or zero-filled file, an
// overwritten photo is the old or the new one in full, and a transfer that
// reported success before the cut has every copy on the disk.
//
// PAKURO_POWER_CUT_SEED replays another set of photos and cut points.

#include "mounts.h"
#include "photo_set.h"
#include "power_cut_disk.h"
#include "temp_tree.h"
#include "transfer_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <unistd.h>

namespace {

constexpr int kImageMiB = 48;
constexpr int kTransferTimeoutMs = 60000;
constexpr int kFailingCutsShown = 3;

// Which of the card's photos already have a file on the disk.
enum class OldPhotos { None, SameNames, NumberedNames };

struct Scenario {
    const char *name;
    QStringList options;
    OldPhotos oldPhotos;
};

const Scenario kScenarios[] = {
    {"delete", {"--delete"}, OldPhotos::None},
    {"overwrite", {"--overwrite"}, OldPhotos::SameNames},
    {"overwrite_delete", {"--overwrite", "--delete"}, OldPhotos::SameNames},
    {"rename_delete", {"--rename", "--delete"}, OldPhotos::NumberedNames},
};

struct CutPoint {
    enum Kind { AtWrite, AtFlush, AfterFlush, AfterDelay, AfterOtherFlush, AfterExit } kind;
    long n = 0; // the write or flush counted from the start, or the delay in ms

    QString describe() const
    {
        switch (kind) {
        case AtWrite: return QString("at write %1").arg(n);
        case AtFlush: return QString("during flush %1").arg(n);
        case AfterFlush: return QString("right after flush %1").arg(n);
        case AfterDelay: return QString("%1 ms after the start").arg(n);
        case AfterOtherFlush: return QString("right after another program's fsync %1 ms after the start").arg(n);
        case AfterExit: return "after the transfer ended";
        }
        return {};
    }
    QString command() const
    {
        switch (kind) {
        case AtWrite: return QString("cut-at-write %1").arg(n);
        case AtFlush: return QString("cut-at-flush %1").arg(n);
        case AfterFlush: return QString("cut-after-flush %1").arg(n);
        default: return {};
        }
    }
};

struct CutRun {
    QStringList problems;
    DiskCounters counters; // what the transfer did before the cut (or its end)
    qint64 milliseconds = 0;
};

unsigned seed()
{
    const QByteArray given = qgetenv("PAKURO_POWER_CUT_SEED");
    return given.isEmpty() ? 20261213u : given.toUInt();
}

// m of the numbers 1..n, spread over the range (all of them when n <= m).
std::vector<long> spread(long n, long m, std::mt19937 &random)
{
    std::vector<long> picked;
    for (long i = 0; i < std::min(n, m); ++i) {
        if (n <= m) {
            picked.push_back(i + 1);
            continue;
        }
        std::uniform_int_distribution<long> within(n * i / m + 1, n * (i + 1) / m);
        picked.push_back(within(random));
    }
    return picked;
}

class PowerCutRig {
public:
    explicit PowerCutRig(const QString &work) : work_(work) {}

    QString card() const { return work_ + "/card"; }
    QString image() const { return work_ + "/disk.img"; }

    // A fresh file system in the image, holding the given photos.
    bool makeTemplate(VolumeFormat format, const Photos &onDisk, QString *whyNot)
    {
        const QString path = work_ + "/template.img";
        if (!makeVolume(format, path, kImageMiB, whyNot))
            return false;
        if (onDisk.empty())
            return true;
        LoopDevice loop(path);
        if (!loop.available()) {
            *whyNot = loop.whyNot();
            return false;
        }
        MountedVolume volume(format, loop.device(), work_ + "/volume");
        if (!volume.available()) {
            *whyNot = volume.whyNot();
            return false;
        }
        if (!writePhotos(work_ + "/volume", onDisk)) {
            *whyNot = "cannot write the old photos";
            return false;
        }
        return true;
    }

    // One transfer onto the power-cut disk, cut at the given point; then
    // the disk as it comes back after the power returns.
    CutRun run(VolumeFormat format, const QStringList &options, const Photos &photos, const CutPoint &point,
               Photos *diskAfter, Photos *cardAfter, bool *reportedSuccess)
    {
        CutRun result;
        QDir(card()).removeRecursively();
        QDir().mkpath(card());
        QFile::remove(image());
        if (!QFile::copy(work_ + "/template.img", image()) || !writePhotos(card(), photos)) {
            result.problems << "cannot lay out the card and the disk";
            return result;
        }
        *reportedSuccess = false;
        {
            PowerCutDisk disk(PAKURO_POWER_CUT_DISK, image(), work_ + "/power");
            if (!disk.available()) {
                result.problems << disk.whyNot();
                return result;
            }
            LoopDevice loop(disk.image());
            if (!loop.available()) {
                result.problems << loop.whyNot();
                return result;
            }
            MountedVolume volume(format, loop.device(), work_ + "/volume");
            if (!volume.available()) {
                result.problems << volume.whyNot();
                return result;
            }
            if (!flushOtherFile()) {
                result.problems << "cannot write a file of another program on the disk";
                return result;
            }
            TransferProcess transfer(options + QStringList{card(), work_ + "/volume"}, TransferProcess::Start::Paused);
            if (!transfer.started()) {
                result.problems << "pakuro-transfer did not start";
                return result;
            }
            disk.command("reset");
            disk.command(QString("victim %1").arg(transfer.pid()));
            if (!point.command().isEmpty())
                disk.command(point.command());
            QElapsedTimer clock;
            clock.start();
            transfer.resume();
            const bool timed = point.kind == CutPoint::AfterDelay || point.kind == CutPoint::AfterOtherFlush;
            if (timed && !transfer.waitForExit(int(point.n))) {
                if (point.kind == CutPoint::AfterOtherFlush)
                    flushOtherFile();
                disk.command("cut");
            }
            if (!transfer.waitForExit(kTransferTimeoutMs)) {
                result.problems << QString("the transfer did not end within %1 s").arg(kTransferTimeoutMs / 1000);
                transfer.kill();
            }
            result.milliseconds = clock.elapsed();
            result.counters = disk.counters();
            if (!result.counters.cut && transfer.exitedNormally()) {
                *reportedSuccess = transfer.exitCode() == 0;
                if (!*reportedSuccess && point.kind == CutPoint::AfterExit)
                    result.problems << "the transfer failed without any fault: " + transfer.output();
            }
            disk.command("cut");
        }
        LoopDevice loop(image());
        QString report;
        if (!repairVolume(format, loop.device(), &report))
            result.problems << "the file system could not be repaired: " + report.right(400);
        MountedVolume volume(format, loop.device(), work_ + "/check");
        if (!volume.available()) {
            result.problems << volume.whyNot();
            return result;
        }
        *diskAfter = readFiles(work_ + "/check");
        *cardAfter = readFiles(card());
        return result;
    }

private:
    // What another program does on the same disk, or what the file system
    // does by itself every few seconds (ext4 commits its journal): one
    // fsync, which commits whatever the file system has pending.
    bool flushOtherFile()
    {
        QDir().mkpath(work_ + "/volume/other");
        QFile file(work_ + "/volume/other/notes.txt");
        return file.open(QIODevice::Append) && file.write("note\n") == 5 && file.flush() && ::fsync(file.handle()) == 0;
    }

    QString work_;
};

// What a power cut may leave, and what it never may.
QStringList lossesAfterCut(const Photos &photos, const Photos &oldPhotos, bool overwrites, const Photos &disk,
                           const Photos &card, bool reportedSuccess)
{
    QStringList problems;
    for (const auto &[name, bytes] : disk) {
        if (holderOf(bytes, photos).isEmpty() && holderOf(bytes, oldPhotos).isEmpty())
            problems << QString("%1 %2").arg(name, describeStranger(bytes, {&photos, &oldPhotos}));
    }
    for (const auto &[name, bytes] : photos) {
        const auto left = card.find(name);
        const bool onCard = left != card.end() && left->second == bytes;
        const bool onDisk = !holderOf(bytes, disk).isEmpty();
        if (left != card.end() && !onCard)
            problems << name + " on the card was changed";
        if (!onCard && !onDisk)
            problems << name + " is lost: gone from the card and not on the disk";
        else if (reportedSuccess && !onDisk)
            problems << name + ": the transfer reported success, but its copy did not survive the power cut";
    }
    for (const auto &[name, bytes] : oldPhotos) {
        const auto now = disk.find(name);
        const auto replacement = photos.find(name.toUpper());
        if (now == disk.end())
            problems << "the old " + name + " is gone";
        else if (now->second != bytes &&
                 !(overwrites && replacement != photos.end() && now->second == replacement->second))
            problems << "the old " + name + " is neither the old photo nor the new one";
    }
    return problems;
}

Photos oldPhotosFor(OldPhotos kind, const Photos &photos, std::mt19937 &random)
{
    Photos names;
    if (kind == OldPhotos::SameNames) {
        int taken = 0;
        for (const auto &[name, unused] : photos) {
            if (taken++ % 2 == 0)
                names[name.toLower()] = {};
        }
    } else if (kind == OldPhotos::NumberedNames) {
        names["001.jpg"] = {};
        names["003.jpg"] = {};
    }
    return otherBytes(names, random, 32, 256);
}

using Case = std::tuple<VolumeFormat, Scenario>;

void PrintTo(const Scenario &scenario, std::ostream *out)
{
    *out << scenario.options.join(' ').toStdString();
}

// A file system at work/volume on a loop device on the power-cut disk
// serving image; torn down top first.
struct VolumeOnPowerCutDisk {
    VolumeOnPowerCutDisk(VolumeFormat format, const QString &image, const QString &work)
        : disk(PAKURO_POWER_CUT_DISK, image, work + "/power"), loop(disk.image()),
          volume(format, loop.device(), work + "/volume")
    {
    }
    QString whyNot() const
    {
        return !disk.available() ? disk.whyNot() : !loop.available() ? loop.whyNot() : volume.whyNot();
    }
    PowerCutDisk disk;
    LoopDevice loop;
    MountedVolume volume;
};

class PowerCutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString why = powerCutUnavailableReason(PAKURO_POWER_CUT_DISK);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        work_ = std::make_unique<TmpfsMount>(tree_.path("work"), "320m");
        if (!work_->available())
            GTEST_SKIP() << work_->whyNot().toStdString();
    }

    TempTree tree_;
    std::unique_ptr<TmpfsMount> work_;
};

class PowerCut : public PowerCutFixture, public ::testing::WithParamInterface<Case> {};
class PowerCutModel : public PowerCutFixture, public ::testing::WithParamInterface<VolumeFormat> {};

TEST_P(PowerCut, EveryPhotoIsOnTheCardOrWholeOnTheDisk)
{
    const auto &[format, scenario] = GetParam();
    std::mt19937 random(seed() + unsigned(int(format) * 16) + unsigned(&scenario - kScenarios));
    const Photos photos = makePhotos(10, random, 48, 512);
    const Photos oldPhotos = oldPhotosFor(scenario.oldPhotos, photos, random);
    const bool overwrites = scenario.options.contains("--overwrite");
    PowerCutRig rig(tree_.path("work"));
    QString whyNot;
    ASSERT_TRUE(rig.makeTemplate(format, oldPhotos, &whyNot)) << whyNot.toStdString();

    const QString what =
        QString("%1, pakuro-transfer %2, seed %3").arg(formatName(format), scenario.options.join(' ')).arg(seed());
    int failingCuts = 0;
    auto cutAt = [&](const CutPoint &point) {
        Photos disk, card;
        bool reportedSuccess = false;
        CutRun run = rig.run(format, scenario.options, photos, point, &disk, &card, &reportedSuccess);
        run.problems += lossesAfterCut(photos, oldPhotos, overwrites, disk, card, reportedSuccess);
        std::cout << "power cut " << point.describe().toStdString() << ": " << run.counters.writes << " writes, "
                  << run.counters.flushes << " flushes, " << card.size() << " photos left on the card, " << disk.size()
                  << " files on the disk" << (reportedSuccess ? ", success reported" : "")
                  << (run.problems.isEmpty() ? "" : ", FAULTY") << "\n";
        if (!run.problems.isEmpty() && ++failingCuts <= kFailingCutsShown) {
            const qsizetype more = run.problems.size() - 6;
            ADD_FAILURE() << what.toStdString() << ", power cut " << point.describe().toStdString() << " ("
                          << run.counters.writes << " writes, " << run.counters.flushes
                          << " flushes reached the disk):\n  " << run.problems.mid(0, 6).join("\n  ").toStdString()
                          << (more > 0 ? QString("\n  and %1 more").arg(more).toStdString() : std::string());
        }
        return run;
    };

    // The first transfer runs to its end: its counts place the other cuts.
    const CutRun whole = cutAt({CutPoint::AfterExit});
    std::vector<CutPoint> points;
    for (long k : spread(whole.counters.flushes, 4, random)) {
        points.push_back({CutPoint::AtFlush, k});
        points.push_back({CutPoint::AfterFlush, k});
    }
    for (long k : spread(whole.counters.writes, 3, random))
        points.push_back({CutPoint::AtWrite, k});
    std::uniform_int_distribution<long> delay(1, std::max<long>(2, whole.milliseconds));
    for (int i = 0; i < 2; ++i) {
        points.push_back({CutPoint::AfterDelay, delay(random)});
        points.push_back({CutPoint::AfterOtherFlush, delay(random)});
    }

    for (const CutPoint &point : points)
        cutAt(point);
    if (failingCuts > kFailingCutsShown)
        ADD_FAILURE() << what.toStdString() << ": " << failingCuts - kFailingCutsShown
                      << " more power cuts lost or damaged photos";
    RecordProperty("cut_points", int(points.size() + 1));
}

// The model itself: a flush reaches the disk through the loop device and
// the file system, and the cut forgets whatever was not flushed.
TEST_P(PowerCutModel, KeepsOnlyWhatWasFlushed)
{
    const VolumeFormat format = GetParam();
    if (const QString why = formatUnavailableReason(format); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    std::mt19937 random(seed());
    const Photos photos = makePhotos(2, random, 64, 64);
    const QString flushed = photos.begin()->first;
    const QString unflushed = std::next(photos.begin())->first;
    PowerCutRig rig(tree_.path("work"));
    QString whyNot;
    ASSERT_TRUE(rig.makeTemplate(format, {}, &whyNot)) << whyNot.toStdString();
    const QString work = tree_.path("work");
    ASSERT_TRUE(QFile::copy(work + "/template.img", rig.image()));
    {
        VolumeOnPowerCutDisk stack(format, rig.image(), work);
        ASSERT_TRUE(stack.whyNot().isEmpty()) << stack.whyNot().toStdString();
        PowerCutDisk &disk = stack.disk;
        disk.command("reset");
        for (const auto &[name, bytes] : photos) {
            QFile file(work + "/volume/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush());
            if (name == flushed) {
                ASSERT_EQ(::fsync(file.handle()), 0);
            }
        }
        EXPECT_GT(disk.counters().flushes, 0)
            << "an fsync on " << formatName(format).toStdString() << " must reach power-cut-disk as a flush";
        disk.command("cut");
    }
    LoopDevice loop(rig.image());
    QString report;
    EXPECT_TRUE(repairVolume(format, loop.device(), &report)) << report.toStdString();
    MountedVolume volume(format, loop.device(), work + "/check");
    ASSERT_TRUE(volume.available()) << volume.whyNot().toStdString();
    const Photos after = readFiles(work + "/check");
    ASSERT_TRUE(after.count(flushed)) << "a flushed file must survive the cut";
    EXPECT_TRUE(after.at(flushed) == photos.at(flushed));
    EXPECT_FALSE(after.count(unflushed) && after.at(unflushed) == photos.at(unflushed))
        << "a file never flushed must not survive the cut whole, or the disk keeps more than it should";
}

// Disks that take writes and keep some of them only: one that keeps none (a
// failing stick), one that keeps nothing past its real capacity (a stick
// that fakes its size). Whatever the file system, a photo is deleted from
// the card only when its copy is really on the disk.
struct FakingDisk {
    VolumeFormat format;
    long keepsBelowMiB; // writes from this MiB on are taken and dropped
};

class FakingDiskTest : public PowerCutFixture, public ::testing::WithParamInterface<FakingDisk> {};

TEST_P(FakingDiskTest, NoPhotoIsDeletedWithoutItsCopy)
{
    const auto [format, keepsBelowMiB] = GetParam();
    if (const QString why = formatUnavailableReason(format); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    std::mt19937 random(seed());
    // Enough bytes that some copies land past the capacity a faking stick keeps.
    const Photos photos = makePhotos(keepsBelowMiB == 0 ? 12 : 40, random, 48, keepsBelowMiB == 0 ? 256 : 640);
    PowerCutRig rig(tree_.path("work"));
    QString whyNot;
    ASSERT_TRUE(rig.makeTemplate(format, {}, &whyNot)) << whyNot.toStdString();
    const QString work = tree_.path("work");
    ASSERT_TRUE(QFile::copy(work + "/template.img", rig.image()));
    ASSERT_TRUE(QDir().mkpath(rig.card()) && writePhotos(rig.card(), photos));
    {
        VolumeOnPowerCutDisk stack(format, rig.image(), work);
        ASSERT_TRUE(stack.whyNot().isEmpty()) << stack.whyNot().toStdString();
        ASSERT_TRUE(stack.disk.command(QString("forget-from %1").arg(qint64(keepsBelowMiB) << 20)));

        TransferProcess transfer({"--delete", rig.card(), work + "/volume"});
        ASSERT_TRUE(transfer.started());
        ASSERT_TRUE(transfer.waitForExit(kTransferTimeoutMs)) << "the transfer did not end";
        EXPECT_NE(transfer.exitCode(), 0)
            << "a disk that kept no copy whole cannot have taken them all: " << transfer.output().toStdString();
        stack.volume.unmount(); // some FUSE programs write only now
        EXPECT_GT(stack.disk.counters().writes, 0);
    }
    // What the disk holds once it is mounted again, as the user finds it.
    LoopDevice loop(rig.image());
    QString report;
    repairVolume(format, loop.device(), &report);
    MountedVolume volume(format, loop.device(), work + "/check");
    // A disk that no longer mounts holds no copy the user can have.
    const Photos disk = volume.available() ? readFiles(work + "/check") : Photos{};
    const Photos card = readFiles(rig.card());
    std::set<QByteArray> copies;
    for (const auto &[name, bytes] : disk)
        copies.insert(bytes);
    int deleted = 0;
    for (const auto &[name, bytes] : photos) {
        const bool onCard = card.count(name) && card.at(name) == bytes;
        deleted += onCard ? 0 : 1;
        EXPECT_TRUE(onCard || copies.count(bytes))
            << name.toStdString() << " was deleted from the card although its copy is not on the disk";
    }
    std::cout << formatName(format).toStdString() << ", writes kept below " << keepsBelowMiB << " MiB: " << deleted
              << " of " << photos.size() << " photos moved" << (volume.available() ? "" : "; the disk does not mount")
              << "\n";
}

const FakingDisk kFakingDisks[] = {
    {VolumeFormat::Ext4, 0}, {VolumeFormat::Exfat, 0}, {VolumeFormat::Ntfs, 0}, {VolumeFormat::FatFuse, 0},
    {VolumeFormat::Ext4, 8}, {VolumeFormat::Exfat, 8}, {VolumeFormat::Ntfs, 8},
};

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    const auto &[format, scenario] = info.param;
    return formatTag(format) + "_" + scenario.name;
}

INSTANTIATE_TEST_SUITE_P(Transfers, PowerCut,
                         ::testing::Combine(::testing::Values(VolumeFormat::Ext4, VolumeFormat::Exfat),
                                            ::testing::ValuesIn(kScenarios)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(FileSystems, PowerCutModel,
                         ::testing::Values(VolumeFormat::Ext4, VolumeFormat::Exfat, VolumeFormat::Ntfs),
                         [](const ::testing::TestParamInfo<VolumeFormat> &info) { return formatTag(info.param); });
INSTANTIATE_TEST_SUITE_P(Disks, FakingDiskTest, ::testing::ValuesIn(kFakingDisks),
                         [](const ::testing::TestParamInfo<FakingDisk> &info) {
                             return formatTag(info.param.format) + "_keeps_below_" +
                                    std::to_string(info.param.keepsBelowMiB) + "MiB";
                         });

} // namespace
