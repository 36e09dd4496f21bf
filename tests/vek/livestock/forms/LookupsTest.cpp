// Category, sub-category and farm lookups, their writers, and the agistment farm.

#include "vek/db/FarmFilterServices.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseSupport.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/shell/CompanySettings.h"
#include "vek/db/Settings.h"

using namespace LivestockFixture;
using namespace LSLookups;

// Runs the category, sub-category, farm and agistment routines against the fixture's tables and
// compares what they return, write and ask. A test plants rows with SQL, sets the modes it needs,
// calls the routine and compares the answer or the table's rows as text. The modes, the farm
// filter, the category picker and the user flags are process-wide, so TearDown puts them back
// before the base class closes down. Order matters inside a test as well: later steps rely on
// modes, rows and an operation ID set further up.
class Lookups : public TLivestockTest {
protected:
    void TearDown() override
    {
        Modes(false, false);
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        Registry::Entry<LSLookups::TCategoryPicker>() = nullptr;
        UserCaps::ResetUserFlags();
        TLivestockTest::TearDown();
    }
    // Both switches are written on each call, so Modes(false, true) also turns the cattle station
    // off. A call replaces the earlier pair and does not add to it.
    static void Modes(bool CattleStation, bool Quvo)
    {
        ProgramOptions::Flags().CattleStation = CattleStation;
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, Quvo);
    }
    // Joins text and ID as "Cattle=2", so one list comparison covers the items, their IDs and
    // their order.
    static QStringList Texts(const TLookupItems &Items)
    {
        QStringList t;
        for (const TLookupItem &i : Items)
            t << i.Text + u'=' + i.ID.toString();
        return t;
    }
};

