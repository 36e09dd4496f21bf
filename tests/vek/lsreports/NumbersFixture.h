#pragma once
// The month of stock return data with money and causes added for the livestock numbers reports: two sales of the
// rams (3 head at 50 kg and $4/kg for $600 with $30 misc. costs; 2 head at 60 kg and $5/kg for $600 with $10 misc.
// income) and the steers' sale off farm (1 head, 400 kg, $3/kg, $1200); the ewes' purchase of 7 for $770 with $70
// misc. costs and the wethers' 3 for $300; the ewes' death job with two causes (one named with both quotes); a
// find cancelling a loss of the mixed mob; kills for use by an employee, by the dogs and one reinstated.

#include "tests/vek/lsreports/StockReturnFixture.h"

class TNumbersTest : public TStockReturnTest {
protected:
    inline static const QString Employee = QStringLiteral("Jo O'Neil \"Big\"");

    void SetUp() override
    {
        TStockReturnTest::SetUp();
        using LSBoundSQL::Exec;
        using LSBoundSQL::Insert;
        using namespace LivestockFixture;
        // Job 502: the rams' sale, 506: the ewes' rations and purchase, 505: the ewes' deaths, 512: the steers' sale.
        Exec(QStringLiteral("UPDATE LS_MobStats SET AveWeight = 50, PriceKg = 4, TotVal = 600, MiscCosts = 30, "
                            "SaleGroup = 'RA' WHERE JobNo = 502"),
             {});
        Exec(QStringLiteral("UPDATE LS_MobStats SET AveWeight = 400, PriceKg = 3, TotVal = 1200, SaleGroup = 'ST' "
                            "WHERE JobNo = 512"),
             {});
        Exec(QStringLiteral("UPDATE LS_MobStats SET TotVal = 770, MiscCosts = 70 WHERE JobNo = 506"), {});
        const struct {
            int Job, Mob;
            TDateTime Date;
            int Pdk, Activity;
            LSBoundSQL::TBinds Values;
        } more[] = {
            {520, MobWethers, Day(18), PdkGully, 1161, {{QStringLiteral("Purchases"), 3}, {QStringLiteral("TotVal"), 300.0}}},
            {521, MobMixed, Day(2), PdkTop, 1163, {{QStringLiteral("Losses"), 1.0}}},
            {522, MobMixed, Day(25), PdkTop, 1163, {{QStringLiteral("Losses"), -1.0}}},
            {523,
             MobRams,
             Day(16),
             PdkRidge,
             1162,
             {{QStringLiteral("Sales"), 2},
              {QStringLiteral("AveWeight"), 60.0},
              {QStringLiteral("PriceKg"), 5.0},
              {QStringLiteral("TotVal"), 600.0},
              {QStringLiteral("MiscIncome"), 10.0},
              {QStringLiteral("SaleGroup"), QStringLiteral("RA")}}},
        };
        for (const auto &m : more) {
            LSBoundSQL::TBinds row{{QStringLiteral("ClientID"), 1},     {QStringLiteral("JobNo"), m.Job},
                                   {QStringLiteral("Sequence"), 0},     {QStringLiteral("ActivityID"), m.Activity},
                                   {QStringLiteral("TheDate"), double(m.Date)}, {QStringLiteral("MobID"), m.Mob},
                                   {QStringLiteral("PdkID"), m.Pdk}};
            row += m.Values;
            Insert(QStringLiteral("LS_MobStats"), row);
        }
        for (const auto &[id, name] : {std::pair{1, QStringLiteral("Fox")}, std::pair{2, QStringLiteral("Heat O'Neil \"Big\"")}}) {
            Insert(QStringLiteral("LS_Fates"), {{QStringLiteral("FateID"), id}, {QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("Name"), name}});
            Insert(QStringLiteral("LS_DeathCauses"), {{QStringLiteral("ClientID"), 1},
                                                      {QStringLiteral("JobNo"), 505},
                                                      {QStringLiteral("MobID"), MobEwes},
                                                      {QStringLiteral("PdkID"), PdkFlat},
                                                      {QStringLiteral("FateID"), id},
                                                      {QStringLiteral("NumberOfDeaths"), 1}});
        }
        Insert(QStringLiteral("InvSuppliers"), {{QStringLiteral("SupplierID"), 50},
                                                {QStringLiteral("ClientID"), 1},
                                                {QStringLiteral("Supplier"), Employee},
                                                {QStringLiteral("SupplierNumber"), QStringLiteral("E7")}});
        Insert(QStringLiteral("ClientBudget"), {{QStringLiteral("ID"), 1}, {QStringLiteral("ChildName"), QStringLiteral("Main Unit")}});
        const struct {
            const char *Table;
            int Job, Mob, Pdk;
            const char *Purpose;
            int Employee, Deaths;
        } kills[] = {{"LS_RationDetails", 506, MobEwes, PdkFlat, "1", 50, 1},
                     {"LS_RationDetails", 508, MobWethers, PdkGully, "2", 0, 2},
                     {"LS_ReinstRationDetails", 501, MobRams, PdkTop, "1", 50, 1}};
        for (const auto &k : kills)
            Insert(QLatin1String(k.Table), {{QStringLiteral("ClientID"), 1},
                                            {QStringLiteral("JobNo"), k.Job},
                                            {QStringLiteral("MobID"), k.Mob},
                                            {QStringLiteral("PdkID"), k.Pdk},
                                            {QStringLiteral("Purpose"), QLatin1String(k.Purpose)},
                                            {QStringLiteral("EmployeeID"), k.Employee},
                                            {QStringLiteral("NumberOfDeaths"), k.Deaths}});
    }
};
