/*
 * Seeds the livestock database before each test with a month of known rows, so that the tables the
 * builders fill can be compared with sums worked by hand. SetUp lets the base fixture create its
 * data first, then changes categories and mobs found there, clears the stocking, number-change and
 * diary rows and inserts its own. Number changes carry their own stock-return class and year for
 * the standard builder, while the other builders group the same rows by the mob's sub-category and
 * birth year. Tests and a derived fixture rely on the job numbers and amounts, so a changed value
 * here shifts their expected results.
 */
#pragma once
// The livestock client of LivestockFixture with a month of stock return data (July 2024): report years per
// sub-category (one omitting its first year), stock-return sub-categories with their order, mobs born long ago,
// recently, in the future and never recorded, stocking rows across the month (one in and out on the same day, the
// last diary day on 31 July), number changes of every kind (group transfers both ways, agistment away and back,
// agistment in, a sale off farm), a split, a reclassification and recorded deaths. The cattle category is named with
// both quotes, ";" and "%2".

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LSBoundSQL.h"

class TStockReturnTest : public TLivestockTest {
protected:
    // The quotes would break SQL text joined from strings, and "%2" would be taken as a
    // placeholder by a later QString::arg, so a builder has to bind this name rather than paste it
    // in.
    inline static const QString Cattle = QStringLiteral("Cattle O'Neil \"Big\";%2");
    inline static const QString Sheep = QStringLiteral("Sheep");

