/*
 * Turns a number format code into sections of tokens in one left-to-right pass. Each ';' closes
 * the current section and opens another; quoted text, escapes, '_' spacers, currency brackets and
 * unrecognized characters become literal text, while placeholders, separators, percent, exponent,
 * AM/PM and date letters become typed tokens. A bracket may instead set the section's color, its
 * condition or an elapsed-time unit. Neighbouring literal pieces are merged into one token. When a
 * section closes, a date section is rewritten so that digits and slashes read as literals, a
 * fraction after seconds joins the seconds token, and "m" or "mm" beside hours or seconds becomes
 * minutes, written "n" or "nn".
 */
#include "FormatCode.h"

#include "cells/numfmt/DefaultPalette.h"

#include <array>

namespace quorvel::workbook {

namespace {

// Color names a bracket may hold, matched without regard to case, with their 0xRRGGBB values.
struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000}, {"blue", 0x0000FF},    {"cyan", 0x00FFFF},   {"green", 0x00FF00},
    {"magenta", 0xFF00FF}, {"red", 0xFF0000}, {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
};

void addLiteral(FormatSection& section, const QString& text)
{
    // Extends the last token when it is already literal, so quoted text followed by an escaped
    // character becomes one literal token instead of two.
    if (!section.tokens.empty() && section.tokens.back().kind == FormatToken::Kind::Literal)
        section.tokens.back().text += text;
    else
        section.tokens.push_back({FormatToken::Kind::Literal, text, false});
}

bool isDigitPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?'); }

// Reads a condition such as "<=100" or ">= -5"; an operator must start the text, and anything not
// led by one, or not followed by a number (e.g. "<abc" or a bare "<"), gives empty.
std::optional<FormatCondition> readCondition(const QString& text)
{
    FormatCondition condition;
    QString rest = text;
    struct OpText {
        const char* text;
        FormatCondition::Op op;
    };
    // Two-character operators come first so that "<=5" is not read as '<' followed by "=5", which
    // would fail to parse as a number.
    static const OpText kOps[] = {
        {"<=", FormatCondition::Op::LE}, {">=", FormatCondition::Op::GE}, {"<>", FormatCondition::Op::NE},
        {"<", FormatCondition::Op::LT},  {">", FormatCondition::Op::GT},  {"=", FormatCondition::Op::EQ},
    };
    for (const OpText& op : kOps) {
        if (rest.startsWith(QLatin1String(op.text))) {
            condition.op = op.op;
            rest = rest.mid(qsizetype(std::char_traits<char>::length(op.text)));
            bool ok = false;
            condition.value = rest.trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return condition;
        }
    }
    return std::nullopt;
}

// Tries the bracket text as a color name, "colorN", a condition, a "$" currency tag and an
// elapsed-time unit, in that order, and the first match wins. "Color10" takes kDefaultPalette[9];
// "Color0" or "Color57" is consumed without setting a color.
void readBracket(FormatSection& section, const QString& content)
{
    const QString lower = content.toLower();
    for (const NamedColor& color : kNamedColors) {
        if (lower == QLatin1String(color.name)) {
            section.color = color.rgb;
            return;
        }
    }
    if (lower.startsWith(QLatin1String("color"))) {
        bool ok = false;
        const int index = lower.mid(5).toInt(&ok);
        if (ok && index >= 1 && index <= 56)
            section.color = kDefaultPalette[std::size_t(index - 1)];
        return;
    }
    if (auto condition = readCondition(content)) {
        section.condition = condition;
        return;
    }
    if (content.startsWith(QLatin1Char('$'))) {
        // [$€-407]: a currency symbol and the locale it belongs to.
        const qsizetype dash = content.indexOf(QLatin1Char('-'), 1);
        // For "$€-407" the dash is at 2, so mid(1, 1) gives "€". Without a dash the whole rest is
        // the symbol, and "$-409" gives an empty symbol, so nothing is added.
        const QString symbol = content.mid(1, dash < 0 ? -1 : dash - 1);
        if (!symbol.isEmpty())
            addLiteral(section, symbol);
        return;
    }
    const QChar first = lower.isEmpty() ? QChar() : lower.at(0);
    // An elapsed-time unit is a run of a single letter: "h", "mm" or "ss" becomes the date token
    // "[h]", "[mm]" or "[ss]". Mixed text such as "hm", and empty brackets, fall through.
    if ((first == QLatin1Char('h') || first == QLatin1Char('m') || first == QLatin1Char('s'))
        && lower.count(first) == lower.size()) {
        section.tokens.push_back({FormatToken::Kind::Date, QLatin1Char('[') + lower + QLatin1Char(']'), false});
        section.isDate = true;
    }
    // Anything else ([DBNum1], [natnum], ...) changes nothing we show.
}

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h')
        || l == QLatin1Char('s');
}

