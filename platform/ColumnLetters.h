#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel {

// A spreadsheet column's name: "A" to "Z", then "AA", "AB" ... for columns counted from 0.
QString ColumnLetters(int column);

// The column (from 0) that letters name, in either case; nullopt for an empty text, anything but
// the letters A to Z, or a column past the first `columns`.
std::optional<int> ColumnOfLetters(QStringView letters, int columns);

} // namespace quorvel
