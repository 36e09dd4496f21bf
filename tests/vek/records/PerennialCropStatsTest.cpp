// Perennial crop summaries: the sync with the plantings, the clean-up outside a planting's seasons, the rows of
// a season built once per season (and per budget) until its mark is cleared, and the marks themselves.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PerennialCropStats.h"

namespace CF = CroppingFixture;

namespace {

// Exercises the stored summary rows of perennial plantings and the configuration marks that say a
// season's rows are already built. Ensure builds a season's rows and sets its mark, sync and
// clean-up delete rows that no longer fit and drop the marks of those seasons, and
// ClearPerennialsConfigDomains removes marks so that the next Ensure builds again. Live rows use
// CropStats and marks such as Perennials_2025; in budget mode the same calls use CropStats_Budget
// and marks ending in the budget's ID. Budget mode and configuration outlive a single call, so
// each test has to leave them reset.
class PerennialCropStats : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
    }
    // Budget mode is shared state, and a test that ends early can leave it on, so it is switched
    // off first, while the configuration and database still exist. The base class goes last
    // because the steps before it may need what it set up.
    void TearDown() override
    {
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // Writes a row with fixed values, Area 3 and CropID 1, which differ from what the sync test
    // expects for the real planting. A live row gets BudgetID 0.
    void PlantingRow(const QString &Table, int PdkID, const QString &Year, int PerennialID, int BudgetID = 0)
    {
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, PdkID, [Year], CropCode, CropID, Area, PerennialID, BudgetID) "
                            "VALUES (1, %2, '%3', 'P', 1, 3, %4, %5)")
                 .arg(Table)
                 .arg(PdkID)
                 .arg(Year)
                 .arg(PerennialID)
                 .arg(BudgetID));
    }
    QString Rows(const QString &Table, const QString &Where)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, Where));
    }
    void Mark(const QString &Domain) { ConfigFiler::SetConfigBoolean(3, Domain, true); }
    // The default is false, so a mark that was removed and one that was never set read the same.
    bool Marked(const QString &Domain) { return ConfigFiler::GetConfigBoolean(3, Domain, false); }
};

TEST_F(PerennialCropStats, SyncKeepsOnlyRowsOfLivingPlantingsOnTheirPaddock)
{
    const QString table = QStringLiteral("CropStats"), budget = QStringLiteral("CropStats_Budget");
    PlantingRow(table, CF::PdkVines, CF::SeasonNew, 99);     // no such planting
    PlantingRow(budget, CF::PdkVines, CF::SeasonNew, 99, CF::BudgetID);
    PlantingRow(table, CF::PdkTop, CF::SeasonNew, CF::PerennialBlock); // another paddock
    PlantingRow(table, CF::PdkVines, QStringLiteral("2030"), CF::PerennialBlock); // no paddock-year summary
    // Spoils crop and area on all rows of the planting, so finding area 15 and Shiraz afterwards
    // proves that the sync copied them back from the planting and did not merely leave the rows
    // alone.
    Exec(QStringLiteral("UPDATE CropStats SET Area = 3, CropID = 1 WHERE PerennialID = %1").arg(CF::PerennialBlock));
    Mark(QStringLiteral("Perennials_2030"));
    Mark(QStringLiteral("Perennials_2024"));
    PadGlobals::SyncPerennialCropStats();
    EXPECT_EQ(Rows(table, "PerennialID = 99"), "0");
    EXPECT_EQ(Rows(budget, "PerennialID = 99"), "0");
    EXPECT_EQ(Rows(table, QStringLiteral("PerennialID = %1 AND PdkID <> %2").arg(CF::PerennialBlock).arg(CF::PdkVines)),
              "0");
    EXPECT_EQ(Rows(table, "[Year] = '2030'"), "0");
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2030")));
    // The planting's own rows stay, with its crop and area; annual crops are untouched.
    EXPECT_EQ(Rows(table, QStringLiteral("PerennialID = %1 AND Area = 15 AND CropID = %2")
                              .arg(CF::PerennialBlock)
                              .arg(CF::CropShiraz)),
              "2");
    EXPECT_EQ(Rows(table, QStringLiteral("PdkID = %1").arg(CF::PdkTop)), "4");
}

