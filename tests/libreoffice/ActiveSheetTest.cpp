#include "OfficeFixture.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftList.h"

#include <QJsonArray>

namespace quorvel::test {
namespace {

using LibreOfficeActiveSheet = OfficeFixture;

TEST_F(LibreOfficeActiveSheet, TheListGoesToTheSheetActiveWhenTheTemplateWasSaved)
{
    const QString templatePath = makeTemplate(QStringLiteral("covered.xlt"), Cover::First);
    std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
    app->setScreenUpdating(false);
    SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
    ASSERT_EQ(app->sheetCount(), 2);
    EXPECT_EQ(app->activeSheet().name(), QStringLiteral("Gifts"));
    app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    lists.replaceEntries(GiftCategory::Family, {GiftEntry{QStringLiteral("Mom"), QStringLiteral("gardening"),
                                                          QStringLiteral("Shoes"), QStringLiteral("$89"), QString()}});
    QString printArea;
    GiftSheet(*app, printArea).FillGiftSheet(lists);
    app->sheet(1).select();
    EXPECT_EQ(app->activeSheet().name(), QStringLiteral("Cover"));
    app->setScreenUpdating(true);

    const QJsonObject book = saveQuitAndRead(*app, workbook, QStringLiteral("covered.xls"));
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject cover = sheets[0].toObject();
    EXPECT_EQ(cover[QStringLiteral("name")].toString(), QStringLiteral("Cover"));
    EXPECT_EQ(cover[QStringLiteral("cells")].toObject().keys(), QStringList{QStringLiteral("A1")}) << "the cover is untouched";
    const QJsonObject gifts = sheets[1].toObject();
    EXPECT_EQ(gifts[QStringLiteral("name")].toString(), QStringLiteral("Xmas"));
    const QJsonObject cells = gifts[QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("A3")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Mom"));
    EXPECT_EQ(cells[QStringLiteral("A25")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Merry Christmas"));
    EXPECT_TRUE(book[QStringLiteral("print_area")].toObject().contains(QStringLiteral("1")));
    EXPECT_FALSE(book[QStringLiteral("print_area")].toObject().contains(QStringLiteral("0")));
}

} // namespace
} // namespace quorvel::test
