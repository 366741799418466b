/*
 * Tests how a workbook format is taken from a file path or a format name, which filters the save
 * dialog offers and in what order, and how a typed file name and the chosen filter combine into
 * the save target's path and format.
 */
#include "generate/WorkbookFormat.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(WorkbookFormat, ExtensionsAndNamesInAnyCase)
{
    EXPECT_EQ(FormatFromPath(QStringLiteral("/a/b/gifts.xls")), WorkbookFormat::Xls);
    EXPECT_EQ(FormatFromPath(QStringLiteral("gifts.XLSX")), WorkbookFormat::Xlsx);
    EXPECT_EQ(FormatFromPath(QStringLiteral("my.gifts.Pdf")), WorkbookFormat::Pdf);
    EXPECT_EQ(FormatFromPath(QStringLiteral("gifts")), std::nullopt);
    EXPECT_EQ(FormatFromPath(QStringLiteral("gifts.xlsm")), std::nullopt);
    EXPECT_EQ(FormatFromPath(QStringLiteral("/a/.pdf")), std::nullopt); // a hidden file's name, no extension
    EXPECT_EQ(FormatFromPath(QStringLiteral("/a.pdf/gifts")), std::nullopt);
    EXPECT_EQ(FormatFromName(QStringLiteral("PDF")), WorkbookFormat::Pdf);
    // A format name must be bare; a leading dot makes it unknown.
    EXPECT_EQ(FormatFromName(QStringLiteral(".pdf")), std::nullopt);
    EXPECT_EQ(FormatFromName(QString()), std::nullopt);
}

TEST(WorkbookFormat, TheLegacyWorkbookIsTheFirstFilter)
{
    EXPECT_EQ(SaveDialogFilters(), (QStringList{QStringLiteral("Excel Files (*.xls)"),
                                                QStringLiteral("Excel Workbook (*.xlsx)"), QStringLiteral("PDF (*.pdf)")}));
    // An unrecognised filter falls back to the legacy .xls format, the same one the first filter
    // names.
    EXPECT_EQ(FormatOfFilter(QStringLiteral("something else")), WorkbookFormat::Xls);
}

TEST(WorkbookFormat, TheTypedExtensionWinsOverTheFilter)
{
    struct Case {
        const char* typed;
        const char* filter;
        const char* path;
        WorkbookFormat format;
    };
    // A known typed extension, in any case, is kept whatever the filter; otherwise the filter's
    // extension is appended. An empty filter gives .xls. "gifts.2026" gains ".xls" because 2026 is
    // no known extension, and the dot in the folder "/x.y" is not taken as one.
    const Case cases[] = {
        {"gifts", "Excel Files (*.xls)", "gifts.xls", WorkbookFormat::Xls},
        {"gifts", "", "gifts.xls", WorkbookFormat::Xls},
        {"gifts", "PDF (*.pdf)", "gifts.pdf", WorkbookFormat::Pdf},
        {"/x/gifts", "Excel Workbook (*.xlsx)", "/x/gifts.xlsx", WorkbookFormat::Xlsx},
        {"gifts.pdf", "Excel Files (*.xls)", "gifts.pdf", WorkbookFormat::Pdf},
        {"gifts.XLS", "PDF (*.pdf)", "gifts.XLS", WorkbookFormat::Xls},
        {"gifts.2026", "Excel Files (*.xls)", "gifts.2026.xls", WorkbookFormat::Xls},
        {"/x.y/gifts", "PDF (*.pdf)", "/x.y/gifts.pdf", WorkbookFormat::Pdf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SaveTarget target = ResolveSaveTarget(QString::fromLatin1(c.typed), QString::fromLatin1(c.filter));
        EXPECT_EQ(target.path, QString::fromLatin1(c.path));
        EXPECT_EQ(target.format, c.format);
    }
}

} // namespace
} // namespace quorvel
