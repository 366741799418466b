/*
 * Tests that the settings store and exported files are either left as they were or replaced whole
 * when commands fail, are killed, run at the same time or meet an open window. The helpers build
 * marked lists and read the store back through QSettings and DecodeGiftEntries. Others detect a
 * flock held on the in-use file, start a window and wait for its claim, and list leftover .part
 * files. Tests that need a small file system mount a tmpfs and skip unless run as root.
 */
#include "tests/cli/CliRunner.h"
#include "tests/support/ScratchDevice.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

using namespace quorvel;
using quorvel::test::CliRunner;
using quorvel::test::ReadWholeFile;
using quorvel::test::WriteWholeFile;

namespace {

// Four lists, each entry marked with `mark`, so that lists of two imports can never be confused.
QByteArray listsMarked(const QString& mark, int entries)
{
    // Each of the five fields carries the mark. The second field is padded with 40 letters, so a
    // high entry count gives a large file.
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        for (int i = 0; i < entries; ++i)
            lists[CategoryIndex(category)].push_back(
                GiftEntry{mark + QString::number(i), mark + QString(40, QLatin1Char('l')), mark, "$1", ""});
    return GiftListsToJson(lists);
}

// The four lists in the settings file as the program reads them, or nothing when it cannot be read.
std::optional<GiftLists> storedLists(const QString& configFolder)
{
    // Reads the file as the program does. A format or access error gives nullopt, so callers can
    // assert that the store is readable.
    QSettings settings(configFolder + "/Tarnwick.ini", QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[CategoryIndex(category)] =
            DecodeGiftEntries(settings.value(kSettingsSection + "/" + StorageKey(category)).toString());
    return lists;
}

bool lockedElsewhere(const QString& path)
{
    // Opens a descriptor of its own, so a lock held by another process makes the non-blocking
    // flock fail. A file that does not exist counts as not locked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// Starts the windows on the runner's store and waits until they have claimed it.
::testing::AssertionResult StartWindow(QProcess& window, const CliRunner& cli)
{
    window.setProcessEnvironment(cli.environment);
    window.start(test::ProgramPath(), {"--no-splash"});
    if (!window.waitForStarted())
        return ::testing::AssertionFailure() << "the program does not start";
    const QString inUse = cli.configFolder() + "/Tarnwick.ini.in-use";
    // Polls up to 500 times at 20 ms, about ten seconds, for the window to take the lock.
    for (int i = 0; i < 500 && !lockedElsewhere(inUse); ++i)
        QThread::msleep(20);
    // Checked again because the loop may have ended on its count.
    if (!lockedElsewhere(inUse))
        return ::testing::AssertionFailure() << "the window does not claim the store";
    return ::testing::AssertionSuccess();
}

QStringList partFiles(const QString& folder)
{
    // QDir::Hidden is needed so that part files whose names start with a dot are also counted.
    return QDir(folder).entryList({"*.part"}, QDir::Files | QDir::Hidden);
}

struct TmpfsMount {
    QByteArray path;
    bool mounted = false;
    TmpfsMount(const QString& folder, const char* size) : path(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        // The folder is created first because mount needs an existing directory. Only root may
        // mount, so otherwise mounted stays false, the callers skip and the destructor does
        // nothing.
        mounted = ::geteuid() == 0 && ::mount("tmpfs", path.constData(), "tmpfs", 0, size) == 0;
    }
    ~TmpfsMount()
    {
        if (mounted)
            ::umount(path.constData());
    }
};

} // namespace

TEST(StoreSafety, ExportThatCannotBeWrittenWholeFailsAndLeavesTheOldFile)
{
    CliRunner cli;
    WriteWholeFile(cli.path("in.json"), listsMarked("a", 22));
    ASSERT_EQ(cli.run({"import-list", cli.path("in.json")}).exitCode, 0);

    const QString fifo = cli.path("out.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Uses a shorter timeout, because opening a FIFO for writing blocks until a reader opens it.
    const auto toFifo = cli.run({"export-list", fifo}, 20000);
    EXPECT_EQ(toFifo.exitCode, 1) << toFifo.err.toStdString();
    EXPECT_TRUE(toFifo.err.contains("FIFO")) << toFifo.err.toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    // The FIFO must still be there and must not have been replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A 16 KiB file system with 8 KiB of filler cannot take four lists of 22 entries. The export
    // must fail with the path named, keep the old content and leave no part file.
    const TmpfsMount small(cli.path("small"), "size=16k");
    if (!small.mounted)
        GTEST_SKIP() << "a small file system needs root";
    const QString out = cli.path("small/out.json");
    WriteWholeFile(out, "old export");
    WriteWholeFile(cli.path("small/filler"), QByteArray(8 * 1024, 'f'));
    const auto full = cli.run({"export-list", out});
    EXPECT_EQ(full.exitCode, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(out)) << full.err.toStdString();
    EXPECT_EQ(ReadWholeFile(out), "old export");
    EXPECT_TRUE(partFiles(cli.path("small")).isEmpty());
}

TEST(StoreSafety, ImportOnANearlyFullDiskFailsAndLeavesTheStoreByteForByte)
{
    CliRunner cli;
    const TmpfsMount small(cli.configFolder(), "size=64k");
    if (!small.mounted)
        GTEST_SKIP() << "a small file system needs root";
    WriteWholeFile(cli.path("old.json"), listsMarked("a", 3));
    // The 100-character mark makes this import far larger than the three-entry one it replaces.
    const QByteArray big = listsMarked(QString(100, QLatin1Char('b')), 22);
    WriteWholeFile(cli.path("big.json"), big);
    int refused = 0;
    // Each round restores the small store and then fills the disk so that only freeKb KiB stay
    // free. The big import therefore runs out of space at different points, or fits.
    for (int freeKb : {4, 8, 12, 16, 20, 24}) {
        SCOPED_TRACE(freeKb);
        QFile::remove(cli.configFolder() + "/filler");
        ASSERT_EQ(cli.run({"import-list", cli.path("old.json")}).exitCode, 0);
        const QByteArray before = ReadWholeFile(cli.configFolder() + "/Tarnwick.ini");
        struct statvfs space {};
        ASSERT_EQ(::statvfs(QFile::encodeName(cli.configFolder()).constData(), &space), 0);
        // Space open to an unprivileged writer is f_bavail blocks of f_frsize bytes. With 40960
        // bytes available and freeKb 8, the filler is 40960 - 8192 = 32768 bytes.
        const qint64 available = qint64(space.f_bavail) * qint64(space.f_frsize);
        // Keeps the filler size positive.
        ASSERT_GT(available, freeKb * 1024);
        WriteWholeFile(cli.configFolder() + "/filler", QByteArray(available - freeKb * 1024, 'f'));
        const auto import = cli.run({"import-list", cli.path("big.json")});
        // The new lists are stored whole, or the command fails, says so and the file is as it was.
        if (import.exitCode == 0) {
            EXPECT_EQ(storedLists(cli.configFolder()), GiftListsFromJson(big));
        } else {
            ++refused;
            EXPECT_EQ(import.exitCode, 1) << import.err.toStdString();
            EXPECT_TRUE(import.err.contains("unchanged")) << import.err.toStdString();
            EXPECT_EQ(ReadWholeFile(cli.configFolder() + "/Tarnwick.ini"), before);
        }
        EXPECT_TRUE(partFiles(cli.configFolder()).isEmpty());
    }
    // At least two of the six rounds must really fail, so the failure path is exercised.
    EXPECT_GE(refused, 2);
}

TEST(StoreSafety, ImportWhileAWindowIsOpenIsRefusedAndExportStillWorks)
{
    CliRunner cli;
    WriteWholeFile(cli.path("old.json"), listsMarked("a", 2));
    ASSERT_EQ(cli.run({"import-list", cli.path("old.json")}).exitCode, 0);
    const QByteArray before = ReadWholeFile(cli.configFolder() + "/Tarnwick.ini");

    QProcess window;
    // From here on the window holds the in-use lock on the store.
    ASSERT_TRUE(StartWindow(window, cli));

    WriteWholeFile(cli.path("new.json"), listsMarked("b", 2));
    const auto import = cli.run({"import-list", cli.path("new.json")});
    // The import is refused with exit code 1 and a message saying the program is running. The
    // store stays byte for byte, and export is still allowed.
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_TRUE(import.err.contains("running")) << import.err.toStdString();
    EXPECT_EQ(ReadWholeFile(cli.configFolder() + "/Tarnwick.ini"), before);
    const auto exported = cli.run({"export-list", cli.path("out.json")});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(GiftListsFromJson(ReadWholeFile(cli.path("out.json"))), GiftListsFromJson(listsMarked("a", 2)));

    window.kill(); // a crash: its claim is left behind and taken over at once
    window.waitForFinished();
    // The lock of the killed window goes with its process, so this import is not held up.
    const auto afterCrash = cli.run({"import-list", cli.path("new.json")});
    EXPECT_EQ(afterCrash.exitCode, 0) << afterCrash.err.toStdString();
    EXPECT_EQ(storedLists(cli.configFolder()), GiftListsFromJson(listsMarked("b", 2)));
}

TEST(StoreSafety, AWindowAskedToEndByTheSystemStoresTheListsAsClosingDoes)
{
    // Logging out, shutting down or closing the terminal ends the program by a signal.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        CliRunner cli;
        // Only the oldest key: closing the window writes all four lists' keys.
        const QString store = cli.configFolder() + "/Tarnwick.ini";
        // Holds only the list key, with its space written as %20, as QSettings does in ini keys.
        // Finding Relatives afterwards proves that the window wrote all the lists when it got the
        // signal.
        WriteWholeFile(store, "[Quorvel]\nInventory%20List=Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||\n");

        QProcess window;
        ASSERT_TRUE(StartWindow(window, cli));

        ::kill(pid_t(window.processId()), signal);
        ASSERT_TRUE(window.waitForFinished(20000));
        // Each of the three signals must end the window normally with exit code 0.
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(window.exitCode(), 0);
        const QByteArray stored = ReadWholeFile(store);
        EXPECT_TRUE(stored.contains("Relatives")) << stored.toStdString();
        EXPECT_TRUE(stored.contains("Mom")) << stored.toStdString();
    }
}

TEST(StoreSafety, EmptyLockFilesLeftBehindDoNotHoldUpAnImport)
{
    CliRunner cli;
    for (const char* name : {"Tarnwick.ini.lock", "Tarnwick.ini.writing", "Tarnwick.ini.in-use"})
        WriteWholeFile(cli.configFolder() + "/" + name, "");
    WriteWholeFile(cli.path("in.json"), listsMarked("a", 2));
    // QLockFile's rule, which QSettings follows, waits 30 s for an empty lock to turn stale.
    const auto import = cli.run({"import-list", cli.path("in.json")}, 20000);
    EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(storedLists(cli.configFolder()), GiftListsFromJson(listsMarked("a", 2)));
}

TEST(StoreSafety, FileWithABadLineKeepsItsListsAndACopyAndSaysSo)
{
    CliRunner cli;
    const QString store = cli.configFolder() + "/Tarnwick.ini";
    // The unterminated [Broken section makes QSettings report a format error, while the line above
    // it can still be read.
    const QByteArray damaged = "[Quorvel]\n"
                               "Inventory%20List=Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||\n"
                               "[Broken\n";
    WriteWholeFile(store, damaged);
    const auto exported = cli.run({"export-list", cli.path("out.json")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The first category keeps its one entry despite the bad line.
    EXPECT_EQ(GiftListsFromJson(ReadWholeFile(cli.path("out.json")))[0].size(), 1u);
    // Export must not rewrite the damaged file.
    EXPECT_EQ(ReadWholeFile(store), damaged);

    WriteWholeFile(cli.path("bad.json"), "{not json");
    const auto refused = cli.run({"import-list", cli.path("bad.json")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("unchanged"));
    // A refused import must leave the damaged bytes as they were.
    EXPECT_EQ(ReadWholeFile(store), damaged);

    WriteWholeFile(cli.path("new.json"), listsMarked("b", 1));
    const auto import = cli.run({"import-list", cli.path("new.json")});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    // A successful import keeps exactly one copy of the damaged file under the unreadable- name
    // and names that copy once in its message.
    const QStringList copies = QDir(cli.configFolder()).entryList({"Tarnwick.ini.unreadable-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadWholeFile(cli.configFolder() + "/" + copies.first()), damaged);
    EXPECT_EQ(import.err.count(copies.first()), 1) << import.err.toStdString();
    EXPECT_EQ(storedLists(cli.configFolder()), GiftListsFromJson(listsMarked("b", 1)));
}

TEST(StoreSafety, SettingsFileThatIsAFifoOrDeviceLinkIsRefusedAtOnce)
{
    CliRunner cli;
    const QString store = cli.configFolder() + "/Tarnwick.ini";
    WriteWholeFile(cli.path("in.json"), listsMarked("a", 1));
    // With the store a FIFO, both import and export must fail with FIFO in the message instead of
    // blocking on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
    for (const QStringList& command : {QStringList{"import-list", cli.path("in.json")},
                                       QStringList{"export-list", cli.path("out.json")}}) {
        const auto result = cli.run(command, 20000);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("FIFO")) << result.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(cli.path("out.json")));
    QFile::remove(store);
    // The store becomes a symbolic link to a character device. The import must refuse it and leave
    // both the link and the device in place.
    const QString device = test::ScratchDevice(cli.path(""));
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(QFile::link(device, store));
    const auto import = cli.run({"import-list", cli.path("in.json")}, 20000);
    EXPECT_EQ(import.exitCode, 1) << import.err.toStdString();
    EXPECT_TRUE(import.err.contains("device")) << import.err.toStdString();
    EXPECT_TRUE(QFileInfo(store).isSymLink());
    EXPECT_TRUE(test::IsCharacterDevice(device));
}

TEST(StoreSafety, KilledAndConcurrentImportsLeaveWholeOldOrWholeNewLists)
{
    CliRunner cli;
    const GiftLists oldLists = GiftListsFromJson(listsMarked("old", 22));
    const GiftLists newLists = GiftListsFromJson(listsMarked("new", 22));
    WriteWholeFile(cli.path("old.json"), listsMarked("old", 22));
    WriteWholeFile(cli.path("new.json"), listsMarked("new", 22));
    ASSERT_EQ(cli.run({"import-list", cli.path("old.json")}).exitCode, 0);

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(cli.run({"import-list", cli.path("new.json")}).exitCode, 0);
    // Times one full import, with a floor of 5 ms, to size the random kill window below.
    const int fullRunMs = std::max<int>(5, int(clock.elapsed()));

    int killedBeforeTheEnd = 0;
    int sawOld = 0;
    int sawNew = 0;
    for (int trial = 0; trial < 100; ++trial) {
        // Alternates which file is imported; the store may hold either list set before any trial.
        const bool fromOld = trial % 2 == 0;
        QProcess import;
        import.setProcessEnvironment(cli.environment);
        import.start(test::ProgramPath(), {"import-list", cli.path(fromOld ? "new.json" : "old.json")});
        ASSERT_TRUE(import.waitForStarted());
        // Sleeps a random time below fullRunMs * 1200 microseconds, that is up to 1.2 full runs,
        // so some kills land mid-run and some after the end. With fullRunMs 50 the sleep is under
        // 60000 microseconds.
        QThread::usleep(QRandomGenerator::global()->bounded(fullRunMs * 1200));
        ::kill(pid_t(import.processId()), SIGKILL);
        import.waitForFinished();
        // A CrashExit status means the SIGKILL ended the run before it finished on its own.
        killedBeforeTheEnd += import.exitStatus() == QProcess::CrashExit;
        const std::optional<GiftLists> stored = storedLists(cli.configFolder());
        ASSERT_TRUE(stored.has_value()) << "trial " << trial;
        // After each kill the store must hold one whole list set, never a mixture of the two.
        ASSERT_TRUE(*stored == oldLists || *stored == newLists) << "trial " << trial;
        (*stored == oldLists ? sawOld : sawNew) += 1;
    }
    std::cout << "100 killed imports: " << killedBeforeTheEnd << " ended by the kill, " << sawOld << " left old, "
              << sawNew << " left new lists (one full run " << fullRunMs << " ms)\n";
    // At least one kill must land before the end, or the trials would prove nothing.
    EXPECT_GT(killedBeforeTheEnd, 0);

    // Starts two imports at the same time. Both must succeed, and the store must end with one of
    // the two list sets whole.
    for (int trial = 0; trial < 10; ++trial) {
        QProcess first;
        QProcess second;
        for (QProcess* process : {&first, &second})
            process->setProcessEnvironment(cli.environment);
        first.start(test::ProgramPath(), {"import-list", cli.path("old.json")});
        second.start(test::ProgramPath(), {"import-list", cli.path("new.json")});
        ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        const std::optional<GiftLists> stored = storedLists(cli.configFolder());
        ASSERT_TRUE(stored.has_value());
        ASSERT_TRUE(*stored == oldLists || *stored == newLists);
    }
    // Whatever the killed runs left beside the store is gone after the next whole run.
    ASSERT_EQ(cli.run({"import-list", cli.path("old.json")}).exitCode, 0);
    // Lists any leftover part files when the check fails.
    EXPECT_TRUE(partFiles(cli.configFolder()).isEmpty()) << partFiles(cli.configFolder()).join(' ').toStdString();
}
