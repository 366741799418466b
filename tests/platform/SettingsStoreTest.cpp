#include "platform/SettingsStore.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/ScratchDevice.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSysInfo>

#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

QString storePath()
{
    return QtSettingsStore::filePath(kSettingsApplication);
}

QString readValue(SettingsStore& store, const QString& key)
{
    return store.read(kSettingsApplication, kSettingsSection, key, QStringLiteral("(absent)"));
}

// What lies in the folder besides the store's lock files, which stay for the next taker.
QStringList folderEntries(const QString& folder)
{
    QStringList entries = FolderEntries(folder);
    entries.removeAll(QFileInfo(QtSettingsStore::writeLockPath(kSettingsApplication)).fileName());
    entries.removeAll(QFileInfo(QtSettingsStore::useLockPath(kSettingsApplication)).fileName());
    return entries;
}

SettingsValues fourLists(const QString& text)
{
    SettingsValues values;
    for (const char* key : {"Inventory List", "Inventory List Relatives", "Inventory List Friends",
                            "Inventory List Knowable people"})
        values.append({QString::fromLatin1(key), text + QLatin1Char(' ') + QLatin1String(key)});
    return values;
}

const QByteArray kStored = "[Other]\n"
                           "Colour=blue\n"
                           "\n"
                           "[Quorvel]\n"
                           "Budget%20Family=120\n"
                           "Inventory%20List=old Inventory List\n"
                           "Inventory%20List%20Friends=old Inventory List Friends\n"
                           "Inventory%20List%20Knowable%20people=old Inventory List Knowable people\n"
                           "Inventory%20List%20Relatives=old Inventory List Relatives\n"
                           "ShowAgain=1\n";

} // namespace

TEST(SettingsStore, WritesAllValuesInOneFileAndKeepsEveryOtherValue)
{
    const ScopedConfigFolder config;
    WriteWholeFile(storePath(), kStored);
    QtSettingsStore store;
    ASSERT_TRUE(store.writeValues(kSettingsApplication, kSettingsSection, fourLists("new")))
        << store.lastError().toStdString();
    EXPECT_TRUE(store.lastError().isEmpty());

    QSettings settings(storePath(), QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value("Other/Colour").toString(), "blue");
    EXPECT_EQ(settings.value("Quorvel/Budget Family").toString(), "120");
    EXPECT_EQ(settings.value("Quorvel/ShowAgain").toString(), "1");
    for (const auto& [key, value] : fourLists("new")) {
        EXPECT_EQ(settings.value("Quorvel/" + key).toString(), value);
        EXPECT_EQ(readValue(store, key), value);
    }
    EXPECT_EQ(folderEntries(config.path()), QStringList{"Tarnwick.ini"});
    EXPECT_TRUE(store.takeNotices().isEmpty());
}

TEST(SettingsStore, ValuesReadBackExactlyWhateverTheyHold)
{
    const ScopedConfigFolder config;
    QtSettingsStore store;
    const QString texts[] = {"", " lead and trail ", "a, b; c=d", "\"q\" \\ \t\n\r", "@at", "Ж😀 é €",
                             "[Quorvel]\nx=1", QString(100000, QLatin1Char('x')), QString(QChar(0)) + "nul"};
    for (const QString& text : texts) {
        ASSERT_TRUE(store.write(kSettingsApplication, kSettingsSection, "Key", text)) << store.lastError().toStdString();
        EXPECT_EQ(readValue(store, "Key"), text);
        EXPECT_EQ(QSettings(storePath(), QSettings::IniFormat).value("Quorvel/Key").toString(), text);
    }
    EXPECT_EQ(readValue(store, "Missing"), "(absent)");
}

