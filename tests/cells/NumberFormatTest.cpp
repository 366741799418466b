#include "cells/numfmt/BuiltinFormats.h"
#include "cells/numfmt/NumberFormat.h"

#include "PythonOracle.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

using quorvel::workbook::BuiltinFormatCode;
using quorvel::workbook::CellValue;
using quorvel::workbook::FormatCellValue;
using quorvel::workbook::FormatNumber;
using quorvel::workbook::IsDateFormat;

namespace {

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

struct FormatCase {
    double value;
    const char* code;
};

// Displays on which LibreOffice and Excel agree.
const std::vector<FormatCase> kSharedDisplays = {
    {1234.5, "0"}, {1234.5, "0.00"}, {1234.5, "#,##0"}, {1234.567, "#,##0.00"}, {-1234.567, "#,##0.00"},
    {0.125, "0.00"}, {1.005, "0.00"}, {2.5, "0"}, {-2.5, "0"}, {1234567.891, "#,##0.00"},
    {89, "$#,##0_);($#,##0)"}, {-89, "$#,##0_);($#,##0)"}, {1250.5, "$#,##0.00_);($#,##0.00)"},
    {-1250.5, "$#,##0.00_);[Red]($#,##0.00)"}, {1250.5, "[$$-409]#,##0.00"}, {1250.5, "\"$\"#,##0.00"},
    {1250.5, "#,##0.00 [$€-407]"}, {0, "$#,##0.00_);($#,##0.00)"},
    {0.1, "0%"}, {0.125, "0.00%"}, {-0.5, "0%"}, {1.5, "0%"},
    {12345.678, "0.00E+00"}, {0.00012345, "0.00E+00"}, {12345, "##0.0E+0"}, {-12345.678, "0.00E+00"}, {9.999, "0.00E+00"},
    {5, "0;-0;\"zero\""}, {0, "0;-0;\"zero\""}, {-5, "0;-0;\"zero\""}, {-5, "0;(0)"}, {5, "\"Total: \"0"},
    {5, "0\\ \"pcs\""}, {1234.5, "#,##0,"}, {1234567, "#,##0,,\"M\""}, {150, "[>100]\"big\";\"small\""},
    {50, "[>100]\"big\";\"small\""}, {7, "00000"}, {7.5, "#.##"}, {0.5, "#.00"}, {123.456, "0.0"}, {12.5, "0.0?"},
    {3, "0.0?"}, {1234.5, "#,##0.00_);(#,##0.00)"}, {-1234.5, "#,##0_);[Red](#,##0)"}, {0.5, "# ?/?"},
    {1.25, "# ?/?"}, {3.14159, "# ?\?/??"}, {0.3, "?/8"}, {1234.5, "General"}, {-3, "General;[Red]-General"},
    {0.1, "General"}, {1e-7, "General"}, {12345678901, "General"}, {-0.75, "General"},
    {46381, "m/d/yyyy"}, {46381, "d-mmm-yy"}, {46381, "d-mmm"}, {46381, "mmm-yy"}, {46381.75, "h:mm AM/PM"},
    {46381.75, "h:mm:ss AM/PM"}, {0.5208, "h:mm:ss"}, {46381.5, "m/d/yyyy h:mm"}, {0.0625, "mm:ss"},
    {1.5, "[h]:mm:ss"}, {0.00123, "mm:ss.0"}, {46381, "dddd, mmmm d, yyyy"}, {46381, "yyyy-mm-dd"},
    {46381, "ddd dd/mm/yy"}, {61, "m/d/yyyy"}, {2958465, "m/d/yyyy"}, {0.99998, "h:mm:ss"}, {45000.25, "hh:mm"},
    {0.1, "h AM/PM"}, {36526, "mmmm"}, {36526, "mmmmm"}, {1234.5, "@"}, {-2.5, "\"Note \"@"},
};

QString quoteCsvField(const QString& line, qsizetype& pos)
{
    QString field;
    if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
        ++pos;
        while (pos < line.size()) {
            if (line.at(pos) == QLatin1Char('"')) {
                if (pos + 1 < line.size() && line.at(pos + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            field += line.at(pos++);
        }
    } else {
        while (pos < line.size() && line.at(pos) != QLatin1Char(','))
            field += line.at(pos++);
    }
    return field;
}

// Writes the values with their formats into a workbook (xlwt) and has LibreOffice save the
// cells as shown into a CSV file; returns its first column.
QStringList libreOfficeDisplays(const std::vector<FormatCase>& cases, QString& failure)
{
    QTemporaryDir folder;
    QJsonArray list;
    for (const FormatCase& c : cases)
        list.append(QJsonArray{c.value, QString::fromUtf8(c.code)});
    const QString book = folder.filePath(QStringLiteral("formats.xls"));
    const PythonRun written = RunPython(QStringLiteral("import sys, json, xlwt\n"
                                                       "wb = xlwt.Workbook(); ws = wb.add_sheet('s')\n"
                                                       "for i, (v, f) in enumerate(json.loads(sys.argv[1])):\n"
                                                       "    ws.write(i, 0, v, xlwt.easyxf(num_format_str=f))\n"
                                                       "wb.save(sys.argv[2])\n"),
                                        {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)), book});
    if (!written.ok) {
        failure = written.failure;
        return {};
    }
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  // UTF-8, cells saved as shown, US English.
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true"),
                  QStringLiteral("--outdir"), folder.path(), book});
    if (!office.waitForFinished(120000)) {
        failure = QStringLiteral("soffice did not finish");
        office.kill();
        office.waitForFinished();
        return {};
    }
    QFile csv(folder.filePath(QStringLiteral("formats.csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("soffice wrote no CSV: ") + QString::fromUtf8(office.readAllStandardError());
        return {};
    }
    QStringList displays;
    for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        qsizetype pos = 0;
        displays << quoteCsvField(QString(line).remove(QLatin1Char('\r')), pos);
    }
    return displays;
}

