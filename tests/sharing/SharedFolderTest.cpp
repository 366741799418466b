#include "giftlist/sharing/DeviceIdentity.h"
#include "giftlist/sharing/SharedFields.h"
#include "giftlist/sharing/SharedFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::sharing {
namespace {

DeviceLog logOf(const QString& name, const QString& present)
{
    const QString device = NewSharedId();
    return {device, name,
            {{{1'765'000'000'000, 0}, device, 1, QStringLiteral("5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01"), Field::Present,
              present, {}}}};
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SharedFolder, ReadsEveryDeviceAndConflictCopyAndSkipsBadFilesByName)
{
    QTemporaryDir dir;
    const SharedFolder folder(dir.path());
    const DeviceLog anna = logOf(QStringLiteral("Anna"), QStringLiteral("Gloves"));
    const DeviceLog ben = logOf(QStringLiteral("Ben"), QStringLiteral("Book"));
    ASSERT_TRUE(folder.write(anna));
    ASSERT_TRUE(folder.write(ben));
    const QString annaFile = dir.filePath(SharedFolder::FileNameOf(anna.device));
    QFile::copy(annaFile, dir.filePath(QStringLiteral("quorvel-%1.sync-conflict-20261208-101500-ABCDEFG.json").arg(anna.device)));
    writeBytes(dir.filePath(QStringLiteral("quorvel-cut.json")), EncodeDeviceFile(ben).left(40));
    QFile::link(annaFile, dir.filePath(QStringLiteral("quorvel-link.json")));
    writeBytes(dir.filePath(QStringLiteral("notes.json")), "not ours");

    const FolderRead read = folder.readAll();
    ASSERT_EQ(read.logs.size(), 3u);
    ASSERT_EQ(read.skipped.size(), 2u);
    EXPECT_EQ(read.skipped[0].fileName, QStringLiteral("quorvel-cut.json"));
    EXPECT_TRUE(read.skipped[0].problem.contains(QStringLiteral("cut short")));
    EXPECT_EQ(read.skipped[1].fileName, QStringLiteral("quorvel-link.json"));
}

TEST(DeviceIdentity, SettingsCopiedToAnotherMachineTakeANewId)
{
    const QString here = MachineFingerprint(QStringLiteral("/home/anna/.config/Tarnwick.ini"));
    const DeviceIdentity first = EnsureDeviceIdentity({}, here);
    EXPECT_TRUE(IsSharedId(first.id));
    EXPECT_EQ(EnsureDeviceIdentity(first, here).id, first.id);
    const QString elsewhere = MachineFingerprint(QStringLiteral("/home/ben/.config/Tarnwick.ini"));
    EXPECT_NE(EnsureDeviceIdentity(first, elsewhere).id, first.id);
    EXPECT_NE(EnsureDeviceIdentity({QStringLiteral("not-an-id"), here}, here).id, QStringLiteral("not-an-id"));
}

} // namespace
} // namespace quorvel::sharing
