#include "TypedConformance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::test {

namespace {

// Serial day numbers of the 1900 date system.
double Serial(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

const std::vector<TypedConformance>& TypedConformanceTable()
{
    static const std::vector<TypedConformance> table{
        {"30", "number", 30, "", "General"},
        {"-12.5", "number", -12.5, "", "General"},
        {"(7)", "number", -7, "", "General"},
        {"$89", "number", 89, "", "$#,##0_);($#,##0)"},
        {"$1,250.50", "number", 1250.5, "", "$#,##0.00_);($#,##0.00)"},
        {"10%", "number", 0.1, "", "0%"},
        {"12.5%", "number", 0.125, "", "0.00%"},
        {"1,250", "number", 1250, "", "#,##0"},
        {"1.5E3", "number", 1500, "", "0.00E+00"},
        {"TRUE", "boolean", 1, "", "General", false, "LibreOffice gives a boolean its own TRUE/FALSE number format"},
        {"false", "boolean", 0, "", "General", false, "LibreOffice gives a boolean its own TRUE/FALSE number format"},
        {"12/25/2026", "number", 46381, "", "m/d/yyyy"},
        {"2026-12-25", "number", 46381, "", "yyyy-mm-dd"},
        {"10:30", "number", 0.4375, "", "h:mm"},
        {"9:05 PM", "number", (21 * 60 + 5) / 1440.0, "", "h:mm AM/PM"},
        {"25:00", "number", 25 / 24.0, "", "[h]:mm:ss"},
        {"Dec 25", "number", 25, "", "d-mmm", true},
        {"12/25", "number", 25, "", "d-mmm", true},
        {"0 1/2", "number", 0.5, "", "# ?/?"},
        {"1 3/4", "number", 1.75, "", "# ?/?"},
        {"#N/A", "error", 0x2A, "", "General"},
        {"#DIV/0!", "error", 0x07, "", "General", false, "LibreOffice keeps a typed error as a formula, whose #DIV/0! its export stores differently"},
        {"\u0663\u0664", "text", 0, "\u0663\u0664", "General"},
        {"\uFF18\uFF19", "text", 0, "\uFF18\uFF19", "General"},
        {"1234567890123456789", "number", 1234567890123460000.0, "", "General"},
        {"1E+308", "text", 0, "1E+308", "General", false, "LibreOffice formats a text that looks like a number as text (@)"},
        {"'123", "text", 0, "123", "General", false, "LibreOffice formats a text that looks like a number as text (@)"},
        {"Mom", "text", 0, "Mom", "General"},
        {"555-1234", "text", 0, "555-1234", "General"},
        {"12 apples", "text", 0, "12 apples", "General"},
        {"=1+2", "number", 3, "", "General"},
        {"=ROUND(2.5,0)", "number", 3, "", "General"},
        {"=IF(TRUE,1,2)", "number", 1, "", "General"},
        {"=MAX(1,2)", "number", 2, "", "General"},
        {"=\"a, \"&\"b\"", "text", 0, "a, b", "General"},
        {"=NOSUCHFUNCTION(1)", "error", 0x1D, "", "General"},
        {"=(", "text", 0, "=(", "General", false, "LibreOffice formats a text that starts with = as text (@)"},
        {"=A1", "error", 0x1D, "", "General"},
    };
    return table;
}

void TypeConformanceTable(SpreadsheetApp& app)
{
    const auto& table = TypedConformanceTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        app.selectRange(QStringLiteral("Z%1").arg(i + 1));
        app.setActiveCellFormulaR1C1(QString::fromUtf8(table[i].typed));
    }
}

void ExpectConformance(const QJsonObject& cells, const QDate& today, bool office)
{
    const auto& table = TypedConformanceTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TypedConformance& row = table[i];
        if (office && row.officeDiffers)
            continue;
        SCOPED_TRACE(row.typed);
        const QJsonObject cell = cells[QStringLiteral("Z%1").arg(i + 1)].toObject();
        QString type = cell["type"].toString();
        QString format = cell["format"].toString();
        if (office) {
            // The reader calls dates "other"; LibreOffice escapes literal characters of its formats.
            if (type == QLatin1String("other"))
                type = QStringLiteral("number");
            format.remove(QLatin1Char('\\')).remove(QLatin1Char('"'));
        }
        EXPECT_EQ(type.toStdString(), row.type);
        if (QLatin1String(row.type) == QLatin1String("text")) {
            EXPECT_EQ(cell["value"].toString(), QString::fromUtf8(row.text));
        } else {
            const double expected = row.thisYear ? Serial(QDate(today.year(), 12, int(row.value))) : row.value;
            EXPECT_NEAR(cell["value"].toDouble(), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
        }
        EXPECT_EQ(format.toStdString(), row.format);
    }
}

} // namespace quorvel::test