TEST_F(Lookups, EachLookupAndItsDefaultForAMissingRow)
{
    // These values differ from the defaults, for example 4 report years against 10. The table of
    // cases expects the defaults because the mode is off; the checks after Modes(false, true) read
    // the same row and expect the values set here.
    Exec(QStringLiteral("UPDATE LS_SubCats SET MaxReportYears = 4, OmitFirstYear = -1, SexMales = -1 WHERE CatID = 1 "
                        "AND SubCatID = 'A'"));
    // The calls run while the array is being built, so they see both modes off, and an exception
    // in one ends the test before the first comparison. Yes/no answers become "1" and "0". The
    // answer for nothing found differs per routine: -1 for a category ID, 0 for the type of an ID
    // without a row, -1 for the type when nothing is selected, "@" for a sub-category.
    struct {
        const char *Name;
        QString Got, Expected;
    } cases[] = {
        {"category ID", QString::number(GetCategoryID(QStringLiteral(" Sheep "))), "1"},
        {"blank category ID", QString::number(GetCategoryID(QStringLiteral("   "))), "-1"},
        {"unknown category ID", QString::number(GetCategoryID(QStringLiteral("It's \"x\""))), "-1"},
        {"category name", GetCategoryName(CatCattle), "Cattle"},
        {"missing category name", GetCategoryName(77), ""},
        {"type of ID", QString::number(GetLivestockTypeOfCatID(CatSheep)), "1"},
        {"type of missing ID", QString::number(GetLivestockTypeOfCatID(77)), "0"},
        {"type of nothing selected", QString::number(GetSelectedCategoryLivestockType(nullptr)), "-1"},
        {"sub-category code", GetSubCatID(QStringLiteral("Sheep"), QStringLiteral("Crossbred")), "B"},
        {"sub-category code, blank", GetSubCatID(QStringLiteral("Sheep"), QString()), "@"},
        {"sub-category code, none", GetSubCatID(QStringLiteral("Cattle"), QStringLiteral("Merino")), "@"},
        {"sub-category name", GetSubCategoryName(QStringLiteral("Cattle"), QStringLiteral("A")), "Angus"},
        {"sub-category name, none", GetSubCategoryName(QStringLiteral("Cattle"), QStringLiteral("Z")), "@"},
        {"report years outside the mode", QString::number(GetSubCatMaxReportYears("1", "A")), "10"},
        {"omit first year outside the mode", QString::number(GetSubCatOmitFirstYearAny("A")), "0"},
        {"male by the sex code", QString::number(IsSubCatMale("1", "B", "m")), "1"},
        {"female word", GetSexDescription("F", "1"), "Ewes"},
        {"mixed", GetSexDescription("X", "1"), "Mixed"},
        {"unknown category's sex", GetSexDescription("F", "77"), "Sex Description Unknown"},
        {"linked: All", QString::number(CategoryLinksToAccounts(QStringLiteral("all"))), "1"},
        {"linked: cattle", QString::number(CategoryLinksToAccounts(QStringLiteral("Cattle"))), "0"},
        {"job category", GetJobCategory(0, QStringLiteral("LS_StkdPdks"), QStringLiteral("MobID")), ""},
        {"agistment farm without the farm", GetAgistmentFarmName(), "Agisted Livestock"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.Name;
    // Extra SQL text in the table name must end in an exception, not in the empty text that job 0
    // gave above.
    EXPECT_THROW(GetJobCategory(1, QStringLiteral("LS_StkdPdks; DROP"), QStringLiteral("MobID")), std::exception);

    // The client-company mode reads the sub-category's own settings; a missing one keeps the defaults.
    Modes(false, true);
    EXPECT_EQ(GetSubCatMaxReportYears("1", "A"), 4);
    EXPECT_EQ(GetSubCatMaxReportYears("1", "Z"), 10);
    EXPECT_TRUE(GetSubCatOmitFirstYear("1", "A"));
    // In this mode the sub-category's SexMales setting decides and the sex code does not: "A" has
    // it set, so even "F" is male, while "B" is not male even for "M". Outside the mode, "B" with
    // "m" was male.
    EXPECT_TRUE(IsSubCatMale("1", "A", "F"));
    EXPECT_FALSE(IsSubCatMale("1", "B", "M"));
}

TEST_F(Lookups, FarmAndCategoryPickers)
{
    // The name sorts before Hillside, so finding it after Riverbend shows that the agistment farm
    // is appended behind the ordinary farms and not sorted in with them. The first flag adds this
    // item, the second the transferred-in one.
    Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, -10, 'Aagisted')"));
    EXPECT_EQ(Texts(FarmComboItems(true, true)),
              (QStringList{"Hillside=2", "Riverbend=1", "Aagisted=-10", "Transferred In Livestock=-20"}));
    EXPECT_EQ(Texts(FarmComboItems(false, false)), (QStringList{"Hillside=2", "Riverbend=1"}));
    // The filter applies to the combo as soon as it is registered. It is cleared again after one
    // check because an empty entry lets the farms through and the later lists are expected
    // unfiltered.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) { return Farm == u"Riverbend"; };
    EXPECT_EQ(Texts(FarmComboItems(false, false)), QStringList{"Riverbend=1"});
    Registry::Entry<FarmFilterServices::TFarmFilter>() = {};

    // A longer agistment farm name (data from before the column held 20 characters) is cut to 20, in the combo as
    // in the look-up, so the mob lists still know the item for the agistment farm (no yards mobs offered there).
    Raw(QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE Farms SET Farm = 'Agisted Livestock Away Farms' "
                       "WHERE FarmID = -10"));
    // 7 letters, a blank, 9 letters and a blank make 18, so the cut at 20 keeps just "Aw" of the
    // third word.
    EXPECT_EQ(GetAgistmentFarmName(), QStringLiteral("Agisted Livestock Aw"));
    const TLookupItems withAgistment = FarmComboItems(true, false);
    ASSERT_FALSE(withAgistment.isEmpty());
    EXPECT_EQ(withAgistment.last().Text, GetAgistmentFarmName());
    EXPECT_EQ(withAgistment.last().ID, kAgistmentFarmID);
    EXPECT_EQ(LSStockingQueries::FillMobPdkListAtDate(LSStockingQueries::mtNone, withAgistment.last().Text,
                                                      LSStockingQueries::AllCategories, false, Day(20), 0, -1, 0, false,
                                                      false, false, false, 0, 0)
                  .Result,
              -1);

    // The steers' statistics lie on Hillside once they moved there; transferred-in mobs by their flag.
    Move(MobSteers, Yards, {{PdkRidge, 20, 0}}, Day(5), QStringLiteral("Steers"));
    // Job 9's row serves two checks: it ties the cattle to Hillside through the Ridge paddock for
    // the farm-restricted list, and it is what GetJobCategory(9, ...) reads at the end of the
    // test.
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate) VALUES (1, 9, %1, %2, %3)")
             .arg(MobSteers)
             .arg(PdkRidge)
             .arg(double(Day(5))));
    Exec(QStringLiteral("UPDATE LS_MobsList SET TransferedIN = -1 WHERE MobID = %1").arg(MobEwes));
    Exec(QStringLiteral("UPDATE LS_Categories SET NoAttributeTracking = -1 WHERE CatID = %1").arg(CatCattle));
    const QStringList all{"Cattle=2", "Sheep=1"};
    // With the first argument true both herds come back, although a farm and the transferred-in
    // choice are passed as well.
    EXPECT_EQ(Texts(CategoryListItems(true, FarmHill, false, true, false, false, true)), all);
    // Now the farm restricts the list, and only the cattle have statistics on Hillside. In the
    // next check the transferred-in flag set on the ewes leaves only the sheep.
    EXPECT_EQ(Texts(CategoryListItems(false, FarmHill, false, false, false, false, false)), QStringList{"Cattle=2"});
    EXPECT_EQ(Texts(CategoryListItems(false, 0, false, true, false, false, false)), QStringList{"Sheep=1"});
    EXPECT_EQ(Texts(CategoryListItems(false, 0, false, false, false, false, true)), all);
    Modes(false, true);
    // In this mode the last argument drops the cattle because of their NoAttributeTracking mark.
    // The sheep are listed although they have nothing on Hillside, so the farm no longer restricts
    // the list.
    EXPECT_EQ(Texts(CategoryListItems(false, FarmHill, false, false, false, false, true)), QStringList{"Sheep=1"});

    // "All" first: outside the station modes; in the client-company mode for three operations only.
    EXPECT_EQ(Texts(CategoryComboItems(true, 0, false)), all);
    // The client-company mode is still on, so the operation is the only thing that changes between
    // the list above and the next one. The ID stays set for the remaining combo checks.
    LSJobServices::LSWizardData().OperationID = 1158;
    EXPECT_EQ(Texts(CategoryComboItems(true, 0, false)).first(), QStringLiteral("All=0"));
    Modes(true, false);
    EXPECT_EQ(Texts(CategoryComboItems(true, 0, false)), all);
    Modes(false, false);
    EXPECT_EQ(Texts(CategoryComboItems(true, 0, false)), (QStringList{"All=0", "Cattle=2", "Sheep=1"}));

    // "B" ahead of "A" shows that the list does not follow the codes. A blank category gives an
    // empty list, not the sub-categories of all herds.
    EXPECT_EQ(Texts(SubCategoryComboItems(QStringLiteral("Sheep"))), (QStringList{"Crossbred=B", "Merino=A"}));
    EXPECT_TRUE(SubCategoryComboItems(QStringLiteral(" ")).isEmpty());
    EXPECT_EQ(GetJobCategory(9, QStringLiteral("LS_MobStats"), QStringLiteral("MobID")), QStringLiteral("Cattle"));
}

