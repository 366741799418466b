#include "generate/GiftSheet.h"
#include "tests/support/RecordingSpreadsheet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct SheetFixture : ::testing::Test {
    PrivateClipboard clipboard;
    test::RecordingSpreadsheet spreadsheet{clipboard};
    std::unique_ptr<SpreadsheetApp> app;
    QTemporaryDir folder;
    QString printArea;
    GiftList lists;

    void SetUp() override
    {
        app = spreadsheet.createInstance();
        const QString path = folder.filePath("t.xlt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        app->openWorkbook(path);
        spreadsheet.calls.clear();
    }
    // What the calls of one operation were given, in order.
    QStringList callsOf(const QString& operation) const
    {
        QStringList result;
        for (const QString& call : spreadsheet.calls)
            if (call.startsWith(operation + QLatin1Char(' ')))
                result.append(call.mid(operation.size() + 1));
        return result;
    }
    QStringList writtenAddresses() const { return callsOf("selectRange"); }
    // One landscape A4 page of the print area, margins of 0.7 and 0.5 inches (in points), no
    // header or footer room, no comments.
    const QMap<QString, QString> kGiftPage = {
        {"PrintArea", "A1:T25"},  {"LeftMargin", "50.4"},    {"RightMargin", "50.4"}, {"TopMargin", "36"},
        {"BottomMargin", "36"},   {"HeaderMargin", "0"},     {"FooterMargin", "0"},   {"PrintComments", "-4142"},
        {"Orientation", "2"},     {"PaperSize", "9"},        {"Zoom", "false"},       {"FitToPagesWide", "1"},
        {"FitToPagesTall", "1"}};
    // Each cost column with its total, widened where an amount would not show.
    const QStringList kWidenedCosts = {"$D$3:$D$25", "$I$3:$I$25", "$N$3:$N$25", "$S$3:$S$25"};
};

} // namespace

TEST_F(SheetFixture, EmptyListsStillSetPrintAreaAndPage)
{
    GiftSheet(*app, printArea).FillGiftSheet(lists);
    EXPECT_EQ(printArea, "A1:T25");
    EXPECT_EQ(spreadsheet.page, kGiftPage);
    EXPECT_EQ(callsOf("widen"), kWidenedCosts);
    EXPECT_TRUE(writtenAddresses().isEmpty());
}

TEST_F(SheetFixture, OneEntryWritesFiveMergedUnwrappedCellsInOrder)
{
    lists.append(GiftEntry{"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", ""});
    GiftSheet(*app, printArea).FillGiftSheet(lists);
    const QStringList expected = {"selectRange $A3:$A3", "formula Mom", "merge", "wrap false",
                                  "selectRange $B3:$B3", "formula gardening, homemade crafts", "merge", "wrap false",
                                  "selectRange $C3:$C3", "formula Ryka Walking Shoes", "merge", "wrap false",
                                  "selectRange $D3:$D3", "formula $89", "merge", "wrap false",
                                  "selectRange $E3:$E3", "formula ", "merge", "wrap false"};
    EXPECT_EQ(spreadsheet.calls.mid(0, expected.size()), expected);
    EXPECT_EQ(spreadsheet.page, kGiftPage);
    EXPECT_EQ(callsOf("widen"), kWidenedCosts);
}

TEST_F(SheetFixture, BlocksAreNumberedIndependentlyUpToRow24)
{
    for (int i = 0; i < 3; ++i)
        lists.append(GiftEntry{QString::number(i), "", "", "", ""});
    lists.SelectCategory(GiftCategory::Friends);
    lists.append(GiftEntry{"F", "", "", "", ""});
    lists.SelectCategory(GiftCategory::KnowablePeople);
    for (int i = 0; i < 22; ++i)
        lists.append(GiftEntry{QString::number(i), "", "", "", ""});
    GiftSheet(*app, printArea).FillGiftSheet(lists);
    const QStringList addresses = writtenAddresses();
    ASSERT_EQ(addresses.size(), (3 + 1 + 22) * 5);
    EXPECT_EQ(addresses.first(), "$A3:$A3");
    EXPECT_EQ(addresses[14], "$E5:$E5");
    EXPECT_EQ(addresses[15], "$K3:$K3");
    EXPECT_EQ(addresses[19], "$O3:$O3");
    EXPECT_EQ(addresses[20], "$P3:$P3");
    EXPECT_EQ(addresses[20 + 2 * 5 + 3], "$S5:$S5");
    EXPECT_EQ(addresses.last(), "$T24:$T24");
}

TEST_F(SheetFixture, FirstFailingCallEndsTheFillAndSkipsThePage)
{
    lists.append(GiftEntry{"Mom", "", "", "", ""});
    lists.append(GiftEntry{"Dad", "", "", "", ""});
    spreadsheet.failOnceOperation = "formula";
    spreadsheet.failOnceAt = 7;
    EXPECT_THROW(GiftSheet(*app, printArea).FillGiftSheet(lists), SpreadsheetError);
    EXPECT_TRUE(printArea.isEmpty());
    EXPECT_EQ(spreadsheet.calls.last(), "formula ");
    EXPECT_TRUE(spreadsheet.page.isEmpty());
}
