#include "platform/AtomicFile.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/ScratchDevice.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_ino;
}

bool isLink(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QByteArray bigContents()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 200000; ++i)
        bytes += "line " + QByteArray::number(i) + '\n';
    return bytes;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : mOld(::umask(mask)) {}
    ~ScopedUmask() { ::umask(mOld); }

private:
    mode_t mOld;
};

class AtomicFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString target() const { return dir.filePath("list.json"); }
};

} // namespace

TEST_F(AtomicFile, WritesNewFileWholeWithTheUsersUmaskAndLeavesNothingElse)
{
    const ScopedUmask mask(027);
    const QByteArray contents = bigContents();
    const FileWriteResult written = WriteFileAtomically(target(), contents);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_TRUE(written.error.isEmpty());
    EXPECT_EQ(ReadWholeFile(target()), contents);
    EXPECT_EQ(modeOf(target()), mode_t(0640));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"list.json"});
}

TEST_F(AtomicFile, ReplacedFileKeepsItsMode)
{
    const ScopedUmask mask(022);
    WriteWholeFile(target(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(target(), "new").ok);
    EXPECT_EQ(ReadWholeFile(target()), "new");
    EXPECT_EQ(modeOf(target()), mode_t(0600));

    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0444), 0);
    ASSERT_TRUE(WriteFileAtomically(target(), "newer").ok);
    EXPECT_EQ(ReadWholeFile(target()), "newer");
    EXPECT_EQ(modeOf(target()), mode_t(0444));
}

TEST_F(AtomicFile, AnyFailedStepLeavesTheOldFileAndNoTemporary)
{
    const QByteArray old = "the old content\n";
    const QByteArray contents = bigContents();
    struct Case {
        const char* what;
        void (*arm)(FailingFileService&);
    };
    const Case cases[] = {
        {"first write", [](FailingFileService& f) { f.writes.failAt = 1; }},
        {"short write, then full", [](FailingFileService& f) { f.shortWriteAt = 1; }},
        {"disk full after 4 KB", [](FailingFileService& f) { f.fillDiskAfter(4096); }},
        {"disk full after all but one byte", [](FailingFileService& f) { f.fillDiskAfter(199999); }},
        {"flush of the file", [](FailingFileService& f) { f.fsyncs.failAt = 1; }},
        {"rename", [](FailingFileService& f) { f.renames.failAt = 1; }},
        {"create", [](FailingFileService& f) { f.creates.failAt = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(target(), old);
        FailingFileService files;
        c.arm(files);
        const FileWriteResult written = WriteFileAtomically(target(), contents, files);
        EXPECT_FALSE(written.ok);
        EXPECT_FALSE(written.targetReplaced);
        EXPECT_TRUE(written.error.contains(target())) << written.error.toStdString();
        EXPECT_TRUE(written.error.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << written.error.toStdString();
        EXPECT_EQ(ReadWholeFile(target()), old);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"list.json"});
    }
}

TEST_F(AtomicFile, PermissionsThatCannotBeGivenFailTheWriteAndKeepTheOldFile)
{
    WriteWholeFile(target(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0640), 0);
    FailingFileService files;
    files.chmods.failAt = 1;
    files.error = EPERM;
    const FileWriteResult written = WriteFileAtomically(target(), "new", files);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.error.contains("permissions could not be set")) << written.error.toStdString();
    EXPECT_TRUE(written.error.contains(QString::fromLocal8Bit(strerror(EPERM)))) << written.error.toStdString();
    EXPECT_EQ(ReadWholeFile(target()), "old");
    EXPECT_EQ(modeOf(target()), mode_t(0640));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"list.json"});
}

// A file system without permissions of its own (FAT) refuses every change; a file that has the
// permissions anyway is written.
TEST_F(AtomicFile, ARefusedChangeToThePermissionsTheFileHasIsNoFailure)
{
    WriteWholeFile(target(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0600), 0); // as the temporary is made
    FailingFileService files;
    files.chmods.failAt = 1;
    files.error = EPERM;
    ASSERT_TRUE(WriteFileAtomically(target(), "new", files).ok);
    EXPECT_EQ(ReadWholeFile(target()), "new");
    EXPECT_EQ(files.chmods.made, 1);
}

