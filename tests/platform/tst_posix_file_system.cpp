/*
 * Exercises PosixFileSystem on real temporary folders: the mapping from errno to the program's
 * error numbers and texts, staged copies, checks of a copy against its checksum, guarded deletion
 * of sources, the return of sources left under held names, reading ahead, byte-exact names and
 * folder locks. A copy runs as stageCopy into the target folder, then flush, name with a
 * ReplaceMode, and flushFolder, in the order copyNow uses. The StagedCopy carries the source
 * identity and the checksum that verify and deleteIfUnchanged later compare against. Failures
 * arrive as ProgramError, and errorOf reduces them to their number.
 */
#include "card_layout.h"
#include "error_words.h"
#include "mounts.h"
#include "native_name.h"
#include "posix_file_system.h"
#include "posix_staged_copy.h"
#include "program_error.h"
#include "temp_tree.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pakuro;

namespace {

// Returns 0 when action throws nothing. Only ProgramError is caught; any other exception passes
// through to the test.
int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ProgramError &e) {
        return e.number();
    }
    return 0;
}

TEST(ErrorNumbers, ErrnoValuesMapAsUsersOfTheProgramKnowThem)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, err::FileNotFound},      {ENOTDIR, err::PathNotFound},        {ENOMEDIUM, err::DeviceUnavailable},
        {ENODEV, err::DeviceUnavailable}, {ENXIO, err::DeviceUnavailable},     {ENOSPC, err::DiskFull},
        {EDQUOT, err::DiskFull},          {EACCES, err::PermissionDenied},     {EPERM, err::PermissionDenied},
        {EROFS, err::PermissionDenied},   {EEXIST, err::FileExists},           {EIO, err::DeviceIO},
        {ENOMEM, err::OutOfMemory},       {ENAMETOOLONG, err::PathFileAccess}, {ENOTCONN, err::DeviceUnavailable},
    };
    for (auto [errnoValue, number] : cases)
        EXPECT_EQ(errorNumberFromErrno(errnoValue), number) << "errno " << errnoValue;
    // message() gives the Japanese text with the error number, then the path on its own line.
    const ProgramError e(err::DiskFull, "/mnt/card/DSC0001.JPG");
    EXPECT_EQ(e.message(), QString("ディスクの空き容量が不足しています。 (エラー 61)\n/mnt/card/DSC0001.JPG"));
}

// A whole copy the way a transfer makes one: staged, flushed, named.
NameOutcome copyNow(PosixFileSystem &fs, const QString &source, const QString &target, ReplaceMode mode,
                    Checksum *checksum = nullptr)
{
    // The copy is staged inside the target's folder, and Checksumming::Take fills copy->checksum
    // as the data are read.
    const std::unique_ptr<StagedCopy> copy = fs.stageCopy(source, QFileInfo(target).path(), Checksumming::Take);
    fs.flush(QFileInfo(target).path());
    if (checksum)
        *checksum = copy->checksum;
    // name decides the outcome here: the target may be taken, be a folder, or be the source
    // itself.
    const NameOutcome outcome = fs.name(*copy, target, mode);
    fs.flushFolder(QFileInfo(target).path());
    return outcome;
}

// NoReplace over an existing target reports TargetTaken and leaves the old bytes in place.
TEST(PosixFileSystem, CopyReplacesOnlyWhenAskedAndLeavesNoTemporaryFile)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("src/a.jpg", "new picture");
    tree.write("dst/a.jpg", "old");

    EXPECT_EQ(copyNow(fs, tree.path("src/a.jpg"), tree.path("dst/a.jpg"), ReplaceMode::NoReplace),
              NameOutcome::TargetTaken);
    EXPECT_EQ(tree.read("dst/a.jpg"), "old");

    Checksum checksum;
    EXPECT_EQ(copyNow(fs, tree.path("src/a.jpg"), tree.path("dst/a.jpg"), ReplaceMode::Replace, &checksum),
              NameOutcome::Named);
    // 11 is the length of "new picture": 3 letters, a space and 7 letters.
    EXPECT_EQ(checksum.size, 11);
    EXPECT_EQ(tree.read("dst/a.jpg"), "new picture");
    // Only a.jpg remains, so no staged temporary file is left beside it.
    EXPECT_EQ(tree.entries("dst"), QStringList({"a.jpg"}));
    fs.verify(tree.path("dst/a.jpg"), checksum);

    // A staged copy that never gets its name leaves nothing behind.
    fs.stageCopy(tree.path("src/a.jpg"), tree.path("dst"), Checksumming::Skip).reset();
    // Destroying a StagedCopy that was never named removes its staged file.
    EXPECT_EQ(tree.entries("dst"), QStringList({"a.jpg"}));
}

