// The LambPlan definitions on the animal fixture: the lists themselves, a first seeding into lists that hold none of
// the service's names, a seeding into lists that hold some in another letter case (the trait rewritten, the weight
// kept, their IDs recorded), a rerun without force changing nothing and a forced one keeping the IDs, nothing for a
// client without the service, and a failure half-way leaving the created flag unset.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animals/LambPlanDefinitions.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace LambPlanDefinitions;

// Checks how the LambPlan traits and weights are seeded into a client's own lists. The fixture
// switches the service on, and the tests run CreateLambPlanDefinitions against lists in different
// states, then compare the table rows, the numbered LP_Trait_ and LP_Weight_ settings and the
// SA_LambPlanCreated flag. A seeding matches existing rows by long name, adds what is not there,
// stores each ID in its setting and sets the flag when it gets through. Once the flag is set, only
// a forced call does the work again.
class LambPlan : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_LambPlan"), true);
    }
    // Joins the returned first value and the four output values with bars, so a setting that holds
    // only a name and an ID reads "Birth Type|7001|||".
    static QString Setting(const QString &Domain)
    {
        QString v2, v3, v4, v5;
        const QString v1 = ConfigFiler::GetConfigStringMultiple(2, Domain, QString(), v2, v3, v4, v5);
        return QStringList{v1, v2, v3, v4, v5}.join(u'|');
    }
    // Returns the first match, or an empty string when no row is found. Value is placed between
    // the quotes as it stands, so it must not hold an apostrophe. ID may name another column, as
    // the check on Unit does.
    static QString IDOf(const char *Table, const char *ID, const char *Name, const QString &Value)
    {
        return QueryRows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                             .arg(QLatin1String(ID), QLatin1String(Table), QLatin1String(Name), Value))
            .value(0);
    }
    // Takes the traits flagged for LambPlan but every weight. The IDs are among the columns, so
    // two equal snapshots also prove that no row was replaced under a new ID.
    static QStringList LambPlanRows()
    {
        return QueryRows(QStringLiteral("SELECT TraitID, TraitShortName, TraitLongName, TraitType, ListItem, ApplyRange, "
                                        "RangeFrom, RangeTo, Unit, IsCurrent, IsNotDeletable, IsBreedPlan, IsLambPlan, "
                                        "IsInBulkAdd, CreateType FROM SA_TraitList WHERE IsLambPlan <> 0 ORDER BY "
                                        "TraitID")) +
               QueryRows(QStringLiteral("SELECT WeightID, WeightShortName, WeightName, IsCurrent, AllowMultiple, "
                                        "IsBreedPlan, IsLambPlan FROM SA_WeightList ORDER BY WeightID"));
    }
};

TEST_F(LambPlan, TheListsHoldEveryTraitAndWeightOnce)
{
    // These stop the test on a wrong size, before front, back and index 8 are used below.
    ASSERT_EQ(Traits().size(), 118u);
    ASSERT_EQ(Weights().size(), 10u);
    QSet<QString> shortNames, longNames;
    for (const TLambPlanTrait &t : Traits()) {
        shortNames.insert(QLatin1String(t.ShortName));
        // Long names are compared in upper case because seeding finds rows by long name whatever
        // the case: two names differing only in case would end up on one row.
        longNames.insert(QString::fromLatin1(t.LongName).toUpper());
        EXPECT_TRUE(QByteArray("DLTN").contains(t.TraitType)) << t.ShortName;
        // Short names fit their column.
        EXPECT_LE(qstrlen(t.ShortName), 8u) << t.ShortName;
    }
    // A set drops duplicates, so a repeated name would leave fewer than 118 entries.
    EXPECT_EQ(shortNames.size(), 118);
    EXPECT_EQ(longNames.size(), 118);
    EXPECT_STREQ(Traits().front().ShortName, "EPDDMM");
    EXPECT_STREQ(Traits().back().ShortName, "A5YLD");
    // The lists count from 0 and the settings from 1, so index 8 here is LP_Weight_9 in the tests
    // below.
    EXPECT_STREQ(Weights()[8].LongName, "Weaning Weight");
}

