#include "GiftCategory.h"

#include "giftlist/ValueTexts.h"

namespace quorvel {

constexpr ValueText<GiftCategory> kCategoryTexts[] = {
    {GiftCategory::Family, u"Family"}, {GiftCategory::Relatives, u"Relatives"}, {GiftCategory::Friends, u"Friends"},
    {GiftCategory::KnowablePeople, u"Knowable people"}};

QString CategoryText(GiftCategory category)
{
    return TextOfValue(kCategoryTexts, category);
}

std::optional<GiftCategory> CategoryFromText(const QString& text)
{
    return ValueOfText(kCategoryTexts, text);
}

} // namespace quorvel
