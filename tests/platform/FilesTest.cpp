#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvel;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : mName(name), mHad(qEnvironmentVariableIsSet(name)),
                                                          mOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

} // namespace

TEST(FileExists, AnswersWithoutEverFailing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.xls");
    touch(file);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.filePath("missing.xls")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.path() + "/"));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString("bad") + QChar(0) + "name"));
    EXPECT_FALSE(FileExists("/nonexistent-drive/x/y"));
}

TEST(DeleteFileQuietly, IgnoresEveryFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.xls");
    touch(file);
    DeleteFileQuietly(file);
    EXPECT_FALSE(QFile::exists(file));
    DeleteFileQuietly(file);
    DeleteFileQuietly(QString());
    DeleteFileQuietly(dir.path());
    EXPECT_TRUE(QDir(dir.path()).exists()) << "a folder is never removed";
}

TEST(TemporaryFolder, TempVariableWithoutRegardToCaseElseSystemNeverRoot)
{
    QTemporaryDir dir;
    {
        ScopedEnv upper("TEMP", QByteArray());
        ScopedEnv lower("temp", dir.path().toLocal8Bit());
        EXPECT_EQ(TemporaryFolder(), dir.path());
    }
    {
        ScopedEnv mixed("Temp", dir.path().toLocal8Bit());
        EXPECT_EQ(TemporaryFolder(), dir.path());
    }
    {
        ScopedEnv upper("TEMP", "");
        ScopedEnv lower("temp", QByteArray());
        ScopedEnv mixed("Temp", QByteArray());
        const QString folder = TemporaryFolder();
        EXPECT_FALSE(folder.isEmpty());
        EXPECT_FALSE(QDir(folder).isRoot());
        EXPECT_EQ(folder, QDir::cleanPath(QDir::tempPath()));
    }
    {
        ScopedEnv root("TEMP", "/");
        EXPECT_FALSE(QDir(TemporaryFolder()).isRoot());
    }
}

TEST(JoinPath, UsesOneSlash)
{
    EXPECT_EQ(JoinPath("/tmp", "vormel12345678.xls"), "/tmp/vormel12345678.xls");
    EXPECT_EQ(JoinPath("/tmp/", "temp.bmp"), "/tmp/temp.bmp");
}

TEST(ProgramFolder, OverriddenForToolsAndTests)
{
    ScopedEnv folder("QUORVEL_PROGRAM_FOLDER", "/opt/quorvel/");
    EXPECT_EQ(ProgramFolder(), "/opt/quorvel");
}

TEST(ReserveNewFile, MakesAPrivateEmptyFileOnlyWhereNothingIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vormel12345678.xls");
    const mode_t oldMask = ::umask(0);
    const bool made = ReserveNewFile(path);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(ReserveNewFile(path)) << "taken";
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling.xls")));
    EXPECT_FALSE(ReserveNewFile(dir.filePath("dangling.xls"))) << "a link is never followed";
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere")));
    EXPECT_FALSE(ReserveNewFile(dir.filePath("missing/x.xls")));
    EXPECT_FALSE(ReserveNewFile({}));
}
