#include "giftlist/GiftCategory.h"
#include "giftlist/GiftFields.h"
#include "giftlist/GiftList.h"
#include "giftlist/ValueTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

enum class Shade { Light, Dark, Unnamed };
constexpr ValueText<Shade> kShadeTexts[] = {{Shade::Light, u"Light"}, {Shade::Dark, u"Dark"}};

} // namespace

TEST(ValueTexts, ReadEitherWayAndExactly)
{
    EXPECT_EQ(TextOfValue(kShadeTexts, Shade::Dark), "Dark");
    EXPECT_TRUE(TextOfValue(kShadeTexts, Shade::Unnamed).isEmpty());
    EXPECT_EQ(ValueOfText(kShadeTexts, u"Light"), Shade::Light);
    EXPECT_EQ(ValueOfText(kShadeTexts, u"light"), std::nullopt);
    EXPECT_EQ(ValueOfText(kShadeTexts, u""), std::nullopt);
}

TEST(ValueTexts, CategoriesReadBackFromTheirTexts)
{
    QStringList texts;
    for (GiftCategory category : kGiftCategories) {
        texts << CategoryText(category);
        EXPECT_EQ(CategoryFromText(CategoryText(category)), category);
    }
    EXPECT_EQ(texts, QStringList({"Family", "Relatives", "Friends", "Knowable people"}));
    EXPECT_EQ(CategoryFromText("Knowable People"), std::nullopt);
}

TEST(ValueTexts, FieldNames)
{
    QStringList names;
    for (GiftField field : kGiftFields)
        names << FieldName(field);
    EXPECT_EQ(names, QStringList({"Name", "Likes", "Present", "Cost", "Email", "Status"}));
}

TEST(ValueTexts, ASaveThatWentThroughSaysNothing)
{
    EXPECT_TRUE(SaveOutcomeMessage(SaveOutcome::Updated).isEmpty());
    EXPECT_TRUE(SaveOutcomeMessage(SaveOutcome::Added).isEmpty());
}
