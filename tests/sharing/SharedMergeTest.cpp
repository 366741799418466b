#include "SharingScenario.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::sharing {
namespace {

using testing::Device;
using testing::Person;

const QString kMom = QStringLiteral("5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01");
const QString kDad = QStringLiteral("5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a02");

// Anna and Ben share a list; each scenario starts with Mom on both machines.
struct Family {
    Device anna{QStringLiteral("Anna")};
    Device ben{QStringLiteral("Ben")};
    Family()
    {
        anna.edit([](PeopleSnapshot& people) { people[kMom] = Person(QStringLiteral("Mom"), QStringLiteral("Scarf")); });
        syncBoth();
    }
    void syncBoth()
    {
        anna.sync({&ben});
        ben.sync({&anna});
    }
};

void set(Device& device, const QString& person, const QString& field, const QString& value)
{
    device.edit([&](PeopleSnapshot& people) { people[person][field] = value; });
}

TEST(SharedMerge, EditsConvergeOnEveryMachine)
{
    // A value both machines show at the end.
    struct Shown {
        QString person;
        QString field;
        QString value;
    };
    struct Case {
        const char* what;
        std::function<void(Family&)> offline;
        std::vector<Shown> shown;
        std::vector<QString> gone; // people neither machine shows
    };
    const std::vector<Case> cases = {
        {"different fields both survive",
         [](Family& f) {
             set(f.anna, kMom, Field::Present, QStringLiteral("Gloves"));
             set(f.ben, kMom, Field::Cost, QStringLiteral("20"));
         },
         {{kMom, Field::Present, QStringLiteral("Gloves")}, {kMom, Field::Cost, QStringLiteral("20")}},
         {}},
        {"the same field: the later edit wins",
         [](Family& f) {
             set(f.anna, kMom, Field::Present, QStringLiteral("Gloves"));
             f.ben.wallMs += 5000;
             set(f.ben, kMom, Field::Present, QStringLiteral("Book"));
         },
         {{kMom, Field::Present, QStringLiteral("Book")}},
         {}},
        {"different people both survive",
         [](Family& f) {
             f.anna.edit([](PeopleSnapshot& p) { p[kDad] = Person(QStringLiteral("Dad")); });
             set(f.ben, kMom, Field::Likes, QStringLiteral("Tea"));
         },
         {{kDad, Field::Name, QStringLiteral("Dad")}, {kMom, Field::Likes, QStringLiteral("Tea")}},
         {}},
        {"a delete stays when nothing later changes the person",
         [](Family& f) {
             set(f.ben, kMom, Field::Likes, QStringLiteral("Tea"));
             f.anna.wallMs += 5000;
             f.anna.edit([](PeopleSnapshot& p) { p.erase(kMom); });
         },
         {},
         {kMom}},
        {"an edit after the delete brings the person back",
         [](Family& f) {
             f.anna.edit([](PeopleSnapshot& p) { p.erase(kMom); });
             f.ben.wallMs += 5000;
             set(f.ben, kMom, Field::Likes, QStringLiteral("Tea"));
         },
         {{kMom, Field::Likes, QStringLiteral("Tea")}, {kMom, Field::Present, QStringLiteral("Scarf")}},
         {}},
        {"a clock a minute behind still wins with an edit made after seeing the other",
         [](Family& f) {
             f.ben.wallMs -= 60'000;
             set(f.anna, kMom, Field::Present, QStringLiteral("Gloves"));
             f.ben.sync({&f.anna});
             set(f.ben, kMom, Field::Present, QStringLiteral("Book"));
         },
         {{kMom, Field::Present, QStringLiteral("Book")}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Family family;
        c.offline(family);
        family.syncBoth();
        const PeopleSnapshot shown = family.anna.shown();
        EXPECT_EQ(shown, family.ben.shown());
        for (const Shown& expected : c.shown)
            EXPECT_EQ(shown.at(expected.person).at(expected.field), expected.value) << expected.field.toStdString();
        for (const QString& person : c.gone)
            EXPECT_FALSE(shown.contains(person));
    }
}

TEST(SharedMerge, ResultIsIndependentOfReadingOrderAndDuplicates)
{
    Family family;
    Device carl{QStringLiteral("Carl")};
    carl.sync({&family.anna, &family.ben});
    set(family.anna, kMom, Field::Present, QStringLiteral("Gloves"));
    set(family.ben, kMom, Field::Present, QStringLiteral("Book"));
    carl.edit([](PeopleSnapshot& p) { p[kDad] = Person(QStringLiteral("Dad")); });
    family.ben.edit([](PeopleSnapshot& p) { p.erase(kMom); });

    std::vector<std::vector<Operation>> logs = {family.anna.log.operations(), family.ben.log.operations(),
                                                carl.log.operations(), family.ben.log.operations()};
    const PeopleSnapshot expected = VisiblePeople(MergeOperations(logs));
    std::vector<std::size_t> order = {0, 1, 2, 3};
    do {
        std::vector<std::vector<Operation>> shuffled;
        for (const std::size_t index : order)
            shuffled.push_back(logs[index]);
        EXPECT_EQ(VisiblePeople(MergeOperations(shuffled)), expected);
        for (auto& log : shuffled)
            std::reverse(log.begin(), log.end());
        EXPECT_EQ(VisiblePeople(MergeOperations(shuffled)), expected);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SharedMerge, CompactingKeepsWhatEveryoneSees)
{
    Family family;
    for (const char* present : {"Gloves", "Book", "Tea"})
        set(family.anna, kMom, Field::Present, QString::fromLatin1(present));
    family.anna.edit([](PeopleSnapshot& p) { p.erase(kMom); });
    family.anna.edit([](PeopleSnapshot& p) { p[kMom] = Person(QStringLiteral("Mom"), QStringLiteral("Cake")); });
    const std::vector<std::vector<Operation>> before = {family.anna.log.operations()};
    const std::size_t count = family.anna.log.operations().size();
    family.anna.log.compact();
    EXPECT_LT(family.anna.log.operations().size(), count);
    EXPECT_EQ(VisiblePeople(MergeOperations({{family.anna.log.operations()}})), VisiblePeople(MergeOperations(before)));
}

TEST(SharedMerge, ClaimsMadeUnawareOfEachOtherAreBothShown)
{
    Family family;
    auto claim = [](Device& device, const char* status) {
        device.edit([&](PeopleSnapshot& p) {
            p[kMom][Field::Status] = QString::fromLatin1(status);
            p[kMom][Field::StatusBy] = device.name;
        });
    };
    claim(family.anna, "Bought");
    family.ben.wallMs += 5000;
    claim(family.ben, "Ordered");
    family.syncBoth();
    const SharedPerson& mom = family.anna.seen.at(kMom);
    EXPECT_EQ(mom.value(Field::StatusBy), QStringLiteral("Ben"));
    EXPECT_EQ(mom.rivalClaims, (std::vector<RivalClaim>{{QStringLiteral("Bought"), QStringLiteral("Anna")}}));

    // Once Anna has seen Ben's claim, hers replaces it knowingly: no rival any more.
    claim(family.anna, "Wrapped");
    family.syncBoth();
    EXPECT_EQ(family.ben.seen.at(kMom).value(Field::Status), QStringLiteral("Wrapped"));
    EXPECT_TRUE(family.ben.seen.at(kMom).rivalClaims.empty());
}

} // namespace
} // namespace quorvel::sharing