TEST_F(AtomicFile, ShortWritesThatGoOnAreNotFailures)
{
    // A write may store fewer bytes than asked without any error; the rest follows.
    class HalfWrites final : public FileService {
    public:
        int createNew(const QByteArray& p, mode_t m) override { return system.createNew(p, m); }
        ssize_t write(int fd, const char* d, size_t n) override { return system.write(fd, d, n > 1 ? n / 2 : n); }
        int fchmod(int fd, mode_t m) override { return system.fchmod(fd, m); }
        int fsync(int fd) override { return system.fsync(fd); }
        int close(int fd) override { return system.close(fd); }
        int rename(const QByteArray& a, const QByteArray& b) override { return system.rename(a, b); }
        SystemFileService system;
    } files;
    const QByteArray contents = bigContents();
    ASSERT_TRUE(WriteFileAtomically(target(), contents, files).ok);
    EXPECT_EQ(ReadWholeFile(target()), contents);
}

TEST_F(AtomicFile, FailedFolderFlushIsReported)
{
    FailingFileService files;
    files.fsyncs.failAt = 2; // the first is the file's, the second the folder's
    files.error = EIO;
    const FileWriteResult written = WriteFileAtomically(target(), "x", files);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.targetReplaced);
    EXPECT_TRUE(written.error.contains("folder")) << written.error.toStdString();
    EXPECT_EQ(ReadWholeFile(target()), "x");
}

TEST_F(AtomicFile, LinkToRegularFileStaysALinkAndItsTargetIsReplaced)
{
    QDir(dir.path()).mkdir("real");
    const QString real = dir.filePath("real/settings.ini");
    WriteWholeFile(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link("real/settings.ini", dir.filePath("relative.ini")));
    ASSERT_TRUE(QFile::link(dir.filePath("relative.ini"), dir.filePath("chain.ini")));

    ASSERT_TRUE(WriteFileAtomically(dir.filePath("chain.ini"), "new").ok);
    EXPECT_TRUE(isLink(dir.filePath("chain.ini")));
    EXPECT_TRUE(isLink(dir.filePath("relative.ini")));
    EXPECT_EQ(ReadWholeFile(real), "new");
    EXPECT_EQ(modeOf(real), mode_t(0640));
    EXPECT_EQ(FolderEntries(dir.filePath("real")), QStringList{"settings.ini"});
}

TEST_F(AtomicFile, DanglingLinkCreatesItsTarget)
{
    ASSERT_TRUE(QFile::link("made.ini", dir.filePath("link.ini")));
    ASSERT_TRUE(WriteFileAtomically(dir.filePath("link.ini"), "new").ok);
    EXPECT_TRUE(isLink(dir.filePath("link.ini")));
    EXPECT_EQ(ReadWholeFile(dir.filePath("made.ini")), "new");
}

TEST_F(AtomicFile, SpecialFilesAreRefusedAtOnceAndLeftAlone)
{
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("to-pipe")));
    const QString device = test::ScratchDevice(dir.path());
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(QFile::link(device, dir.filePath("to-device")));
    QDir(dir.path()).mkdir("folder");

    struct Case {
        QString path;
        QString kind;
    };
    const Case cases[] = {{fifo, "FIFO"},
                          {dir.filePath("to-pipe"), "FIFO"},
                          {dir.filePath("to-device"), "device"},
                          {dir.filePath("folder"), "folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileWriteResult written = WriteFileAtomically(c.path, "x");
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.error.contains(c.path)) << written.error.toStdString();
        EXPECT_TRUE(written.error.contains(c.kind)) << written.error.toStdString();
        EXPECT_EQ(NotRegularFileProblem(c.path), written.error);
        QByteArray read = "unset";
        EXPECT_EQ(ReadRegularFile(c.path, read), written.error);
        EXPECT_TRUE(read.isEmpty());
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(test::IsCharacterDevice(device));
    EXPECT_TRUE(isLink(dir.filePath("to-device")));
    EXPECT_TRUE(NotRegularFileProblem(target()).isEmpty()); // missing
    QByteArray read;
    EXPECT_TRUE(ReadRegularFile(target(), read).contains(strerror(ENOENT)));
    WriteWholeFile(target(), "x");
    EXPECT_TRUE(NotRegularFileProblem(target()).isEmpty());
    EXPECT_TRUE(ReadRegularFile(dir.filePath("to-target"), read).contains(strerror(ENOENT)));
    ASSERT_TRUE(QFile::link(target(), dir.filePath("to-target")));
    EXPECT_EQ(ReadRegularFile(dir.filePath("to-target"), read), QString());
    EXPECT_EQ(read, "x");
    EXPECT_TRUE(ReadRegularFile(target(), read, 0).contains("too large"));
}

