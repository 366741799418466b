#include "CellAddress.h"

#include "platform/ColumnLetters.h"

#include <QRegularExpression>

namespace quorvel::libreoffice {

namespace {

// The largest sheet an .xls holds and Calc opens: columns A to XFD, rows 1 to 1048576.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

std::optional<CellPosition> cellOf(const QString& column, const QString& row)
{
    const std::optional<int> index = ColumnOfLetters(column, kMaxColumns);
    bool ok = false;
    const int number = row.toInt(&ok);
    if (!index || !ok || number < 1 || number > kMaxRows)
        return std::nullopt;
    return CellPosition{*index, number - 1};
}

} // namespace

std::optional<CellPosition> SingleCellOf(const QString& a1Address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})(?::\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7}))?$"));
    const QRegularExpressionMatch match = pattern.match(a1Address);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<CellPosition> first = cellOf(match.captured(1), match.captured(2));
    if (!first || !match.hasCaptured(3))
        return first;
    const std::optional<CellPosition> last = cellOf(match.captured(3), match.captured(4));
    return last == first ? first : std::nullopt;
}

} // namespace quorvel::libreoffice
