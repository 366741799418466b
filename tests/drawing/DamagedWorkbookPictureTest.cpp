#include "tests/support/TestFolders.h"
#include "biff/BiffReader.h"
#include "biff/Model.h"
#include "drawing/UsedRangePicture.h"

#include "platform/ErrorReport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace quorvel::workbook;

namespace {

std::vector<std::uint8_t> ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// Draws every sheet the reader accepts; a used range too large to draw is refused with a
// message, anything else must draw.
int DrawAllSheets(std::span<const std::uint8_t> stream)
{
    std::unique_ptr<Workbook> book;
    try {
        book = ReadWorkbookStream(stream);
    } catch (const MalformedData&) {
        return 0;
    }
    int drawn = 0;
    for (const auto& sheet : book->sheets) {
        try {
            drawn += RenderUsedRange(*book, *sheet, QLocale(QLocale::English, QLocale::UnitedStates)).isNull() ? 0 : 1;
        } catch (const quorvel::UserFacingError& e) {
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    return drawn;
}

// The workbook streams of the reader's seed corpus (template, xlwt and gnumeric workbooks),
// with bytes changed at random: whatever the reader accepts, the picture draws or refuses
// with a message, and never crashes.
TEST(DamagedWorkbookPicture, ChangedBytesNeverCrashTheDrawing)
{
    const QDir corpus(quorvel::test::SourceDir() + QStringLiteral("/fuzz/corpus"));
    const QStringList seeds = corpus.entryList({QStringLiteral("*.biff")}, QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    std::mt19937 random(20261207);
    int drawn = 0;
    for (const QString& seed : seeds) {
        const std::vector<std::uint8_t> original = ReadBytes(corpus.filePath(seed));
        ASSERT_FALSE(original.empty()) << seed.toStdString();
        drawn += DrawAllSheets(original);
        for (int round = 0; round < 60; ++round) {
            std::vector<std::uint8_t> damaged = original;
            std::uniform_int_distribution<std::size_t> at(0, damaged.size() - 1);
            std::uniform_int_distribution<int> byte(0, 255);
            for (int change = 0; change < 4; ++change)
                damaged[at(random)] = std::uint8_t(byte(random));
            drawn += DrawAllSheets(damaged);
        }
    }
    EXPECT_GT(drawn, int(seeds.size()));
}

} // namespace
