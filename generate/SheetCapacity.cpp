#include "SheetCapacity.h"

#include <QLocale>

namespace quorvel {

namespace {

const char* const kFieldNames[GiftEntry::kFieldCount] = {"Name", "Likes", "Present", "Cost", "Email"};

QString number(qsizetype value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(value));
}

} // namespace

QStringList GiftSheetOverflow(const GiftLists& lists)
{
    QStringList problems;
    for (GiftCategory category : kGiftCategories) {
        const std::vector<GiftEntry>& entries = lists[size_t(CategoryIndex(category))];
        const QString name = CategoryText(category);
        if (entries.size() > size_t(GiftList::kMaxEntries))
            problems << QStringLiteral("The \"%1\" list has %2 entries; the sheet has room for %3 in a list.")
                            .arg(name, number(qsizetype(entries.size())))
                            .arg(GiftList::kMaxEntries);
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto fields = entries[i].fields();
            for (int field = 0; field < GiftEntry::kFieldCount; ++field) {
                if (fields[size_t(field)].size() > kMaxCellCharacters)
                    problems << QStringLiteral("The \"%1\" of entry %2 of \"%3\" has %4 characters; a cell holds at most %5.")
                                    .arg(QString::fromLatin1(kFieldNames[field]), number(qsizetype(i + 1)), name,
                                         number(fields[size_t(field)].size()), number(kMaxCellCharacters));
            }
        }
    }
    return problems;
}

QStringList GiftSheetOverflow(const GiftList& list)
{
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[size_t(CategoryIndex(category))] = list.entries(category);
    return GiftSheetOverflow(lists);
}

QString OverflowText(const QStringList& overflow)
{
    constexpr qsizetype kShown = 5;
    QString text = overflow.mid(0, kShown).join(QLatin1Char('\n'));
    if (overflow.size() > kShown)
        text += QStringLiteral("\n(and %1 more)").arg(number(overflow.size() - kShown));
    return text;
}

} // namespace quorvel
