/*
 * Defines the table of typed texts and what a saved workbook must show for each. It also types the
 * texts into a sheet and checks the read-back cells against the table. Row i of the table goes in
 * row i+1 of a column, in typing and in checking alike, so both steps must see the same table
 * order. Checking depends on who typed the texts: the embedded engine must match every row. For
 * each LibreOffice column, a row with a reason must differ and a row without one must match.
 */
#include "TypedConformance.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvel::test {

namespace {

// Serial day numbers of the 1900 date system.
double Serial(const QDate& date)
{
    // Counts days from a fixed base, so consecutive days differ by exactly 1; rows marked thisYear
    // go through this.
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Reasons shared by several rows.
const char* const kBooleanFormat = "LibreOffice gives a boolean its own TRUE/FALSE number format";
// These reasons are shared by several rows. Whether a reason is set decides whether the row must
// differ; its text only appears in failure messages.
const char* const kNumberAsText = "LibreOffice formats a text that looks like a number as text (@)";
const char* const kUsDate = "LibreOffice's en-US date format has leading zeros and a two-digit year (mm/dd/yy)";
const char* const kUsTime = "LibreOffice's en-US time format shows seconds and AM/PM (hh:mm:ss AM/PM)";
const char* const kUsCurrency = "LibreOffice's en-US currency format has two decimals and a red minus for negatives";
const char* const kErrorLiteral = "LibreOffice's input takes an error literal as text; only a formula gives an error";

} // namespace

const std::vector<TypedConformance>& TypedConformanceTable()
{
    // typed, type, value, text, format, this year, why the LibreOffice backend differs, why
    // LibreOffice's own input detection differs
    static const std::vector<TypedConformance> table{
        {"30", "number", 30, "", "General"},
        {"-12.5", "number", -12.5, "", "General"},
        {"(7)", "number", -7, "", "General"},
        {"$89", "number", 89, "", "$#,##0_);($#,##0)", false, nullptr, kUsCurrency},
        {"$1,250.50", "number", 1250.5, "", "$#,##0.00_);($#,##0.00)", false, nullptr, kUsCurrency},
        {"10%", "number", 0.1, "", "0%", false, nullptr, "LibreOffice gives every percent two decimals (0.00%)"},
        {"12.5%", "number", 0.125, "", "0.00%"},
        {"1,250", "number", 1250, "", "#,##0", false, nullptr, "LibreOffice keeps General for a number typed with thousands separators"},
        {"1.5E3", "number", 1500, "", "0.00E+00"},
        {"TRUE", "boolean", 1, "", "General", false, kBooleanFormat, kBooleanFormat},
        {"false", "boolean", 0, "", "General", false, kBooleanFormat, kBooleanFormat},
        {"12/25/2026", "number", 46381, "", "m/d/yyyy", false, nullptr, kUsDate},
        {"2026-12-25", "number", 46381, "", "yyyy-mm-dd"},
        {"10:30", "number", 0.4375, "", "h:mm", false, nullptr, kUsTime},
        {"9:05 PM", "number", (21 * 60 + 5) / 1440.0, "", "h:mm AM/PM", false, nullptr, kUsTime},
        {"25:00", "number", 25 / 24.0, "", "[h]:mm:ss", false, nullptr, "LibreOffice shows elapsed hours with two digits ([hh]:mm:ss)"},
        {"Dec 25", "number", 25, "", "d-mmm", true, nullptr, kUsDate},
        {"12/25", "number", 25, "", "d-mmm", true, nullptr, kUsDate},
        {"0 1/2", "number", 0.5, "", "# ?/?"},
        {"1 3/4", "number", 1.75, "", "# ?/?"},
        {"#N/A", "error", 0x2A, "", "General", false, nullptr, kErrorLiteral},
        {"#DIV/0!", "error", 0x07, "", "General", false, nullptr, kErrorLiteral},
        {"\u0663\u0664", "text", 0, "\u0663\u0664", "General"},
        {"\uFF18\uFF19", "text", 0, "\uFF18\uFF19", "General"},
        {"1234567890123456789", "number", 1234567890123460000.0, "", "General"},
        {"1E+308", "text", 0, "1E+308", "General", false, kNumberAsText,
         "LibreOffice's input reads numbers up to 1.79E+308; the table keeps those over 9.99999999999999E+307 as text"},
        {"'123", "text", 0, "123", "General", false, kNumberAsText,
         "a CSV field keeps its apostrophe; only typing into a cell takes it as the mark of a text"},
        {"Mom", "text", 0, "Mom", "General"},
        {"555-1234", "text", 0, "555-1234", "General"},
        {"12 apples", "text", 0, "12 apples", "General"},
        {"=1+2", "number", 3, "", "General"},
        {"=ROUND(2.5,0)", "number", 3, "", "General"},
        {"=IF(TRUE,1,2)", "number", 1, "", "General"},
        {"=MAX(1,2)", "number", 2, "", "General"},
        {"=\"a, \"&\"b\"", "text", 0, "a, b", "General", false, nullptr,
         "LibreOffice computes \"a, b\", but its .xls export stores the text result of a formula nobody recalculated as 0"},
        {"=NOSUCHFUNCTION(1)", "error", 0x1D, "", "General"},
        {"=(", "text", 0, "=(", "General", false, "LibreOffice formats a text that starts with = as text (@)",
         "LibreOffice keeps a formula it cannot read as a formula with its error Err:511, which its export saves as #VALUE!"},
        {"=A1", "error", 0x1D, "", "General", false, nullptr,
         "LibreOffice's input reads formulas in A1 notation, where A1 is a cell; typed in R1C1 notation it is an unknown name"},
    };
    // The table is built once, on the first call, and later calls return the same vector.
    return table;
}

void TypeConformanceTable(SpreadsheetApp& app)
{
    const auto& table = TypedConformanceTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The first row goes to "Z1", the tenth to "Z10".
        app.selectRange(QStringLiteral("%1%2").arg(QLatin1Char(kTypedColumn)).arg(i + 1));
        // Texts go through the R1C1 setter, which is why the "=A1" row expects an error rather
        // than a cell reference.
        app.setActiveCellFormulaR1C1(QString::fromUtf8(table[i].typed));
    }
}