TEST_F(AtomicFile, LongestLegalNamesCanBeWritten)
{
    const QString ascii = dir.filePath(QString(251, QLatin1Char('n')) + ".xls");
    ASSERT_EQ(QFile::encodeName(ascii.mid(dir.path().size() + 1)).size(), 255);
    const FileWriteResult written = WriteFileAtomically(ascii, "a");
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(ReadWholeFile(ascii), "a");

    // Two-byte characters: the shortened temporary name must not cut one in half.
    const QString wide = dir.filePath(QString(125, QChar(0x00E9)) + "x.xls");
    ASSERT_EQ(QFile::encodeName(wide.mid(dir.path().size() + 1)).size(), 255);
    ASSERT_TRUE(WriteFileAtomically(wide, "b").ok);
    EXPECT_EQ(ReadWholeFile(wide), "b");
    EXPECT_EQ(FolderEntries(dir.path()).size(), 2);
}

TEST_F(AtomicFile, LeftoverPartsOfEndedRunsAreRemovedOthersKept)
{
    const QString dead = dir.filePath(QStringLiteral(".list.json.quorvel-%1-abcdef.part").arg(EndedProcessId()));
    const QString alive = dir.filePath(QStringLiteral(".list.json.quorvel-%1-abcdef.part").arg(::getppid()));
    const QString otherTarget = dir.filePath(QStringLiteral(".other.json.quorvel-%1-abcdef.part").arg(EndedProcessId()));
    const QString notOurs = dir.filePath(".list.json.part");
    for (const QString& path : {dead, alive, otherTarget, notOurs})
        WriteWholeFile(path, "partial");
    ASSERT_TRUE(WriteFileAtomically(target(), "whole").ok);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(alive));
    EXPECT_TRUE(QFile::exists(otherTarget));
    EXPECT_TRUE(QFile::exists(notOurs));
}

TEST_F(AtomicFile, FolderWithoutRoomForNewFilesRewritesTheTargetInPlace)
{
    WriteWholeFile(target(), "old content");
    const ino_t inode = inodeOf(target());
    FailingFileService files;
    files.creates.failAt = 1;
    files.error = EACCES;
    ASSERT_TRUE(WriteFileAtomically(target(), "new", files).ok);
    EXPECT_EQ(ReadWholeFile(target()), "new");
    EXPECT_EQ(inodeOf(target()), inode);

    FailingFileService failing;
    failing.creates.failAt = 1;
    failing.writes.failAt = 1;
    failing.error = EACCES;
    const FileWriteResult written = WriteFileAtomically(target(), "much longer new content", failing);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(ReadWholeFile(target()), "new");
}

TEST_F(AtomicFile, FullFileSystemLeavesOldFile)
{
    const SmallFileSystem small(dir.filePath("small"), 64);
    if (!small.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (that needs root)";
    const QString file = small.path() + "/Tarnwick.ini";
    WriteWholeFile(file, "old");
    WriteWholeFile(small.path() + "/filler", QByteArray(40 * 1024, 'f'));

    const FileWriteResult written = WriteFileAtomically(file, bigContents());
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.error.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << written.error.toStdString();
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(FolderEntries(small.path()), (QStringList{"Tarnwick.ini", "filler"}));
}