TEST_F(PerennialCropStats, CleanupRemovesSeasonsOutsideThePlantingsLife)
{
    // Both ends of the planting's life are inclusive. With retirement in 2023, the rows of 2009
    // and 2024 go while those of 2010 and 2023 stay.
    Exec(QStringLiteral("UPDATE PerennialCrops SET RetiredYear = '2023' WHERE AutoRecID = %1").arg(CF::PerennialBlock));
    PlantingRow(QStringLiteral("CropStats"), CF::PdkVines, QStringLiteral("2009"), CF::PerennialBlock);
    PlantingRow(QStringLiteral("CropStats"), CF::PdkVines, QStringLiteral("2010"), CF::PerennialBlock);
    Mark(QStringLiteral("Perennials_2024"));
    Mark(QStringLiteral("Perennials_2010"));
    PadGlobals::CleanupPerennialCropStatsRecords(QString::number(CF::PerennialBlock));
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), QStringLiteral("PerennialID = %1").arg(CF::PerennialBlock)), "2");
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), QStringLiteral("PerennialID = %1 AND [Year] IN ('2010', '2023')")
                                                    .arg(CF::PerennialBlock)),
              "2");
    // A season that lost a row must lose its mark too, or Ensure would take it as built. The mark
    // of 2010, whose row stayed, is kept.
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2024")));
    EXPECT_TRUE(Marked(QStringLiteral("Perennials_2010")));
    // An unknown planting: nothing happens.
    PadGlobals::CleanupPerennialCropStatsRecords(QStringLiteral("4242"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PerennialCropStats, MarksClearedByPattern)
{
    // The last name has an X where the others have an underscore. SQL LIKE reads an underscore as
    // any single character, so a pattern that did not escape it would wrongly clear this mark.
    const QStringList marks = {"Perennials_2024", "Perennials_2024_600", "Perennials_2024_601", "Perennials_2025",
                               "Perennials_2025_600", "PerennialsX2024"};
    // With a season and no budget only the plain mark goes; with budget 600 only that budget's
    // mark. The all flag takes every budget mark but spares the plain one: "100111" keeps
    // Perennials_2024 and loses _600 and _601. An empty season widens the match to all seasons,
    // and without budget or flag it clears plain and budget marks alike.
    const struct {
        const char *season;
        int budget;
        bool all;
        const char *kept; // marks left, as a bit per entry of marks
    } cases[] = {
        {"2024", 0, false, "011111"}, {"2024", 600, false, "101111"}, {"2024", 0, true, "100111"},
        {"", 0, false, "000001"},     {"", 600, false, "101101"},     {"", 0, true, "100101"},
    };
    // All marks are set again for each case, so no case depends on what an earlier one cleared.
    for (const auto &c : cases) {
        for (const QString &m : marks)
            Mark(m);
        PadGlobals::ClearPerennialsConfigDomains(QLatin1String(c.season), c.budget, c.all);
        QString kept;
        for (const QString &m : marks)
            kept += Marked(m) ? '1' : '0';
        EXPECT_EQ(kept, QLatin1String(c.kept)) << c.season << " " << c.budget << " " << c.all;
    }
}

TEST_F(PerennialCropStats, EnsureBuildsOncePerSeasonUntilTheMarkIsCleared)
{
    const QString rows = QStringLiteral("PerennialID = %1 AND [Year] = '2025'").arg(CF::PerennialBlock);
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), rows), "1");
    EXPECT_EQ(Rows(QStringLiteral("fpystats"), QStringLiteral("PdkID = %1 AND [Year] = '2025'").arg(CF::PdkVines)), "1");
    EXPECT_TRUE(Marked(QStringLiteral("Perennials_2025")));
    // Removes the row but leaves the mark. The next call must build nothing, which shows that
    // Ensure trusts the mark and does not look for rows. Code that changes plantings therefore has
    // to clear the mark to get a rebuild.
    Exec(QStringLiteral("DELETE FROM CropStats WHERE ") + rows);
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), rows), "0");
    PadGlobals::ClearPerennialsConfigDomains(QStringLiteral("2025"), 0, false);
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), rows), "1");
    // Before the planting was established: nothing; not a season: nothing.
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2005"));
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("later"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), QStringLiteral("[Year] IN ('2005', 'later')")), "0");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PerennialCropStats, BudgetRowsOnlyWhenTheBudgetAsksForThem)
{
    const QString rows = QStringLiteral("PerennialID = %1 AND BudgetID = %2").arg(CF::PerennialBlock).arg(CF::BudgetID);
    // Gives the budget its own paddock-year for 2025, so the missing crop row further down can
    // only be due to the setting.
    Exec(QStringLiteral("INSERT INTO fpystats_Budget (ClientID, PdkID, [Year], BudgetID) VALUES (1, %1, '2025', %2)")
             .arg(CF::PdkVines)
             .arg(CF::BudgetID));
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats_Budget"), rows), "0");
    // While the setting is off no mark may be left either; otherwise turning the setting on later
    // would still build nothing.
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2025_%1").arg(CF::BudgetID)));
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("PdkBudget.AutoCreatePerennials"), true);
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_EQ(Rows(QStringLiteral("CropStats_Budget"), rows), "1");
    EXPECT_TRUE(Marked(QStringLiteral("Perennials_2025_%1").arg(CF::BudgetID)));
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2025")));
    // Back in live mode, the check on CropStats proves that the budget build did not spill into
    // the live table.
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    EXPECT_EQ(Rows(QStringLiteral("CropStats"), QStringLiteral("[Year] = '2025'")), "0");
}

TEST_F(PerennialCropStats, NoPlantingsClearsEveryMark)
{
    Exec(QStringLiteral("DELETE FROM PerennialCrops"));
    Mark(QStringLiteral("Perennials_2020"));
    Mark(QStringLiteral("Perennials_2021_600"));
    // With no plantings left, a call for 2025 drops the marks of other seasons and budgets as well
    // and sets none for 2025, so a planting entered later is not skipped.
    PadGlobals::EnsurePerennialCropStatsForSeason(QStringLiteral("2025"));
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2020")));
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2021_600")));
    EXPECT_FALSE(Marked(QStringLiteral("Perennials_2025")));
}

} // namespace
