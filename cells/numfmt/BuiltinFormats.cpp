/*
 * Maps a built-in number format index to its format code by looking it up in a fixed 50-entry
 * table of en-US forms, where nullptr marks an index without a form. Any index the table cannot
 * answer gives an empty string.
 */
#include "BuiltinFormats.h"

#include <array>

namespace quorvel::workbook {

QString BuiltinFormatCode(int index)
{
    // The en-US forms; indices 23-36 belong to East Asian versions and have none here.
    static const std::array<const char*, 50> kCodes = {
        "General",
        "0",
        "0.00",
        "#,##0",
        "#,##0.00",
        "$#,##0_);($#,##0)",
        "$#,##0_);[Red]($#,##0)",
        "$#,##0.00_);($#,##0.00)",
        "$#,##0.00_);[Red]($#,##0.00)",
        "0%",
        "0.00%",
        "0.00E+00",
        "# ?/?",
        "# ?\?/??",
        "m/d/yyyy",
        "d-mmm-yy",
        "d-mmm",
        "mmm-yy",
        "h:mm AM/PM",
        "h:mm:ss AM/PM",
        "h:mm",
        "h:mm:ss",
        "m/d/yyyy h:mm",
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "#,##0_);(#,##0)",
        "#,##0_);[Red](#,##0)",
        "#,##0.00_);(#,##0.00)",
        "#,##0.00_);[Red](#,##0.00)",
        "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
        "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)",
        "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)",
        "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)",
        "mm:ss",
        "[h]:mm:ss",
        "mm:ss.0",
        "##0.0E+0",
        "@",
    };
    // Negative indices, 50 and above, and the nullptr gap at 23-36 all return empty: index 30, for
    // example, lands on a nullptr entry.
    if (index < 0 || index >= int(kCodes.size()) || !kCodes[std::size_t(index)])
        return QString();
    // Every entry is plain ASCII, so Latin-1 decoding yields the same characters; "\?" in entry 13
    // is a C++ escape for '?'.
    return QString::fromLatin1(kCodes[std::size_t(index)]);
}

} // namespace quorvel::workbook
