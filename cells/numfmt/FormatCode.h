#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::workbook {

// One element of a number-format section.
struct FormatToken {
    enum class Kind {
        Literal,      // text shown as it stands (quoted text, escapes, currency symbols, spaces)
        Digit,        // 0 # ? (text holds the character)
        DecimalPoint, // .
        Percent,      // %
        Exponent,     // E+ E- (text holds the sign character)
        Slash,        // / of a fraction
        General,      // the General format inside a section
        TextValue,    // @
        Fill,         // *x: repeats x to fill the cell; shown once as a space
        Date,         // y m d h s, elapsed [h] [m] [s], fractions of seconds (text holds the code: "yyyy", "[h]", "ss.00")
        AmPm,         // AM/PM, A/P (text holds the code as written)
    };
    Kind kind = Kind::Literal;
    QString text;
    bool groupAfter = false; // Digit followed by a thousands separator inside the integer digits
};

struct FormatCondition {
    enum class Op { LT, LE, GT, GE, EQ, NE } op = Op::GE;
    double value = 0;
    bool holds(double v) const;
};

struct FormatSection {
    std::vector<FormatToken> tokens;
    std::optional<std::uint32_t> color;
    std::optional<FormatCondition> condition;
    bool isDate = false;
    bool isText = false;  // holds @
    bool grouping = false; // thousands separator among the integer digits
    int scaleThousands = 0; // thousands separators right of the last digit: divide by 1000 each
    int percents = 0;
};

struct FormatCode {
    std::vector<FormatSection> sections;
};

// Reads an Excel number-format code; never fails (unknown parts are kept as literals).
FormatCode ParseFormatCode(const QString& code);

} // namespace quorvel::workbook