TEST(PosixFileSystem, CopyOntoItselfOrOntoAFolderIsLeftAlone)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("a.jpg", "picture");
    tree.makeFolder("b.jpg");
    EXPECT_EQ(copyNow(fs, tree.path("a.jpg"), tree.path("a.jpg"), ReplaceMode::Replace), NameOutcome::SameFile);
    // Neither outcome touches a.jpg or the folder b.jpg.
    EXPECT_EQ(copyNow(fs, tree.path("a.jpg"), tree.path("b.jpg"), ReplaceMode::Replace), NameOutcome::TargetIsFolder);
    EXPECT_EQ(tree.read("a.jpg"), "picture");
    EXPECT_EQ(tree.entries(), QStringList({"a.jpg", "b.jpg"}));
}

TEST(PosixFileSystem, VerifyNoticesAChangedCopy)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("src/a.jpg", "picture");
    Checksum checksum;
    copyNow(fs, tree.path("src/a.jpg"), tree.path("dst.jpg"), ReplaceMode::NoReplace, &checksum);
    // "picturX" has the same 7 bytes of length as "picture", so the size still matches and only
    // the content differs. verify must catch this through the checksum and throw DeviceIO.
    tree.write("dst.jpg", "picturX");
    fs.flush(tree.path());
    EXPECT_EQ(errorOf([&] { fs.verify(tree.path("dst.jpg"), checksum); }), err::DeviceIO);
}

// deleteIfUnchanged must return true only when the path still holds the very file that was staged.
// Each change escapes a different check: a grown size, a new file of the same size from a rename,
// or the same file with one byte changed and its times restored.
TEST(PosixFileSystem, ASourceIsDeletedOnlyWhileItIsTheFileThatWasRead)
{
    struct Change {
        const char *title;
        std::function<void(TempTree &)> apply;
        bool deleted;
    };
    const auto editInPlaceKeepingTimes = [](TempTree &t) {
        const QByteArray path = QFile::encodeName(t.path("card/a.jpg"));
        struct stat before;
        ASSERT_EQ(::stat(path.constData(), &before), 0);
        // Writes one byte at offset 3 into the same file, so its size is unchanged.
        const int fd = ::open(path.constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "X", 1, 3), 1);
        ::close(fd);
        // utimensat takes the access time first and the modification time second; both are put
        // back as they were before the write.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0); // as date-keeping tools do
    };
    const Change changes[] = {
        {"unchanged", [](TempTree &) {}, true},
        {"appended", [](TempTree &t) { t.write("card/a.jpg", QByteArray("picture") + QByteArray(3000, 'x')); }, false},
        {"replaced by a new version",
         [](TempTree &t) {
             // "picturf" is as long as "picture", so only the file's identity and content tell the
             // two apart.
             t.write("card/new.jpg", "picturf");
             ASSERT_EQ(std::rename(QFile::encodeName(t.path("card/new.jpg")).constData(),
                                   QFile::encodeName(t.path("card/a.jpg")).constData()),
                       0);
         },
         false},
        {"edited in place, its times put back", editInPlaceKeepingTimes, false},
        {"gone", [](TempTree &t) { QFile::remove(t.path("card/a.jpg")); }, false},
    };
    for (const Change &change : changes) {
        // Each change gets a fresh tree and file system, so no case sees another's leftovers.
        TempTree tree;
        PosixFileSystem fs;
        tree.write("card/a.jpg", "picture");
        tree.makeFolder("dst");
        const std::unique_ptr<StagedCopy> copy =
            fs.stageCopy(tree.path("card/a.jpg"), tree.path("dst"), Checksumming::Take);
        change.apply(tree);
        const QByteArray before = tree.exists("card/a.jpg") ? tree.read("card/a.jpg") : QByteArray();
        EXPECT_EQ(fs.deleteIfUnchanged(tree.path("card/a.jpg"), copy->source, copy->checksum), change.deleted)
            << change.title;
        const QStringList left = tree.entries("card");
        // When the source was deleted or had vanished, the card must be empty, which means no held
        // name is left behind. Otherwise the file must still be there with exactly the bytes it
        // had after the change.
        if (change.deleted || before.isEmpty()) {
            EXPECT_TRUE(left.isEmpty()) << change.title << ": " << left.join(' ').toStdString();
        } else {
            EXPECT_EQ(left, QStringList{"a.jpg"}) << change.title;
            EXPECT_EQ(tree.read("card/a.jpg"), before) << change.title;
        }
    }
}