TEST(SettingsStore, FailedWriteLeavesTheFileByteForByte)
{
    const ScopedConfigFolder config;
    const auto arm = [](FailingFileService& files, int step) {
        switch (step) {
        case 0: files.writes.failAt = 1; break;
        case 1: files.shortWriteAt = 1; break;
        case 2: files.fillDiskAfter(4096); break;
        case 3: files.fsyncs.failAt = 1; break;
        case 4: files.renames.failAt = 1; break;
        default: files.creates.failAt = 1; break;
        }
    };
    const QString big(20000, QLatin1Char('n'));
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        WriteWholeFile(storePath(), kStored);
        FailingFileService files;
        arm(files, step);
        QtSettingsStore store(files);
        EXPECT_FALSE(store.writeValues(kSettingsApplication, kSettingsSection, fourLists(big)));
        EXPECT_TRUE(store.lastError().contains(storePath())) << store.lastError().toStdString();
        EXPECT_TRUE(store.lastError().contains(strerror(ENOSPC))) << store.lastError().toStdString();
        EXPECT_EQ(ReadWholeFile(storePath()), kStored);
        EXPECT_EQ(folderEntries(config.path()), QStringList{"Tarnwick.ini"});
    }
}

TEST(SettingsStore, NearlyFullDiskLeavesTheFileByteForByte)
{
    const ScopedConfigFolder config;
    const SmallFileSystem small(config.path(), 64);
    if (!small.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (that needs root)";
    WriteWholeFile(storePath(), kStored);
    for (int fill : {4, 16, 24, 40}) {
        SCOPED_TRACE(fill);
        QFile::remove(config.filePath("filler"));
        WriteWholeFile(config.filePath("filler"), QByteArray((64 - fill) * 1024, 'f'));
        QtSettingsStore store;
        EXPECT_FALSE(store.writeValues(kSettingsApplication, kSettingsSection, fourLists(QString(12000, 'n'))));
        EXPECT_TRUE(store.lastError().contains(strerror(ENOSPC)) || store.lastError().contains("disk may be full"))
            << store.lastError().toStdString();
        EXPECT_EQ(ReadWholeFile(storePath()), kStored);
        EXPECT_EQ(folderEntries(config.path()), (QStringList{"Tarnwick.ini", "filler"}));
    }
}

TEST(SettingsStore, FileWithBadLinesIsReadAsFarAsPossibleAndCopiedBeforeReplacing)
{
    const ScopedConfigFolder config;
    const QByteArray damaged = "[Quorvel]\n"
                               "Inventory%20List=Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||\n"
                               "this line is damaged\n"
                               "ShowAgain=1\n"
                               "[Broken section\n"
                               "Extra=kept\n";
    WriteWholeFile(storePath(), damaged);
    QtSettingsStore store;
    EXPECT_EQ(readValue(store, "Inventory List"), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    EXPECT_EQ(readValue(store, "ShowAgain"), "1");
    EXPECT_TRUE(store.lastError().isEmpty());
    EXPECT_EQ(ReadWholeFile(storePath()), damaged) << "reading never writes";

    ASSERT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "0"));
    const QStringList copies = QDir(config.path()).entryList({"Tarnwick.ini.unreadable-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadWholeFile(config.filePath(copies.first())), damaged);
    const QStringList notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(copies.first())) << notices.first().toStdString();
    EXPECT_EQ(readValue(store, "Inventory List"), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    EXPECT_EQ(readValue(store, "ShowAgain"), "0");

    // Once replaced, the file is clean: no second copy, nothing more to say.
    ASSERT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1"));
    EXPECT_EQ(QDir(config.path()).entryList({"Tarnwick.ini.unreadable-*"}, QDir::Files).size(), 1);
    EXPECT_TRUE(store.takeNotices().isEmpty());
}

TEST(SettingsStore, UnchangedValuesLeaveTheFileAsItIs)
{
    const ScopedConfigFolder config;
    QtSettingsStore store;
    ASSERT_TRUE(store.writeValues(kSettingsApplication, kSettingsSection, fourLists("same")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &before), 0);
    ASSERT_TRUE(store.writeValues(kSettingsApplication, kSettingsSection, fourLists("same")));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(SettingsStore, SpecialFilesAreRefusedAtOnceAndLinksFollowed)
{
    const ScopedConfigFolder config;
    ASSERT_EQ(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
    QtSettingsStore store;
    EXPECT_EQ(readValue(store, "Inventory List"), "(absent)");
    EXPECT_TRUE(store.lastError().contains("FIFO")) << store.lastError().toStdString();
    EXPECT_FALSE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1"));
    EXPECT_TRUE(store.lastError().contains("FIFO")) << store.lastError().toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(storePath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    QFile::remove(storePath());
    QDir(config.path()).mkdir("devices");
    const QString device = test::ScratchDevice(config.filePath("devices"));
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(QFile::link(device, storePath()));
    EXPECT_EQ(readValue(store, "Inventory List"), "(absent)");
    EXPECT_TRUE(store.lastError().contains("device")) << store.lastError().toStdString();
    EXPECT_FALSE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1"));
    EXPECT_TRUE(QFileInfo(storePath()).isSymLink());
    EXPECT_TRUE(test::IsCharacterDevice(device));

    QFile::remove(storePath());
    QDir(config.path()).mkdir("dotfiles");
    WriteWholeFile(config.filePath("dotfiles/Tarnwick.ini"), kStored);
    ASSERT_TRUE(QFile::link("dotfiles/Tarnwick.ini", storePath()));
    ASSERT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "0")) << store.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(storePath()).isSymLink());
    EXPECT_EQ(QSettings(config.filePath("dotfiles/Tarnwick.ini"), QSettings::IniFormat).value("Quorvel/ShowAgain"), "0");
    EXPECT_EQ(readValue(store, "Budget Family"), "120");
}

TEST(SettingsStore, LocksLeftByEndedProgramsAreTakenOverAtOnce)
{
    const ScopedConfigFolder config;
    // An empty lock file, and one naming a process that is gone: neither may hold up a write
    // (the write gives up after ten seconds, so a wait for a stale time of 30 s fails here).
    WriteWholeFile(QtSettingsStore::writeLockPath(kSettingsApplication), "");
    QtSettingsStore store;
    EXPECT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1")) << store.lastError().toStdString();
    WriteWholeFile(QtSettingsStore::writeLockPath(kSettingsApplication),
        QByteArray::number(EndedProcessId()) + "\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "0")) << store.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(storePath() + ".lock")) << "QSettings' own lock is never taken";
}

TEST(SettingsStore, OneProgramAtATimeClaimsTheStore)
{
    const ScopedConfigFolder config;
    {
        QtSettingsStore window;
        ASSERT_TRUE(window.claimExclusiveUse(kSettingsApplication));
        EXPECT_TRUE(window.claimExclusiveUse(kSettingsApplication));
        QtSettingsStore second;
        EXPECT_FALSE(second.claimExclusiveUse(kSettingsApplication));
        EXPECT_NE(QtSettingsStore::useLockPath(kSettingsApplication), storePath() + ".lock");
    }
    QtSettingsStore afterwards;
    EXPECT_TRUE(afterwards.claimExclusiveUse(kSettingsApplication));
}

TEST(SettingsStore, ACommandWaitsForAnotherCommandButNotForAWindow)
{
    const ScopedConfigFolder config;
    {
        QtSettingsStore window;
        ASSERT_TRUE(window.claimExclusiveUse(kSettingsApplication, StoreUse::Window));
        QtSettingsStore import;
        EXPECT_FALSE(import.claimExclusiveUse(kSettingsApplication, StoreUse::Command));
    }
    auto first = std::make_unique<QtSettingsStore>();
    ASSERT_TRUE(first->claimExclusiveUse(kSettingsApplication, StoreUse::Command));
    // Longer than a window's refusal takes: the second command must still get the store.
    std::thread finishFirst([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));
        first.reset();
    });
    QtSettingsStore second;
    EXPECT_TRUE(second.claimExclusiveUse(kSettingsApplication, StoreUse::Command));
    finishFirst.join();
}

TEST(SettingsStore, ClaimLeftByACrashedProgramIsTakenOver)
{
    const ScopedConfigFolder config;
    WriteWholeFile(QtSettingsStore::useLockPath(kSettingsApplication),
        QByteArray::number(EndedProcessId()) + "\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QtSettingsStore store;
    EXPECT_TRUE(store.claimExclusiveUse(kSettingsApplication));
    QtSettingsStore emptyLockSeen;
    WriteWholeFile(QtSettingsStore::useLockPath("Other"), "");
    EXPECT_TRUE(emptyLockSeen.claimExclusiveUse("Other"));
}

TEST(SettingsStore, ALockThatCannotBeTakenRefusesTheClaimAndNamesTheFile)
{
    enum class Obstacle { Folder, Link, DanglingLink };
    for (const QString& lock : {QtSettingsStore::windowLockPath(kSettingsApplication),
                                QtSettingsStore::useLockPath(kSettingsApplication)}) {
        for (Obstacle obstacle : {Obstacle::Folder, Obstacle::Link, Obstacle::DanglingLink}) {
            for (StoreUse use : {StoreUse::Window, StoreUse::Command}) {
                SCOPED_TRACE(lock.toStdString() + " " + std::to_string(int(obstacle)) + " " + std::to_string(int(use)));
                const ScopedConfigFolder config;
                const QString path = config.filePath(QFileInfo(lock).fileName());
                WriteWholeFile(config.filePath("elsewhere"), "");
                if (obstacle == Obstacle::Folder)
                    ASSERT_TRUE(QDir().mkdir(path));
                else
                    ASSERT_TRUE(QFile::link(obstacle == Obstacle::Link ? "elsewhere" : "missing", path));
                QtSettingsStore store;
                EXPECT_FALSE(store.claimExclusiveUse(kSettingsApplication, use));
                EXPECT_TRUE(store.lastError().contains(path)) << store.lastError().toStdString();
            }
        }
    }
}

TEST(SettingsStore, AFolderThatRefusesNewFilesLetsTheClaimGoOnButNotTheWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const ScopedConfigFolder config;
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(config.path()).constData(), "tmpfs", MS_RDONLY, "size=64k"), 0);
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(config.path())};
    QtSettingsStore store;
    EXPECT_TRUE(store.claimExclusiveUse(kSettingsApplication)) << store.lastError().toStdString();
    EXPECT_FALSE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1"));
}

