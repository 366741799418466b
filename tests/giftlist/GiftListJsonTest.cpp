/*
 * Checks GiftListsToJson and GiftListsFromJson over GiftLists, whose four lists appear in JSON
 * under their category names. Reading is strict, and each of these throws UserFacingError: a wrong
 * shape, an unknown or misspelt key, a lowercase list name, or a key that appears twice. So do a
 * raw byte order mark or control character inside text, and a lone UTF-16 surrogate. The error
 * description says where the problem stands. Anything the writer produces, escapes included, reads
 * back equal.
 */
#include "giftlist/GiftListJson.h"
#include "platform/ErrorReport.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(GiftListJson, RoundTripsAllFourLists)
{
    GiftLists lists;
    lists[0] = {GiftEntry{"Mom", "gardening", "Shoes", "$89", ""}};
    // Cyrillic, a newline, quotes and a comma-grouped number must survive the round trip
    // unchanged.
    lists[3] = {GiftEntry{"Ж", "\n", "\"q\"", "1,250", "a@b"}};
    EXPECT_EQ(GiftListsFromJson(GiftListsToJson(lists)), lists);
}

TEST(GiftListJson, MissingMembersAreEmpty)
{
    // Only Name is given; the other members read as empty strings and the other lists stay empty.
    const GiftLists lists = GiftListsFromJson(R"({"Friends": [{"Name": "Ann"}]})");
    ASSERT_EQ(lists[2].size(), 1u);
    EXPECT_EQ(lists[2][0], (GiftEntry{"Ann", "", "", "", ""}));
}

TEST(GiftListJson, RefusesMalformedInput)
{
    // Refused: empty text, an unclosed object, a top-level array, a list given as an object, an
    // entry given as a number, a numeric name, a lowercase list key and a misspelt member.
    for (const char* bad : {"", "{", "[]", R"({"Family": {}})", R"({"Family": [1]})", R"({"Family": [{"Name": 5}]})",
                            R"({"family": []})", R"({"Family": [{"Nmae": "x"}]})"}) {
        EXPECT_THROW(GiftListsFromJson(bad), UserFacingError) << bad;
    }
}

// Lists are taken whole, however long: the store may hold more than a sheet does.
TEST(GiftListJson, ListsLongerThanTheSheetRoundTrip)
{
    GiftLists lists;
    // Holds 23 entries, one more than SaveGiftEntry accepts, and a 40000-character field; both
    // read back whole.
    lists[1] = std::vector<GiftEntry>(23, GiftEntry{"n", "", "", "", ""});
    lists[2] = {GiftEntry{"long", QString(40000, QLatin1Char('x')), "", "", ""}};
    EXPECT_EQ(GiftListsFromJson(GiftListsToJson(lists)), lists);
}

// What Qt's reader would change without a word is refused, naming where it stands; the same
// characters written as escapes read back exactly.
TEST(GiftListJson, TextThatWouldChangeIsRefusedAndEscapesRoundTrip)
{
    struct Case {
        QByteArray json;
        const char* said;
    };
    const Case refused[] = {
        {"{\"Family\": [{\"Name\": \"\xEF\xBB\xBFMom\"}]}", "Line 1, column 23: a raw U+FEFF"},
        {"{\"Family\": [{\"\xEF\xBB\xBFName\": \"Mom\"}]}", "Line 1, column 15: a raw U+FEFF"},
        {"{\"Family\": [{\"Name\": \"Mom\"}],\n \"Family\": []}", "Line 2, column 2: the key \"Family\" stands twice"},
        {"{\"Friends\": [{\"Name\": \"a\", \"N\\u0061me\": \"b\"}]}", "the key \"Name\" stands twice"},
        {QByteArray("{\"Family\": [{\"Name\": \"M") + '\0' + "om\"}]}", "Line 1, column 24: a raw control character (U+0000)"},
        {"{\"Family\": [{\"Name\": \"M\tom\"}]}", "a raw control character (U+0009)"},
    };
    // Returning normally is a failure; a throw must carry the expected text in its description.
    for (const Case& c : refused) {
        try {
            GiftListsFromJson(c.json);
            ADD_FAILURE() << "accepted " << c.json.toStdString();
        } catch (const UserFacingError& error) {
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.said))) << error.description().toStdString();
        }
    }
    GiftLists lists;
    // The same characters, held in fields, are written as escapes and so read back intact.
    lists[0] = {GiftEntry{QString(QChar(0xFEFF)) + "Mom", QString(QChar(0xFEFF)), QString(QChar(0)) + "a\tb", "", ""}};
    const QByteArray json = GiftListsToJson(lists);
    EXPECT_EQ(GiftListsFromJson(json), lists) << json.toStdString();
    EXPECT_EQ(GiftListsFromJson("\xEF\xBB\xBF" + json), lists) << "a byte order mark before the file is no text";
}

TEST(GiftListJson, RefusesTextThatIsNotValidUtf16NamingWhereItStands)
{
    struct Case {
        const char* json;
        const char* where;
    };
    // Each case puts a lone or reversed surrogate escape in a different member. The message names
    // the member, the 1-based entry number and the list; for example, Bo is entry 2 of "Friends".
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
    // A high surrogate followed by its low surrogate decodes to the single character whose UTF-8
    // bytes it is compared with.
    const GiftLists tree = GiftListsFromJson(R"({"Family": [{"Name": "\ud83c\udf84 tree"}]})");
    EXPECT_EQ(tree[0].at(0).Name, QString::fromUtf8("\xf0\x9f\x8e\x84 tree")) << "a whole pair is one character";
}
