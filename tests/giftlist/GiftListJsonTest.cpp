#include "giftlist/GiftListJson.h"
#include "platform/ErrorReport.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(GiftListJson, RoundTripsAllFourLists)
{
    GiftLists lists;
    lists[0] = {GiftEntry{"Mom", "gardening", "Shoes", "$89", ""}};
    lists[3] = {GiftEntry{"Ж", "\n", "\"q\"", "1,250", "a@b"}};
    EXPECT_EQ(GiftListsFromJson(GiftListsToJson(lists)), lists);
}

TEST(GiftListJson, MissingMembersAreEmpty)
{
    const GiftLists lists = GiftListsFromJson(R"({"Friends": [{"Name": "Ann"}]})");
    ASSERT_EQ(lists[2].size(), 1u);
    EXPECT_EQ(lists[2][0], (GiftEntry{"Ann", "", "", "", ""}));
}

TEST(GiftListJson, RefusesMalformedInput)
{
    for (const char* bad : {"", "{", "[]", R"({"Family": {}})", R"({"Family": [1]})", R"({"Family": [{"Name": 5}]})",
                            R"({"family": []})", R"({"Family": [{"Nmae": "x"}]})"}) {
        EXPECT_THROW(GiftListsFromJson(bad), UserFacingError) << bad;
    }
    QByteArray tooMany = R"({"Relatives": [)";
    for (int i = 0; i < 23; ++i)
        tooMany += QByteArray(i ? "," : "") + R"({"Name": "n"})";
    tooMany += "]}";
    try {
        GiftListsFromJson(tooMany);
        FAIL() << "23 entries accepted";
    } catch (const UserFacingError& error) {
        EXPECT_TRUE(error.description().contains("at most 22")) << error.description().toStdString();
    }
}

TEST(GiftListJson, RefusesTextThatIsNotValidUtf16NamingWhereItStands)
{
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {R"({"Friends": [{"Name": "Ann"}, {"Name": "Bo", "Likes": "tea \ud83c"}]})", R"("Likes" of the entry 2 of "Friends")"},
        {R"({"Family": [{"Name": "\udc00x"}]})", R"("Name" of the entry 1 of "Family")"},
        {R"({"Knowable people": [{"Email": "\udf84\ud83c"}]})", R"("Email" of the entry 1 of "Knowable people")"},
    };
    for (const Case& c : cases) {
        try {
            GiftListsFromJson(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const UserFacingError& error) {
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.where))) << error.description().toStdString();
            EXPECT_TRUE(error.description().contains("not valid text")) << error.description().toStdString();
        }
    }
    const GiftLists tree = GiftListsFromJson(R"({"Family": [{"Name": "\ud83c\udf84 tree"}]})");
    EXPECT_EQ(tree[0].at(0).Name, QString::fromUtf8("\xf0\x9f\x8e\x84 tree")) << "a whole pair is one character";
}
