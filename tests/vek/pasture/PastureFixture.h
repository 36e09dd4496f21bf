#pragma once
// The livestock client of LivestockFixture with what the pasture planner reads: livestock types, monthly intake
// and growth-rate defaults, one paddock's own monthly rates, years of pasture records, program and user stock
// classes, a nitrogen fertiliser and a feed. Plans are written through the store. Every plan table can be taken
// as a snapshot to show that a failed write left nothing behind.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/base/Registry.h"
#include "vek/pasture/PBGlobals.h"

#include <QMap>

class TPastureTest : public TLivestockTest {
protected:
    static constexpr int ClassEwes = 1 /* program, sheep */, ClassLambs = 2 /* user, sheep */,
                         ClassSteers = 3 /* user, cattle */;
    static constexpr int ConUrea = 501 /* nitrogen 46 % */, ConHay = 502 /* feed, 1 kg per DSE */;

    void SetUp() override
    {
        TLivestockTest::SetUp();
        PB_Globals::ResetState();
        UseConfigTables();
        InsertRows(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName)"),
                   {QStringLiteral("0, 'Cattle'"), QStringLiteral("1, 'Sheep'"), QStringLiteral("3, 'Goats'")});
        for (int m = 1; m <= 12; ++m) {
            Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (%1, %2)")
                     .arg(m)
                     .arg(m == 6 ? QStringLiteral("0") : QStringLiteral("1.2")));
            Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (%1, 10)").arg(m));
        }
        // The ridge has rates of its own in March and April only.
        InsertRows(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID, TheMonth, PGR)"),
                   {QStringLiteral("12, 3, 25"), QStringLiteral("12, 4, 30")});
        InsertRows(QStringLiteral("INSERT INTO PB_StockClasses (ClientID, LivestockType, StockClassID, StockClass, "
                                  "Color, UserDefined)"),
                   {QStringLiteral("1, 1, 1, 'Ewes', 255, 0"), QStringLiteral("1, 1, 2, 'Lambs', 65280, -1"),
                    QStringLiteral("1, 0, 3, 'Steers', 16711680, -1")});
        InsertRows(QStringLiteral("INSERT INTO Units (UnitID, Unit)"), {QStringLiteral("71, 'kg/ha'")});
        InsertRows(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits, "
                                  "FeedKgPerDay)"),
                   {QStringLiteral("1, 501, 'Urea', 1, 71, 0"), QStringLiteral("1, 502, 'Hay', 32, 71, 1"),
                    QStringLiteral("1, 503, 'Glyphosate', 2, 71, 0")});
        InsertRows(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, Percent)"),
                   {QStringLiteral("501, 1, 46"), QStringLiteral("501, 2, 5")});
    }
    void TearDown() override
    {
        Registry::Entry<PB_Globals::TWriteHook>() = nullptr;
        PB_Globals::ResetState();
        ConfigFiler::FinaliseConfigFiler();
        TLivestockTest::TearDown();
    }

    // A plan through the store, covering the paddocks and using the classes.
    static void MakePlan(int BudgetID, const QString &Name, TDateTime Start, int Mode, int Periods, int FarmID,
                         const QList<int> &Paddocks, const QList<int> &Classes, double Existing = 0,
                         double Residual = 0)
    {
        PB_Globals::InsertBudget(BudgetID, Name, Periods, Start, false, TCurrency::FromDouble(Existing),
                                 TCurrency::FromDouble(Residual), Mode, 0, FarmID);
        for (int pdk : Paddocks)
            PB_Globals::Write(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID, PdkID) VALUES (%1, %2)")
                                  .arg(BudgetID)
                                  .arg(pdk));
        for (int sc : Classes)
            PB_Globals::Write(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) "
                                             "VALUES (1, %1, %2)")
                                  .arg(BudgetID)
                                  .arg(sc));
    }

    static QStringList SortedRows(const QString &SQL)
    {
        QStringList rows = QueryRows(SQL);
        rows.sort();
        return rows;
    }

    // Every row of every plan table, for comparing before and after.
    static QMap<QString, QStringList> Snapshot()
    {
        QMap<QString, QStringList> tables;
        for (const QString &t : PB_Globals::PlanTables())
            tables[t] = SortedRows(QStringLiteral("SELECT * FROM %1").arg(t));
        tables[QStringLiteral("PB_StockClasses")] =
            QueryRows(QStringLiteral("SELECT * FROM PB_StockClasses ORDER BY StockClassID"));
        return tables;
    }

    // The write hook raises at the Nth statement that starts with Prefix (counted from 1).
    static void FailAt(const QString &Prefix, int N)
    {
        Registry::Entry<PB_Globals::TWriteHook>() = [Prefix, N, count = 0](const QString &SQL) mutable {
            if (SQL.startsWith(Prefix) && ++count == N)
                throw EDatabaseError(QStringLiteral("injected failure"));
        };
    }
};
