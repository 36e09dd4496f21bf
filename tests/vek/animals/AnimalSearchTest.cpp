// The parent search's statement on the animal fixture: each criterion narrows the animals of the sex, typed texts
// match as they stand (quotes and pattern characters included), and the criteria combine.

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/support/HostileNames.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace AnimalFixture;
using AnimalSearch::TParentCriteria;

class AnimalSearchTest : public TAnimalDataFixture {
protected:
    QList<int> Hits(const TParentCriteria &Criteria)
    {
        QList<int> ids;
        for (const auto &a : AnimalSearch::LoadParentHits(Criteria))
            ids << a->AnimalID;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AnimalSearchTest, EachCriterionNarrowsTheAnimalsOfTheSex)
{
    // The register writes the off-farm flag of every animal it stores.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET OffFarm = 0"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET Tattoo = 'T*1', OffFarm = 1 WHERE AnimalID = 6"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET VisualID = 'A_F*X' WHERE AnimalID = 8"));
    const QString grandsonName = TestSupport::HostileNames().at(Grandson - 1);
    struct TCase {
        const char *Name;
        std::function<void(TParentCriteria &)> Set;
        QList<int> Expected;
    } cases[] = {
        // Another business unit's animals are listed too.
        {"every male", [](TParentCriteria &) {}, {Sire, Grandson, CycleB, Transferred}},
        {"status item", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = 5; }, {Grandson}},
        {"not current", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = 8; }, {Grandson, CycleB, Transferred}},
        {"status unchosen", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = -1; },
         {Sire, Grandson, CycleB, Transferred}},
        {"nickname bound", [&](TParentCriteria &c) { c.UseNickname = true; c.Nickname = grandsonName; }, {Grandson}},
        {"tattoo as typed", [](TParentCriteria &c) { c.UseTattoo = true; c.Tattoo = QStringLiteral("T*1"); }, {Grandson}},
        {"Visual ID prefix", [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("AF0000"); },
         {Sire, Grandson}},
        {"pattern characters literal",
         [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("A_F*"); }, {CycleB}},
        {"star is no wildcard", [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("*"); }, {}},
        {"off farm", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 1; }, {Grandson}},
        {"on farm", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 0; }, {Sire, CycleB, Transferred}},
        {"all locations", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 2; },
         {Sire, Grandson, CycleB, Transferred}},
        {"combined", [](TParentCriteria &c) {
             c.UseLocation = true; c.Location = 0; c.UseStatus = true; c.StatusIndex = 8;
         }, {CycleB, Transferred}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TParentCriteria criteria;
        criteria.SexCode = QStringLiteral("m");
        c.Set(criteria);
        EXPECT_EQ(Hits(criteria), c.Expected);
    }
    TParentCriteria dams;
    dams.SexCode = QStringLiteral("F");
    dams.UseBirthDate = true;
    dams.BirthFrom = 0;
    dams.BirthTo = SysUtils::EncodeDate(2100, 1, 1);
    EXPECT_EQ(Hits(dams), (QList<int>{Dam, Daughter, CycleA, Sold}));
}

} // namespace