// The names a folder was given by moves while action ran, in their order.
QStringList namesMovedInto(const QString &folder, const std::function<void()> &action)
{
    // The watch is non-blocking, so a read with no events returns -1 at once and the loop below
    // does not run.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    action();
    alignas(inotify_event) char events[8192];
    const ssize_t got = ::read(watch, events, sizeof events);
    ::close(watch);
    QStringList names;
    // Events vary in length: each header is followed by event->len bytes of padded name, and at
    // steps past both.
    for (ssize_t at = 0; at < got;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        names << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event)) + event->len;
    }
    return names;
}

TEST(PosixFileSystem, SourcesThatAKilledTransferLeftHeldGoBackUnderTheirNames)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("dst");
    // A real deletion's held name, left behind as if the transfer had been
    // killed while the source was held: photo 1 had that name.
    tree.write("card/写真 1.JPG", "photo 1");
    const std::unique_ptr<StagedCopy> copy =
        fs.stageCopy(tree.path("card/写真 1.JPG"), tree.path("dst"), Checksumming::Take);
    // Deletion first moves the source to a held name in the same folder; the single IN_MOVED_TO
    // event captures that name.
    const QStringList held = namesMovedInto(tree.path("card"), [&] {
        ASSERT_TRUE(fs.deleteIfUnchanged(tree.path("card/写真 1.JPG"), copy->source, copy->checksum));
    });
    ASSERT_EQ(held.size(), 1);
    // Recreates the held file under the captured name, as a killed transfer would have left it.
    tree.write("card/" + held[0], "photo 1");
    // Photo 2's name was taken by a new photo meanwhile; the rest are no
    // sources of ours, or name none.
    tree.write("card/.pakuro-fedcba9876543210-IMG_0002.JPG.held", "photo 2");
    tree.write("card/IMG_0002.JPG", "a new photo 2");
    // Each name differs from our held form in one way: its name part is "..", it is a folder, it
    // has no name part, it has a non-hex digit, it uses upper-case hex, or it uses a full-width
    // digit. All must stay untouched.
    const QStringList notOurs = {".hidden.jpg",
                                 ".pakuro-0123456789abcdef-...held",
                                 ".pakuro-0123456789abcdef-DCIM.held",
                                 ".pakuro-0123456789abcdef.held",
                                 ".pakuro-0123456789abcdeg-x.jpg.held",
                                 ".pakuro-0123456789ABCDEF-y.jpg.held",
                                 ".pakuro-０123456789abcdef-z.jpg.held"};
    for (const QString &name : notOurs) {
        if (name.contains("DCIM"))
            tree.makeFolder("card/" + name);
        else
            tree.write("card/" + name, name.toUtf8());
    }
    // On a camera's card its camera folders are read, and put back into, alike.
    tree.write("camera/DCIM/100CANON/.pakuro-0123456789abcdef-IMG_0009.JPG.held", "photo 9");
    tree.write("camera/DCIM/100CANON/IMG_0010.JPG", "photo 10");

    // Listing puts held sources back. 写真 1.JPG returns to its own name, while photo 2 becomes
    // IMG_0002(1).JPG because IMG_0002.JPG is taken.
    EXPECT_EQ(listSourceFiles(fs, tree.path("card")), QStringList({"IMG_0002(1).JPG", "IMG_0002.JPG", "写真 1.JPG"}));
    EXPECT_EQ(listSourceFiles(fs, tree.path("camera")),
              QStringList({"DCIM/100CANON/IMG_0009.JPG", "DCIM/100CANON/IMG_0010.JPG"}));
    QStringList expected = QStringList(notOurs) << "IMG_0002(1).JPG"
                                                << "IMG_0002.JPG"
                                                << "写真 1.JPG";
    expected.sort();
    // Joined into one string so that a failure prints the whole folder. No .held name of ours
    // remains.
    EXPECT_EQ(tree.entries("card").join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_EQ(tree.read("card/写真 1.JPG"), "photo 1");
    EXPECT_EQ(tree.read("card/IMG_0002(1).JPG"), "photo 2");
    EXPECT_EQ(tree.read("card/IMG_0002.JPG"), "a new photo 2");
    EXPECT_EQ(tree.read("camera/DCIM/100CANON/IMG_0009.JPG"), "photo 9");
}

