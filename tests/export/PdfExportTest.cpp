// The PDF of the filled sheet read by poppler's tools, and a print into a PDF printer beside it.

#include "ExportedFiles.h"

#include "preview/ResultsPrinter.h"
#include "tests/support/TestDoubles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

QString Info(const QString& pdf)
{
    return ToolOutput(QStringLiteral("pdfinfo"), {pdf});
}

QString Text(const QString& pdf)
{
    return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Width and height of the first page in points.
QSizeF PageSize(const QString& info)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    // With no "Page size" line the result is an empty QSizeF, so the size checks that follow fail
    // rather than reading garbage.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class PdfExportTest : public ExportedTemplateTest {};

TEST_P(PdfExportTest, OneLandscapeA4PageWithSearchableTextInEmbeddedFonts)
{
    const QString info = Info(workbook.pdf);
    // The newline after the count stops a count such as 10 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QSizeF page = PageSize(info);
    // 841.89 x 595.28 points is A4 turned to landscape; the 0.6 tolerance absorbs rounding in
    // pdfinfo's printed figures.
    EXPECT_NEAR(page.width(), 841.89, 0.6) << info.toStdString();
    EXPECT_NEAR(page.height(), 595.28, 0.6);

    const QString text = Text(workbook.pdf);
    // A cost typed without decimals is shown with two, so the typed "$89" must appear as "$89.00".
    for (const char* shown : {"Mom", "Walking Shoes", "Cousin Abigail", "Jigsaw", "Bob", "Teapot", "Eve", "$89.00"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    for (const QString& total : kSampleTotals)
        EXPECT_TRUE(text.contains(total)) << total.toStdString() << "\n" << text.toStdString();

    const QStringList fonts = ToolOutput(QStringLiteral("pdffonts"), {workbook.pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << "no fonts at all";
    // On each font line the first yes/no after the type and encoding is pdffonts' embedded column,
    // which must read yes for every font.
    for (const QString& font : fonts.mid(2)) // after the heading and its rule
        EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+")))) << font.toStdString();
}

TEST_P(PdfExportTest, PrintingIntoAPdfPrinterGivesThePageOfTheExport)
{
    FakePlatform fakes;
    // The fake printer writes into this path, named per template so the four instances don't
    // overwrite each other's output.
    fakes.printing.pdfPath = ExportFolder() + QStringLiteral("/printed-") + QString::fromStdString(GetParam()) + ".pdf";
    ResultsPrinter printer(fakes.platform());
    printer.PrintResults(workbook.xls);
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.texts().join(' ').toStdString();
    // The dialog opened on the sheet's own paper.
    EXPECT_EQ(fakes.printing.shown, 1);
    EXPECT_EQ(fakes.printing.layoutShown.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(fakes.printing.layoutShown.pageSize().id(), QPageSize::A4);

    const QString printedInfo = Info(fakes.printing.pdfPath);
    EXPECT_TRUE(printedInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << printedInfo.toStdString();
    const QSizeF printed = PageSize(printedInfo);
    const QSizeF exported = PageSize(Info(workbook.pdf));
    EXPECT_NEAR(printed.width(), exported.width(), 0.6);
    EXPECT_NEAR(printed.height(), exported.height(), 0.6);
    // Equal pdftotext layout output means the printed page carries the same text in the same
    // places as the exported one.
    EXPECT_EQ(Text(fakes.printing.pdfPath), Text(workbook.pdf));
}

// Each name is a key of ExportedWorkbooks, so every template's files get their own test instance.
INSTANTIATE_TEST_SUITE_P(Templates, PdfExportTest, ::testing::Values("xmas", "xlwt", "gnumeric", "libreoffice"));

TEST(PdfPrint, ADeclinedDialogPrintsNothingAndAnUnreadableWorkbookIsTold)
{
    FakePlatform fakes;
    ResultsPrinter printer(fakes.platform());
    ASSERT_TRUE(ExportedWorkbooks().contains(QStringLiteral("xmas")));
    printer.PrintResults(ExportedWorkbooks()["xmas"].xls);
    EXPECT_EQ(fakes.printing.shown, 1);
    // A declined dialog is no error: the dialog is shown once and no message follows.
    EXPECT_TRUE(fakes.messages.shown.empty());

    // A path that cannot be read must fail before any dialog, so the dialog count stays at one and
    // exactly one warning is shown.
    printer.PrintResults(ExportFolder() + QStringLiteral("/missing.xls"));
    EXPECT_EQ(fakes.printing.shown, 1); // no dialog for a workbook that cannot be read
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith(QStringLiteral("The sheet could not be printed: ")));
}

} // namespace
} // namespace quorvel::test