namespace {

const char* reasonToDiffer(const TypedConformance& row, ConformanceColumn who)
{
    switch (who) {
    case ConformanceColumn::EmbeddedEngine:
        // The embedded engine never has a reason, so it must match every row.
        return nullptr;
    case ConformanceColumn::LibreOfficeBackend:
        return row.officeDiffers;
    case ConformanceColumn::LibreOfficeInput:
        return row.officeInputDiffers;
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

// How the saved cell departs from the row; empty when it is what the table says.
QStringList differences(const TypedConformance& row, QJsonObject cell, const QDate& today, ConformanceColumn who)
{
    // The cell is taken by value and its type and format copied, so the normalising below changes
    // nothing the caller holds.
    QString type = cell["type"].toString();
    QString format = cell["format"].toString();
    if (who != ConformanceColumn::EmbeddedEngine) {
        // The reader calls dates "other"; LibreOffice escapes literal characters of its formats.
        if (type == QLatin1String("other"))
            type = QStringLiteral("number");
        // For the LibreOffice columns, backslashes and double quotes are stripped before
        // comparing, so a saved format of d\-mmm compares as d-mmm.
        format.remove(QLatin1Char('\\')).remove(QLatin1Char('"'));
    }
    QStringList found;
    if (type != QLatin1String(row.type))
        found << QStringLiteral("type %1, not %2").arg(type, QLatin1String(row.type));
    if (QLatin1String(row.type) == QLatin1String("text")) {
        // A saved number where text was expected reads as an empty string here, so it is reported
        // as a difference.
        if (cell["value"].toString() != QString::fromUtf8(row.text))
            found << QStringLiteral("text \"%1\", not \"%2\"").arg(cell["value"].toVariant().toString(), QString::fromUtf8(row.text));
    } else {
        // For a thisYear row, the value is the day of December: 25 gives the serial of the 25th of
        // December in today's year.
        const double expected = row.thisYear ? Serial(QDate(today.year(), 12, int(row.value))) : row.value;
        const QJsonValue value = cell["value"];
        // The tolerance is relative, 1e-9 of the expected value, with a floor of 1e-9 for values
        // near zero. Expected 1250.5 allows about 1.25e-6. A missing or non-numeric value always
        // fails.
        if (!value.isDouble() || std::fabs(value.toDouble() - expected) > 1e-9 * std::max(1.0, std::fabs(expected)))
            found << QStringLiteral("value %1, not %2").arg(value.toVariant().toString()).arg(expected, 0, 'g', 17);
    }
    if (format != QLatin1String(row.format))
        found << QStringLiteral("format %1, not %2").arg(format, QLatin1String(row.format));
    return found;
}

} // namespace

void ExpectConformance(const QJsonObject& cells, char column, const QDate& today, ConformanceColumn who)
{
    const auto& table = TypedConformanceTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TypedConformance& row = table[i];
        const QString address = QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(i + 1);
        // A cell missing from the JSON reads as an empty object, so its type, value and format all
        // differ.
        const QStringList found = differences(row, cells[address].toObject(), today, who);
        if (const char* reason = reasonToDiffer(row, who))
            EXPECT_FALSE(found.isEmpty()) << row.typed << " now gives what the table says; drop the reason \"" << reason << "\"";
        else
            EXPECT_TRUE(found.isEmpty()) << row.typed << " in " << address.toStdString() << ": "
                                         << found.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace quorvel::test
