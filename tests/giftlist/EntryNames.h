#pragma once

#include "giftlist/GiftList.h"

#include <QLocale>
#include <QStringList>

namespace quorvel::test {

// The locale most list tests run in: dollars, a point before the cents.
inline const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// The names of a list's entries, in the list's order.
inline QStringList EntryNames(const GiftList& lists, GiftCategory category)
{
    QStringList names;
    for (const GiftEntry& entry : lists.entries(category))
        names.append(entry.Name);
    return names;
}

} // namespace quorvel::test