TEST_F(Lookups, CategoriesAndSubCategoriesWrittenWithQuotesInTheirNames)
{
    TCategoryRecord goats;
    goats.Category = QStringLiteral("Goat's \"best\"");
    goats.Males = QStringLiteral("Bucks");
    goats.CatID = 7;
    goats.LinkToAccounts = true;
    goats.DefaultLSUnitRating = 0.8;
    AddCategoryRecord(goats);
    // Finding the herd by its name again shows that both kinds of quote were stored and matched
    // unchanged.
    EXPECT_EQ(GetCategoryID(goats.Category), 7);
    TSubCategoryRecord kids;
    kids.SubCategory = QStringLiteral("Kid's");
    kids.SubCatID = QStringLiteral("K");
    kids.MaxReportYears = 3;
    AddSubCategoryRecord(goats.Category, kids);
    // No herd has this name, so nothing may be written; the last query of the test would show a
    // second row otherwise.
    AddSubCategoryRecord(QStringLiteral("Nobody's"), kids);
    goats.Category = QStringLiteral("Goats \"renamed\"");
    goats.CatID = 8;
    // The first argument picks the row and the record supplies the new values, its ID included, so
    // herd 7 becomes herd 8. The call for 99 matches no row and must not create one.
    UpdateCategoryRecord(7, goats);
    UpdateCategoryRecord(99, goats);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, Category, Males, LinkToAccounts, DefaultLSUnitRating FROM "
                                       "LS_Categories WHERE CatID > 2")),
              QStringList{"8|Goats \"renamed\"|Bucks|True|0.8"});
    // The sub-category still stands under 7: renumbering a herd through UpdateCategoryRecord does
    // not carry its sub-categories along.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, SubCatID, SubCategory, MaxReportYears FROM LS_SubCats WHERE "
                                       "CatID > 2")),
              QStringList{"7|K|Kid's|3"});
}

