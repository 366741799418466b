#pragma once

#include <QString>

#include <vector>

namespace quorvel::test {

// One text typed in one locale and what it is: a number in a currency, or no number at all.
struct LocaleAmount {
    const char* locale;   // QLocale name: "de_DE"
    const char* typed;
    bool number;
    double value;
    const char* currency; // the symbol of the currency typed, "" for a plain number

    QString text() const { return QString::fromUtf8(typed); }
    QString symbol() const { return QString::fromUtf8(currency); }
};

// The rows of the locale this program runs in (the C locale counts as en_US; a locale without
// rows gives none). Where the run asks
// for a locale (QUORVEL_TEST_LOCALE, with LANG and LC_ALL), the C library must have switched to it:
// otherwise the calling test fails, so a missing locale never passes as the C locale.
std::vector<LocaleAmount> AmountsOfThisLocale();

} // namespace quorvel::test
