#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel {

// Money in hundredths of the currency unit, so sums are exact.
using Cents = std::int64_t;

// A trillion units: larger numbers read as numbers, but count as no amount.
inline constexpr Cents kMaxCents = Cents(100) * 1'000'000'000'000;

// Reads text with the gift list's number test for costs, rounded to the cent (halves away from
// zero). An empty or unreadable text, a formula or an amount beyond kMaxCents gives nothing.
std::optional<Cents> ReadAmount(const QString& text, const QLocale& locale);

// An amount and the currency symbol it was written with (empty for a plain number).
struct WrittenAmount {
    Cents cents = 0;
    QString symbol;
};
std::optional<WrittenAmount> ReadWrittenAmount(const QString& text, const QLocale& locale);

// As the locale writes money: "$1,250.00"; with a symbol, in that currency ("1.250,00 $").
QString FormatMoney(Cents amount, const QLocale& locale, const QString& symbol = {});

} // namespace quorvel
