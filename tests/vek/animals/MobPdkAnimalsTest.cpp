// The animals of a mob and paddock on the animal fixture: the filter texts of every kind, the animals counted and
// loaded at a date and job sequence (the latest movement row decides, an earlier row into the mob does not), the
// animals without jobs for -99/-99, a death's source mob, an animal already listed, and the tag-assignment lists.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Registry.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace MobPdkAnimals;
using LivestockFixture::MobEwes;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkTop;

class MobPdkAnimalsTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        Exec("UPDATE SA_AllAnimals SET OffFarm = False");
        Start = LivestockFixture::StartDate();
    }
    static QStringList Keys(const TStringList &List)
    {
        QStringList keys;
        for (int i = 0; i < List.Count(); ++i)
            keys << List.Strings(i);
        return keys;
    }
    TDateTime Start = 0;
};

TEST_F(MobPdkAnimalsTest, FilterTextsOfEachKind)
{
    const TDateTime today = SysUtils::EncodeDate(2024, 8, 1);
    const struct {
        TMobPdkQuery Query;
        QString Filter;
    } cases[] = {
        {{}, "((OffFarm IS NULL) OR (OffFarm=0))"},
        {{.MobID = -9, .StatusFilter = 4, .MalesOnly = true}, "(Status = 4) AND ((OffFarm IS NULL) OR (OffFarm=0)) AND (Sex = 'm')"},
        {{.MobID = 5, .PdkID = 6, .LookBack = true, .StatusFilter = 0, .OffFarmOnly = true, .Kind = lkUnassignable},
         QStringLiteral("(MobID = 5) AND (PdkID = 6) AND (Status = 0) AND (StatusDate BETWEEN %1 AND %2) AND "
                        "(OffFarm<>0)")
             .arg(dbUtil::DateToSQL(today - 28), dbUtil::DateToSQL(today))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnimalFilter(c.Query), c.Filter);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SA_LookBackWk"), 2);
    EXPECT_TRUE(AnimalFilter({.LookBack = true}).contains(dbUtil::DateToSQL(today - 14)));
    EXPECT_EQ(BuildAnimalsInMobPdkSQL({.Kind = 2}), QString());
    EXPECT_EQ(BuildAnimalsInMobPdkSQL({.Kind = lkAssignable}),
              QStringLiteral("SELECT * FROM LS_AssignableTags WHERE ((OffFarm IS NULL) OR (OffFarm=0))"));
}

TEST_F(MobPdkAnimalsTest, CountsFollowTheLatestRowUpToTheDateAndSequence)
{
    // The sire and the daughter are current: both start on the top paddock; the daughter moves to the flat at
    // day 10 in sequence 1.
    const struct {
        int Pdk, Sequence, Day, Count;
    } cases[] = {
        {PdkTop, -1, 5, 2}, {PdkTop, -1, 50, 1}, {PdkTop, 0, 10, 2}, {PdkTop, 1, 10, 1},
        {PdkFlat, -1, 5, 0}, {PdkFlat, -1, 50, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountAnimalsInMobPdk(MobEwes, c.Pdk, c.Sequence, Start + c.Day, false, false), c.Count)
            << c.Pdk << " " << c.Sequence << " " << c.Day;
    EXPECT_EQ(CountAnimalsInMobPdk(MobEwes, PdkTop, -1, Start + 5, false, true), 1);
    EXPECT_EQ(CountAnimalsInMobPdk(MobEwes, PdkTop, -1, Start + 5, true, false), 0);

    // The daughter goes back to the top at day 60 by a job of sequence 1 and away to the flat at day 70 by another:
    // her row into the top no longer places her there.
    Whereabouts::InsertSAStkdPdk(AnimalFixture::Daughter, 990, 1, 1153, Start + 60, MobEwes, PdkFlat, MobEwes, PdkTop, 0);
    Whereabouts::InsertSAStkdPdk(AnimalFixture::Daughter, 991, 1, 1153, Start + 70, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
    EXPECT_EQ(CountAnimalsInMobPdk(MobEwes, PdkTop, -1, Start + 65, false, false), 2);
    EXPECT_EQ(CountAnimalsInMobPdk(MobEwes, PdkTop, -1, Start + 80, false, false), 1);

    // All mobs and paddocks counted at once give each one's count, for every date, sequence and filter above.
    const QStringList places = QueryRows(QStringLiteral("SELECT DISTINCT ToMobID, ToPdkID FROM SA_StkdPdks"));
    ASSERT_GE(places.size(), 3);
    for (const auto &c : cases)
        for (const bool males : {false, true}) {
            const QHash<QPair<int, int>, int> all =
                CountAnimalsInMobPdks(c.Sequence, Start + c.Day, false, males);
            int listed = 0;
            for (const QString &place : places) {
                const int mob = place.section(QLatin1Char('|'), 0, 0).toInt();
                const int pdk = place.section(QLatin1Char('|'), 1, 1).toInt();
                const int one = CountAnimalsInMobPdk(mob, pdk, c.Sequence, Start + c.Day, false, males);
                EXPECT_EQ(all.value({mob, pdk}, 0), one) << place.toStdString() << " " << c.Day;
                listed += one > 0 ? 1 : 0;
            }
            EXPECT_EQ(all.size(), listed);
        }

    // -99/-99: the animals without any job, whatever their status.
    EXPECT_EQ(CountAnimalsInMobPdk(-99, -99, -1, Start, false, false), 0);
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (1, 77, 'NJ-1', "
         "'F', 4, -99, -99)");
    EXPECT_EQ(CountAnimalsInMobPdk(-99, -99, -1, Start, false, false), 1);
}

TEST_F(MobPdkAnimalsTest, LoadedObjectsListsAndTheDeathsSource)
{
    TStringList list;
    TMobPdkQuery q{.MobID = MobEwes, .PdkID = PdkTop, .Date = Start + 5, .StatusFilter = 0, .WithParents = true};
    // The sire is listed already: he is counted but not added again.
    list.Add(QString::number(AnimalFixture::Sire));
    EXPECT_EQ(LoadAnimalsInMobPdkEx(q, &list, true), 2);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(Keys(list), (QStringList{"1", "3"}));
    ASSERT_EQ(list.Objects(0), nullptr);
    const auto *d = list.ObjectAs<TAnimalObj>(1);
    EXPECT_EQ(d->VisualID, AnimalFixture::VisualIDOf(AnimalFixture::Daughter));
    EXPECT_EQ(d->SireAID, AnimalFixture::Sire);
    EXPECT_EQ(d->DamVID, AnimalFixture::VisualIDOf(AnimalFixture::Dam));
    EXPECT_EQ(d->SexCode, QStringLiteral("F"));
    EXPECT_EQ(d->MobID, MobEwes);
    EXPECT_EQ(d->PdkID, PdkTop);
    EXPECT_EQ(d->AdjustmentType, 8);
    EXPECT_EQ(d->AdjustmentSubType, 8);

    // The neuter died out of the top paddock at day 10: listed on 0/0 with that source, the death's sub-type.
    TStringList dead;
    EXPECT_EQ(LoadAnimalsInMobPdkEx({.MobID = 0, .PdkID = 0, .Date = Start + 50, .StatusFilter = 3,
                                     .SourceMobID = MobEwes, .SourcePdkID = PdkTop},
                                    &dead, true),
              1);
    ASSERT_EQ(Keys(dead), QStringList{QString::number(AnimalFixture::Neuter)});
    EXPECT_EQ(dead.ObjectAs<TAnimalObj>(0)->AdjustmentSubType, 2);
    EXPECT_EQ(dead.ObjectAs<TAnimalObj>(0)->FromMobID, MobEwes);
    EXPECT_EQ(dead.ObjectAs<TAnimalObj>(0)->FromPdkID, PdkTop);
    TStringList ids;
    EXPECT_EQ(LoadAnimalsInMobPdkEx({.MobID = 0, .PdkID = 0, .Date = Start + 50, .StatusFilter = 3,
                                     .SourceMobID = MobEwes, .SourcePdkID = PdkFlat},
                                    &ids, false),
              0);

    // The tag lists: on no mob (assignable), on a mob with status current (unassignable).
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99");
    Exec("UPDATE SA_AllAnimals SET MobID = 5, PdkID = 6 WHERE AnimalID IN (1, 6)");
    TStringList assignable, assigned;
    LoadAssignableTagAnimals(assignable);
    EXPECT_EQ(Keys(assignable), QStringList{"3"});
    LoadUnassignableTagAnimals(5, 6, assigned);
    EXPECT_EQ(Keys(assigned), QStringList{"1"});
}

TEST_F(MobPdkAnimalsTest, JobWeightsReplaceTheDaysWeighingsAndFateFlags)
{
    const TDateTime day = Start + 5;
    // A weighing on the day and one the day after; the job weight is given with a time of that day.
    for (const double at : {day, day + 1})
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) "
                                            "VALUES (1, 3, :D, 2002, 30)"),
                             {{"D", at}});
    AppContext::CurrentClientID = LivestockFixture::ClientID;
    AnimalJobs::SetAnimalJobWeight(AnimalFixture::Daughter, 4711, day + 0.25, 44.5);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TheDate, WeightID, Weight, JobNo FROM SA_WeightRecs WHERE "
                                       "AnimalID = 3 ORDER BY TheDate, AutoRecID")),
              (QStringList{QStringLiteral("%1|%2|-|44.5|4711").arg(LivestockFixture::ClientID).arg(SysUtils::DateToStr(day)),
                           QStringLiteral("1|%1|2002|30|-").arg(SysUtils::DateToStr(day + 1))}));

    Exec("INSERT INTO LS_Fates (FateID, ClientID, Name, InPickList, MakesAnimalInactive) VALUES (61, 1, 'Sold', True, "
         "True)");
    Exec("INSERT INTO LS_Fates (FateID, ClientID, Name, InPickList, MakesAnimalInactive) VALUES (62, 1, 'Culled', "
         "False, NULL)");
    const struct {
        int Fate;
        bool Pick, Inactive;
    } fates[] = {{61, true, true}, {62, false, false}, {-1, false, false}};
    for (const auto &f : fates) {
        EXPECT_EQ(AnimalJobs::FateInPickList(f.Fate), f.Pick) << f.Fate;
        EXPECT_EQ(AnimalJobs::FateMakesAnimalInactive(f.Fate), f.Inactive) << f.Fate;
    }
    EXPECT_TRUE(AnimalJobs::IsIndividualAnimalMob(MobEwes));
}

} // namespace