TEST(NumberFormat, ShowsNumbersAsLibreOfficeShowsThem)
{
    QString failure;
    const QStringList displays = libreOfficeDisplays(kSharedDisplays, failure);
    ASSERT_EQ(displays.size(), qsizetype(kSharedDisplays.size())) << failure.toStdString();
    for (std::size_t i = 0; i < kSharedDisplays.size(); ++i) {
        const FormatCase& c = kSharedDisplays[i];
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code), kUnitedStates).text, displays[qsizetype(i)])
            << c.value << " in " << c.code;
    }
}

TEST(NumberFormat, BuiltinFormatsShowAsLibreOfficeShowsTheirCodes)
{
    std::vector<FormatCase> cases;
    std::vector<QByteArray> codes; // keeps the texts alive
    for (int index = 0; index < 50; ++index) {
        // 41-44 (accounting) are read by LibreOffice from the index alone and shown its own way.
        if (BuiltinFormatCode(index).isEmpty() || (index >= 41 && index <= 44) || index == 49)
            continue;
        codes.push_back(BuiltinFormatCode(index).toUtf8());
    }
    for (const QByteArray& code : codes) {
        cases.push_back({46381.5625, code.constData()});
        cases.push_back({-1.25, code.constData()});
    }
    QString failure;
    const QStringList displays = libreOfficeDisplays(cases, failure);
    ASSERT_EQ(displays.size(), qsizetype(cases.size())) << failure.toStdString();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FormatCase& c = cases[i];
        const bool negativeDate = c.value < 0 && IsDateFormat(QString::fromUtf8(c.code));
        if (negativeDate)
            continue; // Excel shows no negative dates; LibreOffice counts back from 1899
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code), kUnitedStates).text, displays[qsizetype(i)])
            << c.value << " in " << c.code;
    }
}

struct ExpectedCase {
    double value;
    const char* code;
    const char* shown;
};

void PrintTo(const ExpectedCase& c, std::ostream* os) { *os << c.value << " in " << c.code; }

class ExcelDisplay : public ::testing::TestWithParam<ExpectedCase> {};

TEST_P(ExcelDisplay, MatchesTheSpreadsheetApplication)
{
    const ExpectedCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code), kUnitedStates).text, QString::fromUtf8(c.shown));
}

