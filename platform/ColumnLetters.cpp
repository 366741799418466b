#include "ColumnLetters.h"

namespace quorvel {

QString ColumnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters;
}

std::optional<int> ColumnOfLetters(QStringView letters, int columns)
{
    if (letters.isEmpty())
        return std::nullopt;
    int number = 0;
    for (QChar letter : letters) {
        const char16_t upper = letter.toUpper().unicode();
        if (upper < u'A' || upper > u'Z')
            return std::nullopt;
        number = number * 26 + (upper - u'A' + 1);
        if (number > columns)
            return std::nullopt;
    }
    return number - 1;
}

} // namespace quorvel