TEST_F(LambPlan, AFirstSeedingAddsEveryRowAndRecordsItsIDs)
{
    const int traitsBefore = QueryRows(QStringLiteral("SELECT TraitID FROM SA_TraitList")).size();
    CreateLambPlanDefinitions(false);
    // The fixture's lists already hold traits, so the growth is measured; exactly 118 more means
    // that none of them was taken for a LambPlan trait.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID FROM SA_TraitList")).size(), traitsBefore + 118);
    // Rows column by column: a list trait with its stored range, a date, a number with a unit.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitShortName, TraitLongName, TraitType, ListItem, ApplyRange, RangeFrom, "
                                       "RangeTo, Unit, IsCurrent, IsNotDeletable, IsBreedPlan, IsLambPlan, IsInBulkAdd, "
                                       "CreateType FROM SA_TraitList WHERE TraitShortName IN ('HGRP', 'DOB', 'YGFW', "
                                       "'HAGE') ORDER BY TraitShortName")),
              (QStringList{"DOB|Date of Birth|D|-|False|-|-|-|True|True|False|True|False|S",
                           "HAGE|Hogget Age  18 Month 400 Day|N|-|True|400|600|-|True|True|False|True|False|S",
                           "HGRP|Hogget Group|L|1,2,3,4,|False|1|4|-|True|True|False|True|False|S",
                           "YGFW|Greasy Fleece Wgt (Yearling)|N|-|True|0.5|12|kg|True|True|False|True|False|S"}));
    // A setting pairs the definition's long name with the ID its row was given, so the ID is
    // looked up instead of being fixed in the test.
    EXPECT_EQ(Setting(QStringLiteral("LP_Trait_1")),
              QStringLiteral("Early Post Weaning Date|") + IDOf("SA_TraitList", "TraitID", "TraitShortName",
                                                                QStringLiteral("EPDDMM")) +
                  QStringLiteral("|||"));
    EXPECT_EQ(Setting(QStringLiteral("LP_Weight_9")),
              QStringLiteral("Weaning Weight|") +
                  IDOf("SA_WeightList", "WeightID", "WeightName", QStringLiteral("Weaning Weight")) + QStringLiteral("|||"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WeightShortName, IsCurrent, AllowMultiple, IsBreedPlan, IsLambPlan FROM "
                                       "SA_WeightList WHERE WeightName = 'Yearling Weight'")),
              QStringList{"YWT|True|False|False|True"});
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), false));

    // Again without force: nothing changes; forced: every trait rewritten with the same IDs.
    const QStringList rows = LambPlanRows();
    // The altered unit shows which runs write. It survives the unforced call, and the forced one
    // restores it, giving back the snapshot taken before the change.
    Exec("UPDATE SA_TraitList SET Unit = 'changed' WHERE TraitShortName = 'YGFW'");
    CreateLambPlanDefinitions(false);
    EXPECT_EQ(IDOf("SA_TraitList", "Unit", "TraitShortName", QStringLiteral("YGFW")), QStringLiteral("changed"));
    CreateLambPlanDefinitions(true);
    EXPECT_EQ(LambPlanRows(), rows);
}

TEST_F(LambPlan, NamesHeldInAnotherCaseAreReusedTheTraitRewrittenTheWeightKept)
{
    // Only the long name matches the definition, and only without regard to case; the short name
    // BTX, the type T and the flag all differ from it.
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsLambPlan) VALUES "
         "(1, 7001, 'BIRTH TYPE', 'BTX', 'T', False)");
    Exec("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, AllowMultiple, IsLambPlan) "
         "VALUES (1, 7002, 'weaning weight', 'WW', True, False)");
    CreateLambPlanDefinitions(false);
    // The row keeps ID 7001 while the rest is overwritten: BTX becomes BT, the type goes from T to
    // L with its list items, and the flag turns True. A single result also shows that no second
    // Birth Type was added.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID, TraitShortName, TraitLongName, TraitType, ListItem, IsLambPlan "
                                       "FROM SA_TraitList WHERE UCase(TraitLongName) = 'BIRTH TYPE'")),
              QStringList{"7001|BT|Birth Type|L|Single,Twin,3,4,5,6,|True"});
    // The weight keeps every value it was inserted with, even IsLambPlan False, so that flag does
    // not find all the weights the settings refer to.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WeightID, WeightName, WeightShortName, AllowMultiple, IsLambPlan FROM "
                                       "SA_WeightList WHERE UCase(WeightName) = 'WEANING WEIGHT'")),
              QStringList{"7002|weaning weight|WW|True|False"});
    EXPECT_EQ(Setting(QStringLiteral("LP_Trait_6")), QStringLiteral("Birth Type|7001|||"));
    // The setting takes the definition's spelling, not the row's lower-case one, together with the
    // existing ID 7002.
    EXPECT_EQ(Setting(QStringLiteral("LP_Weight_9")), QStringLiteral("Weaning Weight|7002|||"));
}

TEST_F(LambPlan, NothingWithoutTheServiceAndAFailureLeavesTheFlagUnset)
{
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_LambPlan"), false);
    const QStringList before = LambPlanRows();
    // Force does not override the service switch: with it off, even this call changes nothing.
    CreateLambPlanDefinitions(true);
    EXPECT_EQ(LambPlanRows(), before);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_LambPlan"), true);
    // The trigger rejects the one weight with short name BWT. ABORT undoes only the failing
    // INSERT, so the rows added before it can remain.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_weight BEFORE INSERT ON SA_WeightList WHEN "
                                        "NEW.WeightShortName = 'BWT' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(CreateLambPlanDefinitions(false));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), false));
    // The rows before the failure stay; the next run finds them by name instead of adding them again.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_WeightList WHERE IsLambPlan <> 0")), QStringList{"4"});
    // The trigger has to go first, or the next run would fail on BWT again.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER fail_weight"));
    // No force is needed, as the flag was never set. The total of 10 weights, not 4 + 10 = 14,
    // shows that the four earlier rows were reused.
    CreateLambPlanDefinitions(false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_WeightList WHERE IsLambPlan <> 0")), QStringList{"10"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_TraitList WHERE IsLambPlan <> 0")), QStringList{"118"});
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), false));
}

} // namespace