TEST(PosixFileSystem, AHeldSourceOnACardThatTakesNoWritesStaysAndTheListGoesOn)
{
    TempTree tree;
    PAKURO_MOUNT_TMPFS_OR_SKIP(card, tree.path("card"), "1m");
    tree.write("card/.pakuro-0123456789abcdef-IMG_0001.JPG.held", "photo 1");
    tree.write("card/IMG_0002.JPG", "photo 2");
    // The card is remounted read-only after the files are written, so the held name cannot be
    // renamed back.
    ASSERT_EQ(
        ::mount(nullptr, QFile::encodeName(tree.path("card")).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    PosixFileSystem fs;
    // The held file is left out of the listing, and the listing still succeeds.
    EXPECT_EQ(listSourceFiles(fs, tree.path("card")), QStringList{"IMG_0002.JPG"});
    EXPECT_EQ(tree.entries("card"), QStringList({".pakuro-0123456789abcdef-IMG_0001.JPG.held", "IMG_0002.JPG"}));
}

TEST(PosixFileSystem, ASourceWithTheLongestNameIsDeletedToo)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("dst");
    // 249 bytes: with it a held name would pass the 255 that names take.
    const QString name = QString(79, QChar(0x5199)) + "IMG_0001.JPG";
    ASSERT_EQ(QFile::encodeName(name).size(), 249);
    tree.write("card/" + name, "photo");
    const std::unique_ptr<StagedCopy> copy =
        fs.stageCopy(tree.path("card/") + name, tree.path("dst"), Checksumming::Take);
    EXPECT_TRUE(fs.deleteIfUnchanged(tree.path("card/") + name, copy->source, copy->checksum));
    EXPECT_TRUE(tree.entries("card").isEmpty());
}

TEST(PosixFileSystem, ASourceThatIsNoRegularFileIsNeitherReadNorWaitedFor)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("dst");
    tree.makeFolder("folder.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("fifo.jpg")).constData(), 0644), 0);
    // Opening a FIFO for reading would wait for a writer for ever.
    auto staged = std::async(std::launch::async, [&] {
        // Both a FIFO and a folder give a null StagedCopy and a read-ahead of 0, and nothing is
        // written to dst.
        return fs.stageCopy(tree.path("fifo.jpg"), tree.path("dst"), Checksumming::Take) == nullptr &&
               fs.stageCopy(tree.path("folder.jpg"), tree.path("dst"), Checksumming::Take) == nullptr &&
               fs.readAhead(tree.path("fifo.jpg")) == 0 && fs.readAhead(tree.path("folder.jpg")) == 0;
    });
    ASSERT_EQ(staged.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the copy hangs";
    EXPECT_TRUE(staged.get());
    EXPECT_TRUE(tree.entries("dst").isEmpty());
}

// Reading ahead asks for the start of a regular file only, and never
// follows a link (to a device, say) that the copy itself would refuse.
TEST(PosixFileSystem, ReadingAheadAsksForTheStartOfARegularFileOnly)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("small.jpg", QByteArray(5000, 'a'));
    tree.write("film.mp4", QByteArray(3 << 20, 'b'));
    ASSERT_EQ(::symlink("small.jpg", QFile::encodeName(tree.path("link.jpg")).constData()), 0);
    // A 5000-byte file is asked for whole; the 3 MiB file only up to 1 MiB. The symbolic link and
    // the missing file get 0.
    const std::pair<const char *, qint64> cases[] = {
        {"small.jpg", 5000}, {"film.mp4", qint64(1) << 20}, {"link.jpg", 0}, {"missing.jpg", 0}};
    for (const auto &[name, asked] : cases)
        EXPECT_EQ(fs.readAhead(tree.path(name)), asked) << name;
}

TEST(PosixFileSystem, NamesThatAreNotTextKeepTheirBytes)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.makeFolder("card");
    tree.makeFolder("disk");
    // "テスト.jpg" in Shift_JIS, as old Windows archives hold it.
    const QByteArray shiftJis("\x83\x65\x83\x58\x83\x67.jpg");
    const QByteArray cardPath = QFile::encodeName(tree.path("card/")) + shiftJis;
    {
        // The name is raw bytes passed straight to open, so it reaches the disk without any text
        // conversion; O_EXCL makes creation fail if the file is already there.
        const int fd = ::open(cardPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "picture", 7), 7);
        ::close(fd);
    }
    // The listed QString must convert back through encodeName to the same bytes, while displayName
    // shows a replacement character where they are not text.
    const std::vector<FolderEntry> listed = fs.readFolder(tree.path("card"));
    ASSERT_EQ(listed.size(), 1u);
    const QString name = listed[0].name;
    EXPECT_EQ(encodeName(name), shiftJis);
    EXPECT_TRUE(displayName(name).contains(QChar::ReplacementCharacter));

    Checksum checksum;
    ASSERT_EQ(copyNow(fs, tree.path("card/") + name, tree.path("disk/") + name, ReplaceMode::NoReplace, &checksum),
              NameOutcome::Named);
    const QByteArray diskPath = QFile::encodeName(tree.path("disk/")) + shiftJis;
    struct stat info;
    EXPECT_EQ(::stat(diskPath.constData(), &info), 0) << "the copy has the same bytes as its name";
    fs.verify(tree.path("disk/") + name, checksum);
    // identify supplies the source's current identity, standing in for what a StagedCopy would
    // carry.
    ASSERT_TRUE(fs.deleteIfUnchanged(tree.path("card/") + name, *fs.identify(tree.path("card/") + name), checksum));
    EXPECT_NE(::stat(cardPath.constData(), &info), 0);
    ::unlink(diskPath.constData()); // the temporary folder cannot name it
}