// Where LibreOffice differs from Excel, the program follows Excel, whose files these are.
INSTANTIATE_TEST_SUITE_P(Cases, ExcelDisplay, ::testing::Values(
    // The 1900 date system counts a 29 February 1900; LibreOffice's dates before March 1900 are one day off.
    ExpectedCase{1, "m/d/yyyy", "1/1/1900"},
    ExpectedCase{59, "m/d/yyyy", "2/28/1900"},
    ExpectedCase{60, "m/d/yyyy", "2/29/1900"},
    ExpectedCase{0, "m/d/yyyy", "1/0/1900"},
    ExpectedCase{1, "dddd", "Sunday"},
    ExpectedCase{-1, "m/d/yyyy", "###############"},
    ExpectedCase{2958466, "m/d/yyyy", "###############"},
    // General shows what fits a cell of standard width: up to 11 characters.
    ExpectedCase{123456789012, "General", "1.23457E+11"},
    ExpectedCase{100000000000, "General", "1E+11"},
    ExpectedCase{1234567.891234, "General", "1234567.891"},
    ExpectedCase{0.123456789012, "General", "0.123456789"},
    ExpectedCase{1.0 / 3, "General", "0.333333333"},
    ExpectedCase{0.000012345678, "General", "1.23457E-05"},
    ExpectedCase{1e-20, "General", "1E-20"},
    ExpectedCase{0, "General", "0"},
    ExpectedCase{-42, "", "-42"},
    ExpectedCase{-0.4, "0", "-0"},
    // Accounting formats: the fill and the spacing characters show as spaces.
    ExpectedCase{1234.5, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", " $ 1,234.50 "},
    ExpectedCase{-1234.5, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", " $ (1,234.50)"},
    ExpectedCase{0, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", "  -   "},
    ExpectedCase{-5, "0;;0", ""},
    ExpectedCase{0.5, "h:mm", "12:00"},
    // Times round to the smallest unit shown; LibreOffice cuts whole seconds off instead.
    ExpectedCase{0.52084, "h:mm:ss", "12:30:01"},
    ExpectedCase{0.999999, "h:mm:ss", "0:00:00"},
    ExpectedCase{0.5208333333, "h:mm", "12:30"},
    ExpectedCase{0.5, "[Blue]0.0;[Red]-0.0", "0.5"}));

TEST(NumberFormat, TakesTheColourOfTheSectionUsed)
{
    const QString code = QStringLiteral("#,##0_);[Red](#,##0)");
    EXPECT_FALSE(FormatNumber(5, code, kUnitedStates).color.has_value());
    EXPECT_EQ(FormatNumber(-5, code, kUnitedStates).color, std::optional<std::uint32_t>(0xFF0000));
    EXPECT_EQ(FormatNumber(5, QStringLiteral("[Color10]0"), kUnitedStates).color, std::optional<std::uint32_t>(0x008000));
    EXPECT_EQ(FormatNumber(5, QStringLiteral("[BLUE]0"), kUnitedStates).color, std::optional<std::uint32_t>(0x0000FF));
}

TEST(NumberFormat, UsesTheLocalesSeparatorsAndNames)
{
    EXPECT_EQ(FormatNumber(1234.5, QStringLiteral("#,##0.00"), kGermany).text, QStringLiteral("1.234,50"));
    EXPECT_EQ(FormatNumber(0.125, QStringLiteral("0.0%"), kGermany).text, QStringLiteral("12,5%"));
    EXPECT_EQ(FormatNumber(1234.5, QStringLiteral("#,##0.00 [$€-407]"), kGermany).text, QStringLiteral("1.234,50 €"));
    EXPECT_EQ(FormatNumber(46381, QStringLiteral("d. mmmm yyyy"), kGermany).text, QStringLiteral("25. Dezember 2026"));
    EXPECT_EQ(FormatNumber(2.5, QStringLiteral("General"), kGermany).text, QStringLiteral("2,5"));
}

TEST(NumberFormat, ShowsEveryKindOfCellValue)
{
    const QString code = QStringLiteral("0.00;-0.00;0.00;\"Note: \"@");
    EXPECT_EQ(FormatCellValue(CellValue::Number(2), code, kUnitedStates).text, QStringLiteral("2.00"));
    EXPECT_EQ(FormatCellValue(CellValue::Text(QStringLiteral("hi")), code, kUnitedStates).text, QStringLiteral("Note: hi"));
    EXPECT_EQ(FormatCellValue(CellValue::Text(QStringLiteral("hi")), QStringLiteral("0.00"), kUnitedStates).text,
              QStringLiteral("hi"));
    EXPECT_EQ(FormatCellValue(CellValue::Text(QStringLiteral("hi")), QStringLiteral("@"), kUnitedStates).text,
              QStringLiteral("hi"));
    EXPECT_EQ(FormatCellValue(CellValue::Boolean(true), code, kUnitedStates).text, QStringLiteral("TRUE"));
    EXPECT_EQ(FormatCellValue(CellValue::Error(0x07), code, kUnitedStates).text, QStringLiteral("#DIV/0!"));
    EXPECT_EQ(FormatCellValue(CellValue{}, code, kUnitedStates).text, QString());
}

TEST(NumberFormat, TellsDateFormatsFromNumberFormats)
{
    for (int index : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47})
        EXPECT_TRUE(IsDateFormat(BuiltinFormatCode(index))) << index;
    for (int index : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 37, 44, 48, 49})
        EXPECT_FALSE(IsDateFormat(BuiltinFormatCode(index))) << index;
    EXPECT_FALSE(IsDateFormat(QStringLiteral("\"d\"0")));
    EXPECT_TRUE(IsDateFormat(QStringLiteral("[$-F800]dddd, mmmm dd, yyyy")));
}

TEST(NumberFormat, SurvivesMalformedCodes)
{
    for (const char* code : {"[", "\"open", "\\", "_", "*", "0;0;0;0;0;0", ";;;", "[>]0", "E+", "0/", "#,##0.00E+",
                             "[h", "yyyy[Red", "0.0.0", "?/?/?", "[$-409", "[<0]\"neg\";[<-1]\"x\"", "?/0", "# ?/??????????", "0.000000000000000000000000000000E+0000",
                             "000000000000000000000000000.0E+0", "#,##0.00E+00;[Red]0.0E-0", "0%%%%%%%%E+0", "0%%%%%%%%"}) {
        for (double value : {-1234.5, 0.0, 1e-300, 1e300}) {
            const auto shown = FormatNumber(value, QString::fromUtf8(code), kUnitedStates);
            EXPECT_LE(shown.text.size(), 400) << code;
        }
    }
}

TEST(BuiltinFormats, KnowTheDefinedIndicesOnly)
{
    EXPECT_EQ(BuiltinFormatCode(0), QStringLiteral("General"));
    EXPECT_EQ(BuiltinFormatCode(14), QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(BuiltinFormatCode(49), QStringLiteral("@"));
    for (int index : {-1, 23, 36, 50, 164})
        EXPECT_TRUE(BuiltinFormatCode(index).isEmpty()) << index;
}

} // namespace
