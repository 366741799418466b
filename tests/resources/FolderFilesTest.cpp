// The files that go with the program: placed beside the built program, the icon compiled in,
// the desktop entry, and the bundled web page without dead links.
#include "resources/QuorvelResources.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvel::test;

namespace {

QStringList folderFiles()
{
    QStringList files{"xmas.xlt", "HAND-M.CUR", "x/o.cjs", "quorvel.png"};
    const QDir resources(SourceDir() + "/resources");
    for (const QString& folder : {QStringLiteral("Splash"), QStringLiteral("site")})
        for (const QString& name : QDir(resources.filePath(folder)).entryList(QDir::Files))
            files << folder + "/" + name;
    return files;
}

TEST(FolderFiles, LieBesideTheBuiltProgramAsInTheSources)
{
    for (const QString& file : folderFiles()) {
        const QByteArray source = quorvel::test::ReadWholeFile(SourceDir() + "/resources/" + file);
        ASSERT_FALSE(source.isEmpty()) << file.toStdString();
        EXPECT_EQ(quorvel::test::ReadWholeFile(BuildDir() + "/" + file), source) << file.toStdString() << " beside the program";
    }
}

TEST(FolderFiles, IconIsCompiledIntoTheProgram)
{
    initQuorvelResources();
    EXPECT_EQ(QImage(QString::fromLatin1(quorvel::kIconResource)).size(), QSize(256, 256));
    EXPECT_EQ(QImage(QString::fromLatin1(quorvel::kSmallIconResource)).size(), QSize(48, 48));
}

TEST(FolderFiles, DesktopEntryStartsTheProgramWithItsIcon)
{
    const QString text = QString::fromUtf8(quorvel::test::ReadWholeFile(SourceDir() + "/resources/quorvel.desktop"));
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.value(0), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Quorvel", "Exec=quorvel", "Icon=quorvel"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    const auto categories = std::find_if(lines.begin(), lines.end(),
                                         [](const QString& l) { return l.startsWith("Categories="); });
    ASSERT_NE(categories, lines.end());
    EXPECT_TRUE(categories->endsWith(';'));
    EXPECT_TRUE(categories->mid(11).split(';').contains("Office"));
}

TEST(FolderFiles, WebPageHasNoDeadLinks)
{
    for (const QString& site : {SourceDir() + "/resources/site", BuildDir() + "/site"}) {
        const QString page = QString::fromUtf8(quorvel::test::ReadWholeFile(site + "/index.html"));
        ASSERT_TRUE(page.contains("<title>")) << site.toStdString();
        const QRegularExpression link(QStringLiteral(R"re((?:src|href)="([^"]*)")re"));
        for (auto match = link.globalMatch(page); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_FALSE(target.contains("://")) << target.toStdString() << ": the page must work offline";
            if (target.startsWith('#') || target.startsWith("mailto:"))
                continue;
            EXPECT_TRUE(QFileInfo::exists(QDir(site).filePath(target))) << target.toStdString() << " from " << site.toStdString();
        }
    }
}

} // namespace