// Date sections: minutes are "m" after hours or before seconds; ".00" after seconds are their fraction.
void finishDateSection(FormatSection& section)
{
    std::vector<FormatToken>& tokens = section.tokens;
    std::vector<FormatToken> merged;
    // The first pass builds a new list. Slashes, digit placeholders and decimal points become
    // literals, except that a '.' right after a seconds token and followed by digits folds into
    // that token.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FormatToken t = tokens[i];
        if (t.kind == FormatToken::Kind::Slash) {
            t.kind = FormatToken::Kind::Literal;
            t.text = QStringLiteral("/");
        }
        if (t.kind == FormatToken::Kind::DecimalPoint && !merged.empty() && merged.back().kind == FormatToken::Kind::Date
            && merged.back().text.startsWith(QLatin1Char('s')) && i + 1 < tokens.size()
            && tokens[i + 1].kind == FormatToken::Kind::Digit) {
            // The fraction is always written with zeros, whatever the placeholders were: "ss" "."
            // "#" "#" becomes "ss.00".
            QString fraction = QStringLiteral(".");
            while (i + 1 < tokens.size() && tokens[i + 1].kind == FormatToken::Kind::Digit) {
                fraction += QLatin1Char('0');
                ++i;
            }
            merged.back().text += fraction;
            continue;
        }
        if (t.kind == FormatToken::Kind::Digit || t.kind == FormatToken::Kind::DecimalPoint)
            t = {FormatToken::Kind::Literal, t.kind == FormatToken::Kind::DecimalPoint ? QStringLiteral(".") : t.text, false};
        merged.push_back(t);
    }
    tokens = std::move(merged);
    // The second pass settles minutes versus months for each "m" or "mm". The nearest date token
    // before it decides if it starts with 'h' or "[h"; failing that, the nearest date token after
    // it decides if it starts with 's' or "[s". So "h:mm" gives "nn", while "m/d/yyyy" keeps its
    // month; "mmm" is never touched.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FormatToken& t = tokens[i];
        if (t.kind != FormatToken::Kind::Date || !(t.text == QLatin1String("m") || t.text == QLatin1String("mm")))
            continue;
        bool minutes = false;
        // "j-- > 0" walks from i-1 down to 0 without unsigned wrap-around.
        for (std::size_t j = i; j-- > 0;) {
            if (tokens[j].kind == FormatToken::Kind::Date) {
                minutes = tokens[j].text.startsWith(QLatin1Char('h')) || tokens[j].text.startsWith(QLatin1String("[h"));
                break;
            }
        }
        for (std::size_t j = i + 1; j < tokens.size() && !minutes; ++j) {
            if (tokens[j].kind == FormatToken::Kind::Date) {
                minutes = tokens[j].text.startsWith(QLatin1Char('s')) || tokens[j].text.startsWith(QLatin1String("[s"));
                break;
            }
        }
        if (minutes)
            t.text = t.text == QLatin1String("m") ? QStringLiteral("n") : QStringLiteral("nn");
    }
}

void finishSection(FormatSection& section)
{
    if (section.isDate)
        finishDateSection(section);
}

} // namespace

bool FormatCondition::holds(double v) const
{
    switch (op) {
    case Op::LT: return v < value;
    case Op::LE: return v <= value;
    case Op::GT: return v > value;
    case Op::GE: return v >= value;
    case Op::EQ: return v == value;
    case Op::NE: return v != value;
    }
    return false;
}

