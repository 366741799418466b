#include "GiftStatus.h"

#include <QStringList>

#include <algorithm>

namespace quorvel {

QString StatusText(GiftStatus status)
{
    switch (status) {
    case GiftStatus::Idea:
        return QStringLiteral("Idea");
    case GiftStatus::Ordered:
        return QStringLiteral("Ordered");
    case GiftStatus::Bought:
        return QStringLiteral("Bought");
    case GiftStatus::Wrapped:
        return QStringLiteral("Wrapped");
    case GiftStatus::Given:
        return QStringLiteral("Given");
    }
    return {};
}

std::optional<GiftStatus> StatusFromText(const QString& text)
{
    for (GiftStatus status : kGiftStatuses) {
        if (StatusText(status) == text)
            return status;
    }
    return std::nullopt;
}

GiftStatus NextStatus(GiftStatus status)
{
    const auto at = std::find(kGiftStatuses.begin(), kGiftStatuses.end(), status);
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
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace quorvel
