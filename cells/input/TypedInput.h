#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace quorvel::workbook {

// What a spreadsheet application makes of text typed into a cell.
struct TypedInput {
    enum class Kind { Empty, Number, Text, Boolean, Formula, Error };
    Kind kind = Kind::Empty;
    double number = 0;  // Number (dates as serial numbers in the 1900 system)
    QString text;       // Text; for Formula the formula after "=" (R1C1 notation)
    bool boolean = false;
    std::uint8_t error = 0;   // Error: the BIFF error code ("#N/A" 0x2A, ...)
    bool quotePrefix = false; // Text typed after an apostrophe ("'123"): the cell keeps the mark
    // Number format the typing implies ("$#,##0.00", "0%", "#,##0", "m/d/yyyy"); empty keeps the cell's.
    QString formatCode;
};

// The longest text a cell holds.
inline constexpr int kMaxCellTextLength = 32767;

// Reads typed text in the locale's conventions; a date typed without a year ("Dec 25", "12/25")
// falls in today's year (without today it stays text). Throws UserFacingError for a text longer
// than a cell holds.
TypedInput ParseTypedInput(const QString& text, const QLocale& locale, const QDate& today = QDate());

// The currency format the locale's own applications give an amount typed with its symbol.
QString CurrencyFormat(const QLocale& locale, bool decimals);

// A plain number typed into a cell whose number format shows percent is taken as percent, as
// the application's automatic percent entry does: 12 is 12 %, 0.5 stays 50 %.
double PercentEntry(double typed);

} // namespace quorvel::workbook
