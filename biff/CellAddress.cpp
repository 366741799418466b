/*
 * Parses an A1-style address, one cell or two corners joined by a colon, into a SheetRange for a
 * sheet of 65536 rows and 256 columns. ParseA1Range trims surrounding whitespace and calls
 * parseCell once per corner, sharing one position so it can test what follows each corner. Any
 * text left over rejects the whole address, and the corners are put in order.
 */
#include "CellAddress.h"

#include "platform/ColumnLetters.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

constexpr int kRows = 65536;
constexpr int kColumns = 256;

// One cell reference starting at pos; advances pos past it.
bool parseCell(const QString& text, qsizetype& pos, int& row, int& column)
{
    auto at = [&](qsizetype i) { return i < text.size() ? text.at(i) : QChar(); };
    if (at(pos) == QLatin1Char('$'))
        ++pos;
    const qsizetype letters = pos;
    // At most three ASCII letters are taken. Past the end, at() yields a null QChar, which is
    // neither a letter nor a digit, so both loops stop there.
    while (pos - letters < 3 && at(pos).isLetter() && at(pos).unicode() < 128)
        ++pos;
    const std::optional<int> col = ColumnOfLetters(QStringView(text).mid(letters, pos - letters), kColumns);
    if (!col)
        return false;
    if (at(pos) == QLatin1Char('$'))
        ++pos;
    long r = 0;
    int digits = 0;
    while (digits < 6 && at(pos).isDigit() && at(pos).unicode() < 128) {
        r = r * 10 + (at(pos).unicode() - '0');
        ++pos;
        ++digits;
    }
    // Six digits keep r at or below 999999, so the long cannot overflow. Row 0 and anything above
    // 65536 fail here.
    if (digits == 0 || r < 1 || r > kRows)
        return false;
    // Rows are stored from 0, so "$B$6" yields row 5.
    row = int(r - 1);
    column = *col;
    return true;
}

} // namespace

std::optional<SheetRange> ParseA1Range(const QString& address)
{
    const bool padded = !address.isEmpty() && (address.front().isSpace() || address.back().isSpace());
    const QString text = padded ? address.trimmed() : address;
    qsizetype pos = 0;
    SheetRange range;
    if (!parseCell(text, pos, range.firstRow, range.firstColumn))
        return std::nullopt;
    range.lastRow = range.firstRow;
    range.lastColumn = range.firstColumn;
    if (pos < text.size() && text.at(pos) == QLatin1Char(':')) {
        ++pos;
        int row, column;
        if (!parseCell(text, pos, row, column))
            return std::nullopt;
        range.lastRow = row;
        range.lastColumn = column;
    }
    if (pos != text.size())
        return std::nullopt;
    // Reversed corners are allowed: for "B6:A1" the rows are swapped to 0..5 and the columns are
    // swapped too.
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstColumn > range.lastColumn)
        std::swap(range.firstColumn, range.lastColumn);
    return range;
}

} // namespace quorvel::workbook
