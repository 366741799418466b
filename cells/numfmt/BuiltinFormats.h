#pragma once

#include <QString>

namespace quorvel::workbook {

// The code of a built-in number format index (0-49, en-US forms); empty for an index without one.
// Index 0 is "General".
QString BuiltinFormatCode(int index);

} // namespace quorvel::workbook