TEST(PosixFileSystem, OneTransferAtATimeWritesIntoAFolderAndClearsWhatKilledOnesLeft)
{
    TempTree tree;
    PosixFileSystem fs;
    // hiddenTemporaryName gives the exact form a staged copy is written under. The next two names
    // only resemble it and must survive removeLeftovers, as must the user's hidden file.
    tree.write("dst/" + posix::hiddenTemporaryName(0x0123456789abcdef), "half a picture");
    tree.write("dst/.pakuro-0123456789abcdef.part", "someone else's file of that look");
    tree.write("dst/.pakuro-0123456789abcdef-00000000.part", "nor is this one ours");
    tree.write("dst/.hidden.jpg", "the user's");
    {
        const std::unique_ptr<FolderLock> lock = fs.lockFolder(tree.path("dst"));
        // While the first lock is held, a second lock on the same folder fails with
        // PathFileAccess.
        EXPECT_EQ(errorOf([&] { fs.lockFolder(tree.path("dst")); }), err::PathFileAccess);
        fs.removeLeftovers(tree.path("dst"));
    }
    // The FolderLock was destroyed at the end of the block, so a new lock succeeds; its result is
    // dropped at once.
    fs.lockFolder(tree.path("dst")); // released with the first lock
    EXPECT_EQ(tree.entries("dst"),
              QStringList({".hidden.jpg", ".pakuro-0123456789abcdef-00000000.part", ".pakuro-0123456789abcdef.part"}));
}

