/*
 * Holds one static table of worksheet functions and answers three look-ups into it: by name, by
 * BIFF index and by add-in name. Each look-up builds its own hash from the table on its first
 * call, in a function-local static that C++ initialises once, and afterwards only reads it. The
 * pointers handed out point into the static array, so they stay valid for the whole run and may be
 * kept in parsed formulas. Entries with an add-in name share kAddInFunctionIndex, so they are
 * reached by name or by add-in name but never by index.
 */
#include "FunctionTable.h"

#include "functions/Functions.h"

#include <QHash>
#include <QString>

#include <cstring>

namespace quorvel::workbook {

namespace {

using namespace functions;

// Every worksheet function of Excel 97-2003: name, BIFF index, argument counts, the token class
// of its result and of each argument (the last one repeats), its evaluator (nullptr: not computed
// here, the cell shows #NAME?) and whether it is volatile.
const FunctionInfo kFunctions[] = {
    {"COUNT", 0, 0, 30, 'V', "R", Count},
    {"IF", 1, 2, 3, 'V', "VRR", If},
    {"ISNA", 2, 1, 1, 'V', "V", IsNA},
    {"ISERROR", 3, 1, 1, 'V', "V", IsError},
    {"SUM", 4, 0, 30, 'V', "R", Sum},
    {"AVERAGE", 5, 1, 30, 'V', "R", Average},
    {"MIN", 6, 1, 30, 'V', "R", Min},
    {"MAX", 7, 1, 30, 'V', "R", Max},
    {"ROW", 8, 0, 1, 'V', "R", Row},
    {"COLUMN", 9, 0, 1, 'V', "R", Column},
    {"NA", 10, 0, 0, 'V', "", NA},
    {"NPV", 11, 2, 30, 'V', "VR", nullptr},
    {"STDEV", 12, 1, 30, 'V', "R", nullptr},
    {"DOLLAR", 13, 1, 2, 'V', "V", Dollar},
    {"FIXED", 14, 1, 3, 'V', "VVV", Fixed},
    {"SIN", 15, 1, 1, 'V', "V", nullptr},
    {"COS", 16, 1, 1, 'V', "V", nullptr},
    {"TAN", 17, 1, 1, 'V', "V", nullptr},
    {"ATAN", 18, 1, 1, 'V', "V", nullptr},
    {"PI", 19, 0, 0, 'V', "", Pi},
    {"SQRT", 20, 1, 1, 'V', "V", Sqrt},
    {"EXP", 21, 1, 1, 'V', "V", Exp},
    {"LN", 22, 1, 1, 'V', "V", Ln},
    {"LOG10", 23, 1, 1, 'V', "V", Log10},
    {"ABS", 24, 1, 1, 'V', "V", Abs},
    {"INT", 25, 1, 1, 'V', "V", Int},
    {"SIGN", 26, 1, 1, 'V', "V", Sign},
    {"ROUND", 27, 2, 2, 'V', "VV", Round},
    {"LOOKUP", 28, 2, 3, 'V', "VR", nullptr},
    {"INDEX", 29, 2, 4, 'R', "RVVV", Index, true},
    {"REPT", 30, 2, 2, 'V', "VV", Rept},
    {"MID", 31, 3, 3, 'V', "VVV", Mid},
    {"LEN", 32, 1, 1, 'V', "V", Len},
    {"VALUE", 33, 1, 1, 'V', "V", Value},
    {"TRUE", 34, 0, 0, 'V', "", True},
    {"FALSE", 35, 0, 0, 'V', "", False},
    {"AND", 36, 1, 30, 'V', "R", And},
    {"OR", 37, 1, 30, 'V', "R", Or},
    {"NOT", 38, 1, 1, 'V', "V", Not},
    {"MOD", 39, 2, 2, 'V', "VV", Mod},
    {"DCOUNT", 40, 3, 3, 'V', "RRR", nullptr},
    {"DSUM", 41, 3, 3, 'V', "RRR", nullptr},
    {"DAVERAGE", 42, 3, 3, 'V', "RRR", nullptr},
    {"DMIN", 43, 3, 3, 'V', "RRR", nullptr},
    {"DMAX", 44, 3, 3, 'V', "RRR", nullptr},
    {"DSTDEV", 45, 3, 3, 'V', "RRR", nullptr},
    {"VAR", 46, 1, 30, 'V', "R", nullptr},
    {"DVAR", 47, 3, 3, 'V', "RRR", nullptr},
    {"TEXT", 48, 2, 2, 'V', "VV", TextOf},
    {"LINEST", 49, 1, 4, 'A', "RRVV", nullptr},
    {"TREND", 50, 1, 4, 'A', "RRRV", nullptr},
    {"LOGEST", 51, 1, 4, 'A', "RRVV", nullptr},
    {"GROWTH", 52, 1, 4, 'A', "RRRV", nullptr},
    {"PV", 56, 3, 5, 'V', "VVVVV", Pv},
    {"FV", 57, 3, 5, 'V', "VVVVV", Fv},
    {"NPER", 58, 3, 5, 'V', "VVVVV", Nper},
    {"PMT", 59, 3, 5, 'V', "VVVVV", Pmt},
    {"RATE", 60, 3, 6, 'V', "VVVVVV", Rate},
    {"MIRR", 61, 3, 3, 'V', "RVV", nullptr},
    {"IRR", 62, 1, 2, 'V', "RV", nullptr},
    {"RAND", 63, 0, 0, 'V', "", Rand, true},
    {"MATCH", 64, 2, 3, 'V', "VRR", Match},
    {"DATE", 65, 3, 3, 'V', "VVV", Date},
    {"TIME", 66, 3, 3, 'V', "VVV", Time},
    {"DAY", 67, 1, 1, 'V', "V", Day},
    {"MONTH", 68, 1, 1, 'V', "V", Month},
    {"YEAR", 69, 1, 1, 'V', "V", Year},
    {"WEEKDAY", 70, 1, 2, 'V', "VV", Weekday},
    {"HOUR", 71, 1, 1, 'V', "V", Hour},
    {"MINUTE", 72, 1, 1, 'V', "V", Minute},
    {"SECOND", 73, 1, 1, 'V', "V", Second},
    {"NOW", 74, 0, 0, 'V', "", Now, true},
    {"AREAS", 75, 1, 1, 'V', "R", nullptr},
    {"ROWS", 76, 1, 1, 'V', "R", Rows},
    {"COLUMNS", 77, 1, 1, 'V', "R", Columns},
    {"OFFSET", 78, 3, 5, 'R', "RVVVV", nullptr, true},
    {"SEARCH", 82, 2, 3, 'V', "VVV", Search},
    {"TRANSPOSE", 83, 1, 1, 'A', "A", nullptr},
    {"TYPE", 86, 1, 1, 'V', "V", nullptr},
    {"SERIESSUM", 92, 4, 4, 'V', "VVVA", nullptr},
    {"ATAN2", 97, 2, 2, 'V', "VV", nullptr},
    {"ASIN", 98, 1, 1, 'V', "V", nullptr},
    {"ACOS", 99, 1, 1, 'V', "V", nullptr},
    {"CHOOSE", 100, 2, 30, 'V', "VR", Choose},
    {"HLOOKUP", 101, 3, 4, 'V', "VRRV", HLookup},
    {"VLOOKUP", 102, 3, 4, 'V', "VRRV", VLookup},
    {"ISREF", 105, 1, 1, 'V', "R", IsRef},
    {"LOG", 109, 1, 2, 'V', "VV", Log},
    {"CHAR", 111, 1, 1, 'V', "V", Char},
    {"LOWER", 112, 1, 1, 'V', "V", Lower},
    {"UPPER", 113, 1, 1, 'V', "V", Upper},
    {"PROPER", 114, 1, 1, 'V', "V", Proper},
    {"LEFT", 115, 1, 2, 'V', "VV", Left},
    {"RIGHT", 116, 1, 2, 'V', "VV", Right},
    {"EXACT", 117, 2, 2, 'V', "VV", Exact},
    {"TRIM", 118, 1, 1, 'V', "V", Trim},
    {"REPLACE", 119, 4, 4, 'V', "VVVV", Replace},
    {"SUBSTITUTE", 120, 3, 4, 'V', "VVVV", Substitute},
    {"CODE", 121, 1, 1, 'V', "V", Code},
    {"FIND", 124, 2, 3, 'V', "VVV", Find},
    {"CELL", 125, 1, 2, 'V', "VR", nullptr, true},
    {"ISERR", 126, 1, 1, 'V', "V", IsErr},
    {"ISTEXT", 127, 1, 1, 'V', "V", IsText},
    {"ISNUMBER", 128, 1, 1, 'V', "V", IsNumber},
    {"ISBLANK", 129, 1, 1, 'V', "V", IsBlank},
    {"T", 130, 1, 1, 'V', "R", T},
    {"N", 131, 1, 1, 'V', "R", N},
    {"DATEVALUE", 140, 1, 1, 'V', "V", DateValue},
    {"TIMEVALUE", 141, 1, 1, 'V', "V", TimeValue},
    {"SLN", 142, 3, 3, 'V', "VVV", nullptr},
    {"SYD", 143, 4, 4, 'V', "VVVV", nullptr},
    {"DDB", 144, 4, 5, 'V', "VVVVV", nullptr},
    {"INDIRECT", 148, 1, 2, 'R', "VV", nullptr, true},
    {"CLEAN", 162, 1, 1, 'V', "V", Clean},
    {"MDETERM", 163, 1, 1, 'V', "A", nullptr},
    {"MINVERSE", 164, 1, 1, 'A', "A", nullptr},
    {"MMULT", 165, 2, 2, 'A', "AA", nullptr},
    {"IPMT", 167, 4, 6, 'V', "VVVVVV", nullptr},
    {"PPMT", 168, 4, 6, 'V', "VVVVVV", nullptr},
    {"COUNTA", 169, 0, 30, 'V', "R", CountA},
    {"PRODUCT", 183, 0, 30, 'V', "R", Product},
    {"FACT", 184, 1, 1, 'V', "V", nullptr},
    {"DPRODUCT", 189, 3, 3, 'V', "RRR", nullptr},
    {"ISNONTEXT", 190, 1, 1, 'V', "V", IsNonText},
    {"STDEVP", 193, 1, 30, 'V', "R", nullptr},
    {"VARP", 194, 1, 30, 'V', "R", nullptr},
    {"DSTDEVP", 195, 3, 3, 'V', "RRR", nullptr},
    {"DVARP", 196, 3, 3, 'V', "RRR", nullptr},
    {"TRUNC", 197, 1, 2, 'V', "VV", Trunc},
    {"ISLOGICAL", 198, 1, 1, 'V', "V", IsLogical},
    {"DCOUNTA", 199, 3, 3, 'V', "RRR", nullptr},
    {"USDOLLAR", 204, 1, 2, 'V', "VV", nullptr},
    {"FINDB", 205, 2, 3, 'V', "VVV", nullptr},
    {"SEARCHB", 206, 2, 3, 'V', "VVV", nullptr},
    {"REPLACEB", 207, 4, 4, 'V', "VVVV", nullptr},
    {"LEFTB", 208, 1, 2, 'V', "VV", nullptr},
    {"RIGHTB", 209, 1, 2, 'V', "VV", nullptr},
    {"MIDB", 210, 3, 3, 'V', "VVV", nullptr},
    {"LENB", 211, 1, 1, 'V', "V", nullptr},
    {"ROUNDUP", 212, 2, 2, 'V', "VV", RoundUp},
    {"ROUNDDOWN", 213, 2, 2, 'V', "VV", RoundDown},
    {"ASC", 214, 1, 1, 'V', "V", nullptr},
    {"DBCS", 215, 1, 1, 'V', "V", nullptr},
    {"RANK", 216, 2, 3, 'V', "VRV", nullptr},
    {"ADDRESS", 219, 2, 5, 'V', "VVVVV", nullptr},
    {"DAYS360", 220, 2, 3, 'V', "VVV", Days360},
    {"TODAY", 221, 0, 0, 'V', "", Today, true},
    {"VDB", 222, 5, 7, 'V', "VVVVVVV", nullptr},
    {"MEDIAN", 227, 1, 30, 'V', "R", nullptr},
    {"SUMPRODUCT", 228, 1, 30, 'V', "A", SumProduct},
    {"SINH", 229, 1, 1, 'V', "V", nullptr},
    {"COSH", 230, 1, 1, 'V', "V", nullptr},
    {"TANH", 231, 1, 1, 'V', "V", nullptr},
    {"ASINH", 232, 1, 1, 'V', "V", nullptr},
    {"ACOSH", 233, 1, 1, 'V', "V", nullptr},
    {"ATANH", 234, 1, 1, 'V', "V", nullptr},
    {"DGET", 235, 3, 3, 'V', "RRR", nullptr},
    {"INFO", 244, 1, 1, 'V', "V", nullptr, true},
    {"DB", 247, 4, 5, 'V', "VVVVV", nullptr},
    {"FREQUENCY", 252, 2, 2, 'A', "RR", nullptr},
    {"ERROR.TYPE", 261, 1, 1, 'V', "V", nullptr},
    {"AVEDEV", 269, 1, 30, 'V', "R", nullptr},
    {"BETADIST", 270, 3, 5, 'V', "V", nullptr},
    {"GAMMALN", 271, 1, 1, 'V', "V", nullptr},
    {"BETAINV", 272, 3, 5, 'V', "V", nullptr},
    {"BINOMDIST", 273, 4, 4, 'V', "VVVV", nullptr},
    {"CHIDIST", 274, 2, 2, 'V', "VV", nullptr},
    {"CHIINV", 275, 2, 2, 'V', "VV", nullptr},
    {"COMBIN", 276, 2, 2, 'V', "VV", nullptr},
    {"CONFIDENCE", 277, 3, 3, 'V', "VVV", nullptr},
    {"CRITBINOM", 278, 3, 3, 'V', "VVV", nullptr},
    {"EVEN", 279, 1, 1, 'V', "V", nullptr},
    {"EXPONDIST", 280, 3, 3, 'V', "VVV", nullptr},
    {"FDIST", 281, 3, 3, 'V', "VVV", nullptr},
    {"FINV", 282, 3, 3, 'V', "VVV", nullptr},
    {"FISHER", 283, 1, 1, 'V', "V", nullptr},
    {"FISHERINV", 284, 1, 1, 'V', "V", nullptr},
    {"FLOOR", 285, 2, 2, 'V', "VV", nullptr},
    {"GAMMADIST", 286, 4, 4, 'V', "VVVV", nullptr},
    {"GAMMAINV", 287, 3, 3, 'V', "VVV", nullptr},
    {"CEILING", 288, 2, 2, 'V', "VV", nullptr},
    {"HYPGEOMDIST", 289, 4, 4, 'V', "VVVV", nullptr},
    {"LOGNORMDIST", 290, 3, 3, 'V', "VVV", nullptr},
    {"LOGINV", 291, 3, 3, 'V', "VVV", nullptr},
    {"NEGBINOMDIST", 292, 3, 3, 'V', "VVV", nullptr},
    {"NORMDIST", 293, 4, 4, 'V', "VVVV", nullptr},
    {"NORMSDIST", 294, 1, 1, 'V', "V", nullptr},
    {"NORMINV", 295, 3, 3, 'V', "VVV", nullptr},
    {"NORMSINV", 296, 1, 1, 'V', "V", nullptr},
    {"STANDARDIZE", 297, 3, 3, 'V', "VVV", nullptr},
    {"ODD", 298, 1, 1, 'V', "V", nullptr},
    {"PERMUT", 299, 2, 2, 'V', "VV", nullptr},
    {"POISSON", 300, 3, 3, 'V', "VVV", nullptr},
    {"TDIST", 301, 3, 3, 'V', "VVV", nullptr},
    {"WEIBULL", 302, 4, 4, 'V', "VVVV", nullptr},
    {"SUMXMY2", 303, 2, 2, 'V', "AA", nullptr},
    {"SUMX2MY2", 304, 2, 2, 'V', "AA", nullptr},
    {"SUMX2PY2", 305, 2, 2, 'V', "AA", nullptr},
    {"CHITEST", 306, 2, 2, 'V', "AA", nullptr},
    {"CORREL", 307, 2, 2, 'V', "AA", nullptr},
    {"COVAR", 308, 2, 2, 'V', "AA", nullptr},
    {"FORECAST", 309, 3, 3, 'V', "VAA", nullptr},
    {"FTEST", 310, 2, 2, 'V', "AA", nullptr},
    {"INTERCEPT", 311, 2, 2, 'V', "AA", nullptr},
    {"PEARSON", 312, 2, 2, 'V', "AA", nullptr},
    {"RSQ", 313, 2, 2, 'V', "AA", nullptr},
    {"STEYX", 314, 2, 2, 'V', "AA", nullptr},
    {"SLOPE", 315, 2, 2, 'V', "AA", nullptr},
    {"TTEST", 316, 4, 4, 'V', "AAVV", nullptr},
    {"PROB", 317, 3, 4, 'V', "AAV", nullptr},
    {"DEVSQ", 318, 1, 30, 'V', "R", nullptr},
    {"GEOMEAN", 319, 1, 30, 'V', "R", nullptr},
    {"HARMEAN", 320, 1, 30, 'V', "R", nullptr},
    {"SUMSQ", 321, 0, 30, 'V', "R", nullptr},
    {"KURT", 322, 1, 30, 'V', "R", nullptr},
    {"SKEW", 323, 1, 30, 'V', "R", nullptr},
    {"ZTEST", 324, 2, 3, 'V', "RV", nullptr},
    {"LARGE", 325, 2, 2, 'V', "RV", nullptr},
    {"SMALL", 326, 2, 2, 'V', "RV", nullptr},
    {"QUARTILE", 327, 2, 2, 'V', "RV", nullptr},
    {"PERCENTILE", 328, 2, 2, 'V', "RV", nullptr},
    {"PERCENTRANK", 329, 2, 3, 'V', "RV", nullptr},
    {"MODE", 330, 1, 30, 'V', "A", nullptr},
    {"TRIMMEAN", 331, 2, 2, 'V', "RV", nullptr},
    {"TINV", 332, 2, 2, 'V', "VV", nullptr},
    {"CONCATENATE", 336, 0, 30, 'V', "V", Concatenate},
    {"POWER", 337, 2, 2, 'V', "VV", Power},
    {"RADIANS", 342, 1, 1, 'V', "V", nullptr},
    {"DEGREES", 343, 1, 1, 'V', "V", nullptr},
    {"SUBTOTAL", 344, 2, 30, 'V', "VR", nullptr},
    {"SUMIF", 345, 2, 3, 'V', "RVR", SumIf},
    {"COUNTIF", 346, 2, 2, 'V', "RV", CountIf},
    {"COUNTBLANK", 347, 1, 1, 'V', "R", CountBlank},
    {"ISPMT", 350, 4, 4, 'V', "VVVV", nullptr},
    {"DATEDIF", 351, 3, 3, 'V', "VVV", DateDif},
    {"DATESTRING", 352, 1, 1, 'V', "V", nullptr},
    {"NUMBERSTRING", 353, 2, 2, 'V', "VV", nullptr},
    {"ROMAN", 354, 1, 2, 'V', "VV", nullptr},
    {"GETPIVOTDATA", 358, 2, 2, 'V', "RV", nullptr},
    {"HYPERLINK", 359, 1, 2, 'V', "VV", nullptr},
    {"PHONETIC", 360, 1, 1, 'V', "V", nullptr},
    {"AVERAGEA", 361, 1, 30, 'V', "R", nullptr},
    {"MAXA", 362, 1, 30, 'V', "R", nullptr},
    {"MINA", 363, 1, 30, 'V', "R", nullptr},
    {"STDEVPA", 364, 1, 30, 'V', "R", nullptr},
    {"VARPA", 365, 1, 30, 'V', "R", nullptr},
    {"STDEVA", 366, 1, 30, 'V', "R", nullptr},
    {"VARA", 367, 1, 30, 'V', "R", nullptr},
    {"BAHTTEXT", 368, 1, 1, 'V', "V", nullptr},
    {"THAIDAYOFWEEK", 369, 1, 1, 'V', "V", nullptr},
    {"THAIDIGIT", 370, 1, 1, 'V', "V", nullptr},
    {"THAIMONTHOFYEAR", 371, 1, 1, 'V', "V", nullptr},
    {"THAINUMSOUND", 372, 1, 1, 'V', "V", nullptr},
    {"THAINUMSTRING", 373, 1, 1, 'V', "V", nullptr},
    {"THAISTRINGLENGTH", 374, 1, 1, 'V', "V", nullptr},
    {"ISTHAIDIGIT", 375, 1, 1, 'V', "V", nullptr},
    {"ROUNDBAHTDOWN", 376, 1, 1, 'V', "V", nullptr},
    {"ROUNDBAHTUP", 377, 1, 1, 'V', "V", nullptr},
    {"THAIYEAR", 378, 1, 1, 'V', "V", nullptr},
    {"RTD", 379, 2, 5, 'V', "V", nullptr},
    // Newer than the format; later Excel versions keep IFERROR under the "_xlfn." prefix and the
    // former Analysis ToolPak functions under their own names.
    {"IFERROR", kAddInFunctionIndex, 2, 2, 'V', "VV", IfError, false, "_xlfn.IFERROR"},
    {"EDATE", kAddInFunctionIndex, 2, 2, 'V', "VV", EDate, false, "EDATE"},
    {"EOMONTH", kAddInFunctionIndex, 2, 2, 'V', "VV", EOMonth, false, "EOMONTH"},
    {"NETWORKDAYS", kAddInFunctionIndex, 2, 3, 'V', "VVR", NetworkDays, false, "NETWORKDAYS"},
    {"WEEKNUM", kAddInFunctionIndex, 1, 2, 'V', "VV", WeekNum, false, "WEEKNUM"},
};

} // namespace

// Picks the token class a given argument is expected in: argClasses lists one class per position
// and its last letter stands for every further argument. For IF ("VRR") argument 0 gives 'V',
// argument 2 gives 'R', and argument 5 also gives 'R' since 5 is past the three letters; for SUM
// ("R") every argument gives 'R'.
char FunctionInfo::argClass(int argument) const
{
    // Counted on each call rather than stored; every entry in the table passes a string literal
    // here, so strlen always has a terminated string to read.
    const int known = int(std::strlen(argClasses));
    // Entries with an empty list, such as NA, PI or NOW, answer value class for any argument
    // rather than indexing at known - 1, which would be -1.
    if (known == 0)
        return 'V';
    // An argument at or past the end uses the last letter, index known - 1; e.g. ROUND ("VV")
    // asked for argument 4 reads index 1.
    return argClasses[argument < known ? argument : known - 1];
}

// Matches without regard to case by upper-casing the query; the keys are the table names as
// written, which are already upper case, so "sum" and "Sum" both find SUM. Entries with an add-in
// name are keyed by their short name here too, so "IFERROR" is found but "_xlfn.IFERROR" is not;
// unknown names give nullptr.
const FunctionInfo* FindFunction(QStringView name)
{
    // Built on the first call only; later calls reuse the hash, and C++ makes this first
    // initialisation happen once even when several threads call at the same time.
    static const QHash<QString, const FunctionInfo*> byName = [] {
        QHash<QString, const FunctionInfo*> table;
        // Stores the address of each entry, not a copy, so callers can compare and keep pointers
        // into kFunctions; a later entry with the same name would replace an earlier one in the
        // hash.
        for (const FunctionInfo& info : kFunctions)
            table.insert(QString::fromLatin1(info.name), &info);
        return table;
    }();
    // toString copies the view so it can be upper-cased before the look-up.
    return byName.value(name.toString().toUpper(), nullptr);
}

// Maps the number a BIFF8 function token carries back to its entry; numbers the table skips, such
// as 53 to 55, give nullptr.
const FunctionInfo* FunctionByIndex(int index)
{
    // Built once on first call, like the name hash.
    static const QHash<int, const FunctionInfo*> byIndex = [] {
        QHash<int, const FunctionInfo*> table;
        // Entries with an add-in name are left out: they all carry kAddInFunctionIndex (255), so
        // inserting them would make 255 resolve to whichever was inserted last, while a call under
        // 255 names its function in its first argument instead.
        for (const FunctionInfo& info : kFunctions)
            if (!info.addInName)
                table.insert(info.index, &info);
        return table;
    }();
    // Unknown numbers, negative ones included, fall through to nullptr.
    return byIndex.value(index, nullptr);
}

// Resolves the name stored for a call of a function newer than the format: "_xlfn.iferror" and
// "_XLFN.IFERROR" both give the IFERROR entry and "edate" gives EDATE, while a name with no add-in
// entry, such as "SUM", gives nullptr even though FindFunction knows it.
const FunctionInfo* FunctionByAddInName(QStringView name)
{
    // Built once on first call, holding only the entries that have an add-in name.
    static const QHash<QString, const FunctionInfo*> byAddInName = [] {
        QHash<QString, const FunctionInfo*> table;
        // Keys are upper-cased as well as queries, since a stored add-in name may mix cases
        // ("_xlfn.IFERROR"); both sides must be folded the same way for the match to ignore case.
        for (const FunctionInfo& info : kFunctions)
            if (info.addInName)
                table.insert(QString::fromLatin1(info.addInName).toUpper(), &info);
        return table;
    }();
    // Upper-cases the query to meet the upper-cased keys.
    return byAddInName.value(name.toString().toUpper(), nullptr);
}

} // namespace quorvel::workbook
