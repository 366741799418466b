/*
 * Maps each GiftStatus to its display text through kStatusTexts and back, and derives the cycling
 * order and the message list of choices from kGiftStatuses.
 */
#include "GiftStatus.h"

#include "giftlist/ValueTexts.h"

#include <QStringList>

#include <algorithm>

namespace quorvel {

constexpr ValueText<GiftStatus> kStatusTexts[] = {
    {GiftStatus::Idea, u"Idea"}, {GiftStatus::Ordered, u"Ordered"}, {GiftStatus::Bought, u"Bought"},
    {GiftStatus::Wrapped, u"Wrapped"}, {GiftStatus::Given, u"Given"}};

QString StatusText(GiftStatus status)
{
    return TextOfValue(kStatusTexts, status);
}

std::optional<GiftStatus> StatusFromText(const QString& text)
{
    return ValueOfText(kStatusTexts, text);
}

GiftStatus NextStatus(GiftStatus status)
{
    const auto at = std::find(kGiftStatuses.begin(), kGiftStatuses.end(), status);
    // After the last status comes the first again: Wrapped gives Given, and Given gives Idea.
    return at + 1 == kGiftStatuses.end() ? kGiftStatuses.front() : *(at + 1);
}

bool IsLeftToBuy(GiftStatus status)
{
    return status == GiftStatus::Idea || status == GiftStatus::Ordered;
}

QString StatusChoicesText()
{
    QStringList quoted;
    for (GiftStatus status : kGiftStatuses)
        quoted << QLatin1Char('"') + StatusText(status) + QLatin1Char('"');
    // The last quoted text is joined with " or " and the rest with commas, so five statuses give
    // four comma-joined texts, then " or " and the last.
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace quorvel