TEST_F(Lookups, StockClassesCopiedBetweenHerds)
{
    // The new herd has no classes yet, so whatever appears under 3 was copied there.
    Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category) VALUES (1, 3, 'Goats')"));
    const QString classes = QStringLiteral("SELECT CatID, SubCatID, SubCategory FROM LS_SubCats ORDER BY CatID, "
                                           "SubCatID");
    // Outside the client-company mode, or with no template picked, nothing changes.
    Registry::Entry<LSLookups::TCategoryPicker>() = [] { return CatSheep; };
    const QStringList before = QueryRows(classes);
    AutoFillQuvoSubCategories(3, false, QString());
    EXPECT_EQ(QueryRows(classes), before);
    Modes(false, true);
    AutoFillQuvoSubCategories(3, false, QString());
    // The rows are ordered by CatID, so the two copies for herd 3 simply follow the three rows
    // from before.
    EXPECT_EQ(QueryRows(classes), before + QStringList({"3|A|Merino", "3|B|Crossbred"}));
    // Sheep's "B" for every herd with a class other than "B" (the cattle); "No" changes nothing; only an
    // administrator is asked.
    UserCaps::SetUserIsAdmin(false);
    AutoFillQuvoSubCategories(CatSheep, true, QStringLiteral("B"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    UserCaps::SetUserIsAdmin(true);
    // 7 is the message box's No and 6, used further down, its Yes.
    Shell.MessageAnswers = {7};
    AutoFillQuvoSubCategories(CatSheep, true, QStringLiteral("B"));
    // Still three original rows and two copies, which covers both the call without administrator
    // rights and the one answered No.
    EXPECT_EQ(QueryRows(classes).size(), 5);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you wish to create this Stock Class for ALL Herds?\n\nSelect "
                                                     "\"No\" to create Stock Class just for this Herd"));
    Shell.MessageAnswers = {6};
    AutoFillQuvoSubCategories(CatSheep, true, QStringLiteral("B"));
    // Only the cattle gain a row. Herd 3 already has its "B" from the first copy and does not get
    // a second one.
    EXPECT_EQ(QueryRows(classes), (QStringList{"1|A|Merino", "1|B|Crossbred", "2|A|Angus", "2|B|Crossbred",
                                               "3|A|Merino", "3|B|Crossbred"}));
    // Four rows lie above CatID 1 and Count(DISTINCT) skips NULL; 3 is the number of rows made by
    // copying: 3|A, 3|B and 2|B.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(DISTINCT URI) FROM LS_SubCats WHERE CatID > 1")),
              QStringLiteral("3"));
}

TEST_F(Lookups, TheAgistmentFarmAndItsPaddocksOnDemand)
{
    Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID = -10"));
    EXPECT_TRUE(LSAgistment::MakeAgistmentFarm());
    // The second call finds the farm and still reports success; the query below returns one row,
    // not two.
    EXPECT_TRUE(LSAgistment::MakeAgistmentFarm());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Farm, UserPick FROM Farms WHERE FarmID = -10")),
              QStringList{"Agisted Livestock|True"});

    int first = 0, again = 0;
    EXPECT_TRUE(LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("Station's"), first, true, -1));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // An existing paddock of that name counts as success: its ID is handed back through the
    // reference, with a note to the user.
    EXPECT_TRUE(LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("Station's"), again, true, 5));
    EXPECT_EQ(again, first);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Agistment Paddock already exists."));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Pdk, IsCurrent, HasADG, AgistedToClientID, DseArea FROM PdkStats "
                                       "WHERE FarmID = -10")),
              QStringList{QStringLiteral("%1|Station's|True|True|-|0").arg(first)});

    // The ewes go to the station and are marked agisted; the outline holds the station and the ewes, no yards.
    Exec(QStringLiteral("UPDATE Farms SET Farm = 'Agisted Livestock' WHERE FarmID = -10"));
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobEwes));
    Move(MobEwes, Yards, {{first, 30, 0}}, Day(5), QStringLiteral("Away"));
    EXPECT_TRUE(LSAgistment::IsMobOnAgistment(MobEwes));
    EXPECT_FALSE(LSAgistment::IsMobOnAgistment(MobRams));
    // A mob without a row answers false, just like one at home.
    EXPECT_FALSE(LSAgistment::IsMobOnAgistment(4242));
    const LSStockingQueries::TMobPdkList outline =
        LSAgistment::FillAgistedAwayMobsOutline(-1, false, Day(6), QString(), 0);
    // Each item becomes level:paddock. A heading carries no mob and so reads "0:0"; the ewes' line
    // carries the station's paddock ID.
    QStringList items;
    for (const LSStockingQueries::TMobPdkItem &i : outline.Items)
        items << QStringLiteral("%1:%2").arg(i.Level).arg(i.Mob ? i.Mob->PdkID : 0);
    EXPECT_EQ(items, (QStringList{QStringLiteral("0:0"), QStringLiteral("1:%1").arg(first)}));
}