// Always yields at least one section: an empty code gives one section with no tokens, and a
// trailing ';' leaves an empty last section.
FormatCode ParseFormatCode(const QString& code)
{
    FormatCode result;
    result.sections.emplace_back();
    // Set once the current section has a digit placeholder, and reset at each ';'. Grouping,
    // scaling commas, exponents and fraction slashes are recognized only after it, so a leading
    // ',' or '/' stays literal.
    bool seenDigit = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Taken afresh on each pass because emplace_back on ';' may reallocate the vector and
        // invalidate an older reference.
        FormatSection& section = result.sections.back();
        const QChar c = code.at(i);
        const QChar next = i + 1 < n ? code.at(i + 1) : QChar();
        if (c == QLatin1Char(';')) {
            finishSection(section);
            result.sections.emplace_back();
            seenDigit = false;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            addLiteral(section, code.mid(i + 1, (end < 0 ? n : end) - i - 1));
            // An unclosed quote takes the rest of the code as literal, and moving i to n ends the
            // loop.
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                addLiteral(section, QString(code.at(++i)));
        } else if (c == QLatin1Char('_')) {
            // The character after '_' is skipped; one space is added even when '_' ends the code.
            ++i; // space as wide as the next character
            addLiteral(section, QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            // A trailing '*' with nothing after it is dropped.
            if (i + 1 < n)
                section.tokens.push_back({FormatToken::Kind::Fill, QString(code.at(++i)), false});
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            // An unclosed '[' keeps itself and everything after it as literal text, and parsing
            // stops.
            if (end < 0) {
                addLiteral(section, code.mid(i));
                break;
            }
            readBracket(section, code.mid(i + 1, end - i - 1));
            i = end;
        } else if (isDigitPlaceholder(c)) {
            section.tokens.push_back({FormatToken::Kind::Digit, QString(c), false});
            seenDigit = true;
        } else if (c == QLatin1Char('.')) {
            section.tokens.push_back({FormatToken::Kind::DecimalPoint, QStringLiteral("."), false});
        } else if (c == QLatin1Char(',')) {
            // A comma between two digit placeholders sets grouping on the digit before it, as in
            // "#,##0". A comma after the digits, or after an earlier scaling comma, adds one
            // thousands step: "0.0,," gives scaleThousands 2. Any other comma is literal.
            if (seenDigit && isDigitPlaceholder(next) && !section.tokens.empty()
                && section.tokens.back().kind == FormatToken::Kind::Digit) {
                section.grouping = true;
                section.tokens.back().groupAfter = true;
            } else if (seenDigit && !section.tokens.empty()
                       && (section.tokens.back().kind == FormatToken::Kind::Digit || section.scaleThousands > 0)) {
                ++section.scaleThousands;
            } else {
                addLiteral(section, QStringLiteral(","));
            }
        } else if (c == QLatin1Char('%')) {
            section.tokens.push_back({FormatToken::Kind::Percent, QStringLiteral("%"), false});
            ++section.percents;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && (next == QLatin1Char('+') || next == QLatin1Char('-'))
                   && seenDigit && !section.isDate) {
            section.tokens.push_back({FormatToken::Kind::Exponent, QString(next), false});
            ++i;
        } else if (c == QLatin1Char('/') && seenDigit && !section.isDate) {
            section.tokens.push_back({FormatToken::Kind::Slash, QStringLiteral("/"), false});
        } else if (code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            section.tokens.push_back({FormatToken::Kind::General, QString(), false});
            i += 6;
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            section.tokens.push_back({FormatToken::Kind::AmPm, code.mid(i, 5), false});
            section.isDate = true;
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            section.tokens.push_back({FormatToken::Kind::AmPm, code.mid(i, 3), false});
            section.isDate = true;
            i += 2;
        } else if (c == QLatin1Char('@')) {
            section.tokens.push_back({FormatToken::Kind::TextValue, QString(), false});
            section.isText = true;
        } else if (isDateLetter(c)) {
            // A run of one date letter in any case becomes one lowercased token: "YYYY" gives
            // "yyyy", and "mdy" gives three tokens. Setting i to end - 1 lets the loop's ++i land
            // on the next character.
            qsizetype end = i + 1;
            while (end < n && code.at(end).toLower() == c.toLower())
                ++end;
            section.tokens.push_back({FormatToken::Kind::Date, code.mid(i, end - i).toLower(), false});
            section.isDate = true;
            i = end - 1;
        } else {
            addLiteral(section, QString(c));
        }
    }
    // The last section is finished here because no ';' follows it.
    finishSection(result.sections.back());
    return result;
}

} // namespace quorvel::workbook
