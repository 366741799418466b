#include "FunctionConformance.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::test {

const std::vector<FunctionConformance>& FunctionConformanceTable()
{
    static const std::vector<FunctionConformance> table{
        // date and time
        {"=DATE(2026,12,25)", "number", 46381, ""},
        {"=DATE(2026,13,1)", "number", 46388, ""},
        {"=YEAR(46381)", "number", 2026, ""},
        {"=MONTH(46381)", "number", 12, ""},
        {"=DAY(46381)", "number", 25, ""},
        {"=YEAR(\"2026-12-25\")", "number", 2026, ""},
        {"=WEEKDAY(46381)", "number", 6, ""},
        {"=WEEKDAY(46381,2)", "number", 5, ""},
        {"=TIME(18,30,0)", "number", 18.5 / 24, ""},
        {"=HOUR(0.7708333333)", "number", 18, ""},
        {"=MINUTE(TIME(18,30,15))", "number", 30, ""},
        {"=SECOND(TIME(18,30,15))", "number", 15, ""},
        {"=DATEVALUE(\"12/25/2026\")", "number", 46381, ""},
        {"=DATEVALUE(\"2026-12-25\")", "number", 46381, ""},
        {"=TIMEVALUE(\"6:30 PM\")", "number", 18.5 / 24, ""},
        {"=DAYS360(DATE(2026,1,31),DATE(2026,12,25))", "number", 325, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"Y\")", "number", 26, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"M\")", "number", 321, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"D\")", "number", 9781, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"YM\")", "number", 9, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"MD\")", "number", 10, ""},
        {"=DATEDIF(DATE(2000,3,15),DATE(2026,12,25),\"YD\")", "number", 285, ""},
        {"=INT(NOW())=TODAY()", "boolean", 1, ""},
        {"=EDATE(DATE(2026,1,31),1)", "number", 46081, ""},
        {"=EDATE(46381,-1)", "number", 46351, ""},
        {"=EOMONTH(46381,0)", "number", 46387, ""},
        {"=EOMONTH(46381,-10)", "number", 46081, ""},
        {"=NETWORKDAYS(DATE(2026,12,1),DATE(2026,12,31))", "number", 23, ""},
        {"=NETWORKDAYS(DATE(2026,12,1),DATE(2026,12,31),46381)", "number", 22, ""},
        {"=NETWORKDAYS(DATE(2026,12,31),DATE(2026,12,1))", "number", -23, ""},
        {"=WEEKNUM(DATE(2026,1,4))", "number", 2, ""},
        {"=WEEKNUM(DATE(2026,1,4),2)", "number", 1, ""},
        {"=WEEKNUM(46381)", "number", 52, ""},
        {"=DATE(-1,1,1)", "error", 0x24, "", "LibreOffice gives #VALUE! for a year below 0; Excel gives #NUM!"},
        // text
        {"=TEXT(1234.5,\"#,##0.00\")", "text", 0, "1,234.50"},
        {"=TEXT(46381,\"yyyy-mm-dd\")", "text", 0, "2026-12-25"},
        {"=TEXT(0.25,\"0%\")", "text", 0, "25%"},
        {"=PROPER(\"merry christmas, mom\")", "text", 0, "Merry Christmas, Mom"},
        {"=UPPER(\"Mom\")&LOWER(\"DAD\")", "text", 0, "MOMdad"},
        {"=LEFT(\"Christmas\",5)&RIGHT(\"Christmas\",3)&MID(\"Christmas\",6,3)", "text", 0, "Chrismastma"},
        {"=LEN(\"Christmas\")", "number", 9, ""},
        {"=FIND(\"s\",\"Christmas\")", "number", 5, ""},
        {"=FIND(\"S\",\"Christmas\")", "error", 0x0F, ""},
        {"=SEARCH(\"M*S\",\"Christmas\")", "number", 7, ""},
        {"=SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", "text", 0, "a+b+c"},
        {"=SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)", "text", 0, "a-b+c"},
        {"=REPLACE(\"Christmas\",1,6,\"X\")", "text", 0, "Xmas"},
        {"=TRIM(\"  Merry   Christmas \")", "text", 0, "Merry Christmas"},
        {"=CLEAN(\"a\"&CHAR(9)&\"b\")", "text", 0, "ab"},
        {"=REPT(\"*\",5)", "text", 0, "*****"},
        {"=DOLLAR(1234.567)", "text", 0, "$1,234.57"},
        {"=DOLLAR(-1234.5,0)", "text", 0, "($1,235)", "LibreOffice writes a negative amount with a minus (-$1,235); Excel in brackets"},
        {"=FIXED(1234.567,1)", "text", 0, "1,234.6"},
        {"=FIXED(1234.567,1,TRUE)", "text", 0, "1234.6"},
        {"=FIXED(-1234.567)", "text", 0, "-1,234.57"},
        {"=CHAR(65)", "text", 0, "A"},
        {"=CODE(\"A\")", "number", 65, ""},
        {"=CONCATENATE(\"Merry \",\"Christmas\")", "text", 0, "Merry Christmas"},
        {"=EXACT(\"a\",\"A\")", "boolean", 0, ""},
        {"=VALUE(\"1,234.5\")", "number", 1234.5, ""},
        {"=T(R1C28)&T(R1C27)", "text", 0, "ten"},
        {"=N(R1C27)+N(R1C28)", "number", 10, ""},
        // money
        {"=PMT(0.05/12,12,1000)", "number", -85.60748178846747, ""},
        {"=PMT(0,10,1000)", "number", -100, ""},
        {"=FV(0.05/12,12,-100)", "number", 1227.8855491615914, ""},
        {"=PV(0.05/12,12,-100)", "number", 1168.1222004298158, ""},
        {"=RATE(12,-100,1000)", "number", 0.029228540769133376, ""},
        {"=NPER(0.05/12,-100,1000)", "number", 10.235572520782311, ""},
        // lookup
        {"=VLOOKUP(20,R1C27:R3C28,2,FALSE)", "text", 0, "twenty"},
        {"=VLOOKUP(25,R1C27:R3C28,2)", "text", 0, "twenty"},
        {"=VLOOKUP(5,R1C27:R3C28,2)", "error", 0x2A, ""},
        {"=VLOOKUP(20,R1C27:R3C28,3,FALSE)", "error", 0x17, "", "LibreOffice gives #VALUE! for a column beyond the table; Excel gives #REF!"},
        {"=HLOOKUP(10,R1C27:R2C28,2,FALSE)", "number", 20, ""},
        {"=MATCH(30,R1C27:R3C27,0)", "number", 3, ""},
        {"=MATCH(\"TW*\",R1C28:R3C28,0)", "number", 2, ""},
        {"=MATCH(25,R1C27:R3C27)", "number", 2, ""},
        {"=INDEX(R1C27:R3C28,2,2)", "text", 0, "twenty"},
        {"=INDEX(R1C27:R3C27,3)", "number", 30, ""},
        {"=SUM(INDEX(R1C27:R3C28,0,1))", "number", 60, ""},
        {"=CHOOSE(2,\"a\",\"b\",\"c\")", "text", 0, "b"},
        {"=VLOOKUP(2,{1,\"a\";2,\"b\"},2,FALSE)", "text", 0, "b"},
        {"=VLOOKUP(5,{1,\"a\";2,\"b\"},2,FALSE)", "error", 0x2A, ""},
        {"=HLOOKUP(2,{1,2;10,20},2,FALSE)", "number", 20, ""},
        {"=HLOOKUP(\"y\",{\"x\",\"y\";10,20},2,FALSE)", "number", 20, "",
         "LibreOffice gives #N/A for a text looked up in the first row of an array constant"},
        {"=MATCH(3,{1,3,5},0)", "number", 2, ""},
        {"=INDEX({1,2;3,4},2,1)", "number", 3, ""},
        {"=SUM({1,2;3,-4.5})", "number", 1.5, ""},
        {"=INDEX({TRUE,\"x\"},1,1)", "boolean", 1, "", "LibreOffice keeps TRUE in an array constant as the number 1"},
        // sums
        {"=SUM(R1C27:R3C27)", "number", 60, ""},
        {"=SUMIF(R1C27:R3C27,\">15\")", "number", 50, ""},
        {"=SUMIF(R1C28:R3C28,\"t*y\",R1C27:R3C27)", "number", 50, ""},
        {"=COUNTIF(R1C27:R4C27,\">=20\")", "number", 2, ""},
        {"=SUMPRODUCT(R1C27:R3C27,R1C27:R3C27)", "number", 1400, ""},
        {"=AVERAGE(R1C27:R4C27)", "number", 20, ""},
        {"=MIN(R1C27:R4C27)+MAX(R1C27:R4C27)", "number", 40, ""},
        {"=COUNT(R1C27:R4C28)", "number", 3, ""},
        {"=COUNTA(R1C27:R4C28)", "number", 7, ""},
        {"=COUNTBLANK(R1C27:R4C28)", "number", 1, ""},
        {"=ROUND(2.345,2)", "number", 2.35, ""},
        {"=ROUNDUP(2.341,2)", "number", 2.35, ""},
        {"=ROUNDDOWN(2.349,2)", "number", 2.34, ""},
        {"=INT(-2.5)", "number", -3, ""},
        {"=ABS(-3)", "number", 3, ""},
        {"=MOD(10,3)", "number", 1, ""},
        // logic and information
        {"=IF(R1C27>5,\"big\",\"small\")", "text", 0, "big"},
        {"=AND(TRUE,R1C27>5)", "boolean", 1, ""},
        {"=OR(FALSE,R1C27<5)", "boolean", 0, ""},
        {"=NOT(FALSE)", "boolean", 1, ""},
        {"=ISBLANK(R4C28)", "boolean", 1, ""},
        {"=ISNUMBER(R1C27)", "boolean", 1, ""},
        {"=ISTEXT(R1C28)", "boolean", 1, ""},
        {"=ISERROR(1/0)", "boolean", 1, ""},
        {"=ISERR(NA())", "boolean", 0, ""},
        {"=ISNA(NA())", "boolean", 1, ""},
        {"=NA()", "error", 0x2A, ""},
        {"=IFERROR(1/0,\"none\")", "text", 0, "none"},
        {"=IFERROR(R1C27*2,\"none\")", "number", 20, ""},
        {"=IFERROR(VLOOKUP(5,R1C27:R3C28,2,FALSE),\"-\")", "text", 0, "-"},
        // not computed here
        {"=BAHTTEXT(1)", "error", 0x1D, "", "LibreOffice computes BAHTTEXT; this engine gives #NAME?"},
    };
    return table;
}