    void SetUp() override
    {
        // The base must run first: the statements below are partly UPDATEs, which change nothing
        // when the category, sub-category or mob row doesn't exist yet.
        TLivestockTest::SetUp();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        using LSBoundSQL::Exec;
        using LSBoundSQL::Insert;
        Exec(QStringLiteral("UPDATE LS_Categories SET Category = :c WHERE CatID = 2"), {{QStringLiteral("c"), Cattle}});
        // This table is in another database, VEKCBLocal, so the statement names it explicitly. The
        // consolidated builder's rows show this name as BusinessUnit beside ClientID 1.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, IsActive) VALUES (1, :n, -1)"),
                             {{QStringLiteral("n"), QStringLiteral("Riverbend O'Neil \"Big\";%2")}},
                             QStringLiteral("VEKCBLocal"));
        // Years counts the classes including mixed age. For a period ending in 2024, sheep A gives
        // 2024, 2023 and MX; sheep B omits its first year and gives 2023, 2022 and MX; cattle A
        // gives 2024 and MX. SR links each sub-category to a row of srs below.
        const struct {
            int CatID;
            const char *Sub;
            int Years, Omit, Males, SR;
        } subs[] = {{1, "A", 3, 0, -1, 2}, {1, "B", 3, -1, 0, 1}, {2, "A", 2, 0, 0, 3}};
        for (const auto &s : subs)
            Exec(QStringLiteral("UPDATE LS_SubCats SET MaxReportYears = :y, OmitFirstYear = :o, SexMales = :m, "
                                "SRSubCatID = :sr WHERE CatID = :c AND SubCatID = :s"),
                 {{QStringLiteral("y"), s.Years},
                  {QStringLiteral("o"), s.Omit},
                  {QStringLiteral("m"), s.Males},
                  {QStringLiteral("sr"), s.SR},
                  {QStringLiteral("c"), s.CatID},
                  {QStringLiteral("s"), QString::fromLatin1(s.Sub)}});
        // The standard builder uses these year limits instead of those in subs: Lambs and Calves
        // keep 2024 and MX, Adults keep 2024, 2023 and MX.
        const struct {
            int SRCat, SR;
            const char *Name;
            int Years, Order;
        } srs[] = {{1, 1, "Lambs", 2, 1}, {1, 2, "Adults", 3, 2}, {2, 3, "Calves", 2, 1}};
        for (const auto &s : srs)
            Insert(QStringLiteral("LS_SRSubCats"), {{QStringLiteral("ClientID"), 1},
                                                    {QStringLiteral("SRCatID"), s.SRCat},
                                                    {QStringLiteral("SRSubCatID"), s.SR},
                                                    {QStringLiteral("SRSubCategory"), QString::fromLatin1(s.Name)},
                                                    {QStringLiteral("MaxReportYears"), s.Years},
                                                    {QStringLiteral("ReportOrder"), s.Order}});
        // Each year reaches a different branch of the year key. With three classes ending in 2024,
        // 2023 keeps its key, 2020 becomes MX, the empty year counts as 0 and becomes MX, and 2025
        // keeps its own key although it lies after the end. With ten classes, 2020 and 2022 keep
        // their keys too.
        const struct {
            int Mob;
            const char *Year;
        } years[] = {{LivestockFixture::MobRams, "2023"},
                     {LivestockFixture::MobEwes, "2020"},
                     {LivestockFixture::MobWethers, ""},
                     {LivestockFixture::MobMixed, "2025"},
                     {LivestockFixture::MobSteers, "2022"}};
        for (const auto &y : years)
            Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = :y WHERE MobID = :m"),
                 {{QStringLiteral("y"), QString::fromLatin1(y.Year)}, {QStringLiteral("m"), y.Mob}});

        // The base fixture's rows would otherwise be added to the hand-worked sums.
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks"), {});
        Exec(QStringLiteral("DELETE FROM LS_MobStats"), {});
        Exec(QStringLiteral("DELETE FROM LA_Diary"), {});
        using namespace LivestockFixture;
        // An Out of 0 goes with Current true and marks a stay that is still open. The rams leave
        // one paddock and enter the next on 15 July, so their 40 head must count once at either
        // end of the month. The mixed mob's stay ends on 10 July, giving 12 opening and 0 closing.
        const struct {
            int Mob, Pdk, Tally;
            TDateTime In, Out;
            bool Current;
        } stocking[] = {
            {MobRams, PdkTop, 40, Day(1, 6), Day(15), false}, {MobRams, PdkRidge, 40, Day(15), 0, true},
            {MobEwes, PdkFlat, 30, Day(10, 6), 0, true},      {MobEwes, PdkTop, 5, Day(20, 6), Day(20, 6), false},
            {MobWethers, PdkGully, 25, Day(1, 6), 0, true},   {MobMixed, PdkTop, 12, Day(1, 6), Day(10), false},
            {MobSteers, PdkRidge, 20, Day(1, 5), 0, true},
        };
        int id = 9000;
        for (const auto &r : stocking)
            Insert(QStringLiteral("LS_StkdPdks"), {{QStringLiteral("StkdID"), ++id},
                                                   {QStringLiteral("ClientID"), 1},
                                                   {QStringLiteral("MobID"), r.Mob},
                                                   {QStringLiteral("PdkID"), r.Pdk},
                                                   {QStringLiteral("TheDate"), double(r.In)},
                                                   {QStringLiteral("TheTime"), 0.0},
                                                   {QStringLiteral("OutDate"), LSBoundSQL::DateOrNull(r.Out)},
                                                   {QStringLiteral("OutTime"), 0.0},
                                                   {QStringLiteral("Current"), LSBoundSQL::YesNo(r.Current)},
                                                   {QStringLiteral("Tally"), r.Tally},
                                                   {QStringLiteral("DSE"), 1.5},
                                                   {QStringLiteral("JobNo"), 0},
                                                   {QStringLiteral("Sequence"), 0}});
        Insert(QStringLiteral("LA_Diary"), {{QStringLiteral("ClientID"), 1},
                                            {QStringLiteral("JobNo"), 1},
                                            {QStringLiteral("TheDate"), double(Day(31))}});
        // The number changes: mob, day, paddock, activity, column values, stock-return class and year.
        const struct {
            int Mob;
            TDateTime Date;
            int Pdk, Activity;
            LSBoundSQL::TBinds Values;
            int SR, YearNumber;
        } stats[] = {
            {MobRams, Day(5), PdkTop, 1160, {{QStringLiteral("Births"), 5}}, 2, 2024},
            {MobRams, Day(6), PdkTop, 1162, {{QStringLiteral("Sales"), 3}}, 2, 2023},
            {MobRams, Day(7), PdkTop, 1174, {{QStringLiteral("Transfers"), 4}}, 2, 2023},
            {MobRams, Day(8), PdkTop, 1165, {{QStringLiteral("Transfers"), 6}}, 2, 2023},
            {MobEwes,
             Day(3),
             PdkFlat,
             1163,
             {{QStringLiteral("Deaths"), 2.0}, {QStringLiteral("Losses"), 2.0}, {QStringLiteral("Strays"), 1.0}},
             2,
             2020},
            {MobEwes, Day(4), PdkFlat, 1161, {{QStringLiteral("Rations"), 1}, {QStringLiteral("Purchases"), 7}}, 2, 0},
            {MobWethers, Day(9), PdkGully, 1172, {{QStringLiteral("Agistments"), -10}}, 1, 2024},
            {MobWethers, Day(20), PdkGully, 1173, {{QStringLiteral("Agistments"), 4}}, 1, 2024},
            {MobSteers, Day(12), PdkRidge, 1156, {{QStringLiteral("Agistments"), 5}}, 3, 2023},
            {MobRams, Day(20, 6), PdkTop, 1160, {{QStringLiteral("Births"), 9}, {QStringLiteral("Losses"), 1.0}}, 2, 2024},
            {MobMixed,
             Day(14),
             PdkTop,
             1163,
             {{QStringLiteral("Deaths"), -1.0}, {QStringLiteral("Corrections"), 2}},
             1,
             2025},
            {MobSteers, Day(15), OffFarm, 1162, {{QStringLiteral("Sales"), 1}}, 3, 2024},
        };
        // Incremented before use, so the first row gets 501.
        int job = 500;
        for (const auto &s : stats) {
            LSBoundSQL::TBinds row{{QStringLiteral("ClientID"), 1},     {QStringLiteral("JobNo"), ++job},
                                   {QStringLiteral("Sequence"), 0},     {QStringLiteral("ActivityID"), s.Activity},
                                   {QStringLiteral("TheDate"), double(s.Date)}, {QStringLiteral("MobID"), s.Mob},
                                   {QStringLiteral("PdkID"), s.Pdk},    {QStringLiteral("SRSubCatID"), s.SR},
                                   {QStringLiteral("YearNumber"), s.YearNumber}};
            row += s.Values;
            Insert(QStringLiteral("LS_MobStats"), row);
        }
        // Three head go from the rams to the ewes: SplitsAndJoins gets -3 for the rams' class and
        // 3 for the ewes'.
        Insert(QStringLiteral("LS_Splits"), {{QStringLiteral("ClientID"), 1},
                                             {QStringLiteral("JobNo"), 600},
                                             {QStringLiteral("MobId"), MobRams},
                                             {QStringLiteral("GoneToMobID"), MobEwes},
                                             {QStringLiteral("Tally"), 3},
                                             {QStringLiteral("TheDate"), double(Day(10))}});
        // The standard builder counts this in SplitsAndJoins as well: Lambs 2024 shows -5, and
        // Adults 2023 shows 5 - 3 = 2 once the rams' split is taken off.
        Insert(QStringLiteral("LS_SRReclass"), {{QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("JobNo"), 601},
                                                {QStringLiteral("Tally"), 5},
                                                {QStringLiteral("TheDate"), double(Day(15))},
                                                {QStringLiteral("SrcSRSubCatID"), 1},
                                                {QStringLiteral("SrcYearNumber"), 2024},
                                                {QStringLiteral("DestSRSubCatID"), 2},
                                                {QStringLiteral("DestYearNumber"), 2023}});
        // Only the type 2 row reaches the standard return, as 4 deaths under Lambs MX, since 2021
        // is older than the years kept there. The 9 of type 1 must not appear in any column.
        for (const auto &[type, number] : {std::pair{2, 4}, std::pair{1, 9}})
            Insert(QStringLiteral("LS_StockNumbers"), {{QStringLiteral("ClientID"), 1},
                                                       {QStringLiteral("JobNo"), 602},
                                                       {QStringLiteral("MobID"), MobWethers},
                                                       {QStringLiteral("TheDate"), double(Day(16))},
                                                       {QStringLiteral("Number"), number},
                                                       {QStringLiteral("YearNumber"), 2021},
                                                       {QStringLiteral("TallyChangeType"), type}});
    }
    // GoogleTest runs this after a failed assertion too, so a test that turned the switch on need
    // not turn it off itself.
    void TearDown() override
    {
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        TLivestockTest::TearDown();
    }
    // May be called between builds within one test, to run them over the same data in both modes.
    static void UseQuvo(bool On) { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, On); }
};