TEST(SettingsStore, HandEditedValuesReadAsWrittenOrAsUnreadableAndCopiedBeforeReplacing)
{
    struct Case {
        QByteArray line;
        QString read; // "(absent)": not readable as a text
    };
    const Case cases[] = {{"Key=a, b", "a, b"},
                          {"Key=Mom||SEP1||gardening, crafts||SEP1||||SEP1||$5||SEP1||||SEP2||",
                           "Mom||SEP1||gardening, crafts||SEP1||||SEP1||$5||SEP1||||SEP2||"},
                          {"Key=\"a, b\"", "a, b"},
                          {"Key=@Rect(1 2 3 4)", "(absent)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const ScopedConfigFolder config;
        const QByteArray stored = "[Quorvel]\n" + c.line + "\n";
        WriteWholeFile(storePath(), stored);
        QtSettingsStore store;
        EXPECT_EQ(readValue(store, "Key"), c.read);
        const bool readable = c.read != "(absent)";
        EXPECT_EQ(store.lastError().isEmpty(), readable) << store.lastError().toStdString();
        ASSERT_TRUE(store.write(kSettingsApplication, kSettingsSection, "ShowAgain", "1"));
        const QStringList copies = QDir(config.path()).entryList({"Tarnwick.ini.unreadable-*"}, QDir::Files);
        EXPECT_EQ(copies.size(), readable ? 0 : 1);
        if (!copies.isEmpty()) {
            EXPECT_EQ(ReadWholeFile(config.filePath(copies.first())), stored);
        }
    }
}