void TypeFunctionTable(SpreadsheetApp& app)
{
    const char* const samples[][2] = {{"AA1", "10"}, {"AB1", "ten"}, {"AA2", "20"}, {"AB2", "twenty"},
                                      {"AA3", "30"}, {"AB3", "thirty"}, {"AA4", "Mom"}};
    for (const auto& [address, typed] : samples) {
        app.selectRange(QLatin1String(address));
        app.setActiveCellFormulaR1C1(QLatin1String(typed));
    }
    int row = 0;
    for (const FunctionConformance& c : FunctionConformanceTable()) {
        app.selectRange(QStringLiteral("%1%2").arg(QLatin1Char(kFunctionColumn)).arg(++row));
        app.setActiveCellFormulaR1C1(QString::fromUtf8(c.formula));
    }
}

void ExpectFunctionConformance(const QJsonObject& cells, bool office)
{
    int row = 0;
    for (const FunctionConformance& c : FunctionConformanceTable()) {
        const QJsonObject cell = cells[QStringLiteral("%1%2").arg(QLatin1Char(kFunctionColumn)).arg(++row)].toObject();
        const QString type = cell[QStringLiteral("type")].toString();
        // A number shown as a date or time is "other" to one of the readers.
        bool same = type == QLatin1String(c.type) || (type == QLatin1String("other") && QLatin1String(c.type) == QLatin1String("number"));
        if (same && type == QLatin1String("text"))
            same = cell[QStringLiteral("value")].toString() == QString::fromUtf8(c.text);
        else if (same)
            same = std::fabs(cell[QStringLiteral("value")].toDouble() - c.value) <= 1e-9 * std::max(1.0, std::fabs(c.value));
        const bool differs = office && c.officeDiffers;
        EXPECT_EQ(same, !differs) << c.formula << ": got " << type.toStdString() << " "
                                  << QJsonDocument(cell).toJson(QJsonDocument::Compact).toStdString()
                                  << (differs ? " (expected to differ: " + std::string(c.officeDiffers) + ")" : "");
    }
}

} // namespace quorvel::test