// The English and Japanese texts of each error are checked, along with message(), which always
// gives the Japanese one, and reasonWord, which gives a fixed key.
TEST(ProgramError, IsToldInTheReadersLanguageWithTheRealCause)
{
    struct Row {
        ProgramError error;
        const char *english;
        const char *japanese;
        const char *word;
    };
    const Row rows[] = {
        {errnoError(EACCES, "/card/A.JPG", Access::Read),
         "Permission denied. (error 70)\n/card/A.JPG\nReading is not permitted.",
         "アクセスが拒否されました。 (エラー 70)\n/card/A.JPG\n読み込みが許可されていません。", "permission-denied"},
        {errnoError(EACCES, "/disk", Access::Write), "Permission denied. (error 70)\n/disk\nWriting is not permitted.",
         "アクセスが拒否されました。 (エラー 70)\n/disk\n書き込みが許可されていません。", "permission-denied"},
        // The number says it all.
        {errnoError(ENOSPC, "/disk/a.jpg", Access::Write), "The disk is full. (error 61)\n/disk/a.jpg",
         "ディスクの空き容量が不足しています。 (エラー 61)\n/disk/a.jpg", "disk-full"},
        {errnoError(ENAMETOOLONG, "/disk/x", Access::Write),
         "Path/file access error. (error 75)\n/disk/x\nThe name is too long.",
         "パスまたはファイルにアクセスできません。 (エラー 75)\n/disk/x\n名前が長すぎます。", "name-too-long"},
        {ProgramError(err::DiskFull, "/disk/", Detail::NotEnoughRoom).withValues(3 << 20, 1 << 20),
         "The disk is full. (error 61)\n/disk/\n3.0 MiB are needed, 1.0 MiB are free.",
         "ディスクの空き容量が不足しています。 (エラー 61)\n/disk/\n必要な空き容量: 3.0 MiB、空き容量: 1.0 MiB",
         "not-enough-room"},
        {ProgramError(0, QString(), Detail::ChangedAfterRead),
         "The source changed after it was read, so it is not deleted.",
         "読み込んだ後に元のファイルが変更されたため、削除していません。", "changed-after-read"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(errorText(row.error, Language::English).toStdString(), row.english);
        EXPECT_EQ(errorText(row.error, Language::Japanese).toStdString(), row.japanese);
        EXPECT_EQ(row.error.message().toStdString(), row.japanese) << "the window speaks Japanese";
        EXPECT_EQ(reasonWord(row.error).toStdString(), row.word);
    }
    EXPECT_EQ(errnoName(ENOSPC), "ENOSPC");
}

TEST(PosixFileSystem, FailuresCarryTheirNumbers)
{
    TempTree tree;
    PosixFileSystem fs;
    tree.write("a.jpg", "x");
    tree.makeFolder("taken");
    EXPECT_EQ(errorOf([&] { fs.stageCopy(tree.path("none.jpg"), tree.path(), Checksumming::Take); }),
              err::FileNotFound);
    EXPECT_EQ(errorOf([&] { fs.stageCopy(tree.path("a.jpg"), tree.path("no"), Checksumming::Take); }),
              err::PathNotFound);
    EXPECT_EQ(errorOf([&] { fs.makeFolder(tree.path("taken")); }), err::FileExists);
    EXPECT_EQ(errorOf([&] { fs.makeFolder(tree.path("no/new")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { fs.readFolder(tree.path("nope")); }), err::PathNotFound);
    // None of the failed calls created anything, so the folder still holds only a.jpg and taken.
    EXPECT_EQ(tree.entries(), QStringList({"a.jpg", "taken"}));
}

} // namespace
