#include "LocaleAmounts.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quorvel::test {

namespace {

const LocaleAmount kAmounts[] = {
    {"de_DE", "19,50", true, 19.5, ""},
    {"de_DE", "24,99 \u20AC", true, 24.99, "\u20AC"},
    {"de_DE", "1.299,00 \u20AC", true, 1299, "\u20AC"},
    {"de_DE", "12,5", true, 12.5, ""},
    {"de_DE", "$89", true, 89, "$"},
    {"de_DE", "19.50", false, 0, ""}, // "." groups thousands here, never two digits
    {"fr_FR", "1 234,56 \u20AC", true, 1234.56, "\u20AC"},
    {"fr_FR", "1\u00A0234,56\u00A0\u20AC", true, 1234.56, "\u20AC"},
    {"fr_FR", "1\u202F234,56 \u20AC", true, 1234.56, "\u20AC"},
    {"fr_FR", "12,5", true, 12.5, ""},
    {"en_GB", "\u00A312.50", true, 12.5, "\u00A3"},
    {"en_GB", "1,299.00", true, 1299, ""},
    {"en_GB", "12,50", false, 0, ""},
    {"en_US", "$89", true, 89, "$"},
    {"en_US", "19.50", true, 19.5, ""},
    {"en_US", "$1,250.50", true, 1250.5, "$"},
    {"en_US", "12 apples", false, 0, ""},
    {"ar_EG", "12.50", true, 12.5, ""},
    {"ar_EG", "\u0661\u0662\u066B\u0665\u0660", true, 12.5, ""},
    {"ar_EG", "\u0661\u066C\u0662\u0669\u0669 \u062C.\u0645.", true, 1299, "\u062C.\u0645."},
    {"ar_EG", "$89", true, 89, "$"},
};

} // namespace

std::vector<LocaleAmount> AmountsOfThisLocale()
{
    if (const char* wanted = std::getenv("QUORVEL_TEST_LOCALE"); wanted && *wanted) {
        const char* set = std::setlocale(LC_ALL, "");
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        if (!set || !numeric || std::strcmp(numeric, wanted) != 0) {
            ADD_FAILURE() << "the locale " << wanted << " is not installed (the C library runs in "
                          << (numeric ? numeric : "?") << "); scripts/install-deps.sh --test generates it";
            return {};
        }
    }
    const QString name = UserLocale().name();
    std::vector<LocaleAmount> rows;
    for (const LocaleAmount& row : kAmounts)
        if (name == QLatin1String(row.locale))
            rows.push_back(row);
    if (rows.empty() && std::getenv("QUORVEL_TEST_LOCALE"))
        ADD_FAILURE() << "no amounts for the locale " << name.toStdString();
    return rows;
}

} // namespace quorvel::test
