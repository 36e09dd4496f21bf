// The season estimates: the rows every current planting gets, the window's lists, Apply and typed dates.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/vineyard/CropSeasonEstimates.h"
#include "vek/vineyard/forms/CropSeasonEstimatesForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace SysUtils;

namespace {

// Seeds two farms, four blocks and five plantings, so that a season, a farm or a crop each picks a
// different subset of them. The tests either call the estimate functions directly or drive the
// window, then compare what the window lists with what the database holds.
class SeasonEstimates : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        for (const char *sql : {
                 "INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (1, 'Hilltop', 1)",
                 "INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (2, 'River \"O''Neil\"', 1)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (10, 1, 'Block A', 1)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (11, 1, 'Block B', 1)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (12, 1, 'Block C', 1)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (20, 2, 'Flats', 1)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (7, 'Shiraz', True, 1)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (8, 'Riesling', True, 1)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (-999, 'Grapes', True, 1)",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (70, 7, 'Clone 1654')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (80, 8, 'Eden')",
                 // Current plantings: two Shiraz blocks of two farms (one without a planting season), a Riesling
                 // block, a Shiraz block planted after 2007; one planting no longer current.
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, Area) "
                 "VALUES (1, 1, 10, 7, 70, '2004', True, 2.5)",
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, Area) "
                 "VALUES (2, 1, 20, 7, 70, NULL, True, 4)",
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, Area) "
                 "VALUES (3, 1, 11, 8, 80, '2007', True, 1)",
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, Area) "
                 "VALUES (4, 1, 12, 7, 70, '2009', True, 3)",
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, Area) "
                 "VALUES (5, 1, 12, 7, 70, '2001', False, 3)",
             })
            Exec(QLatin1String(sql));
    }
    void TearDown() override
    {
        // The last test installs a runner that captures one of its local variables by reference,
        // so the runner must be gone before another test could open a dialog.
        KeyForms::SetModalRunner(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Condenses the 2007 rows into one text: row count, lowest and highest planting, and how many
    // rows have a budburst date. "3:1-3:0" thus means three rows, plantings 1 to 3, none dated
    // yet.
    QString Estimates()
    {
        return Scalar(QStringLiteral("SELECT Count(*) & ':' & Min(PerennialID) & '-' & Max(PerennialID) & ':' & "
                                     "Sum(IIf(EstimatedBudBurst IS NULL, 0, 1)) FROM CropSeasonEstimates WHERE [Year] "
                                     "= '2007'"));
    }
    // Builds one line per listed row in table order, with "-" for a missing budburst date. The
    // walk uses the form's own table and leaves its cursor past the last row, so a caller that
    // wants to edit afterwards has to position it again.
    static QStringList Listed(TfmCropSeasonEstimates &Form)
    {
        QStringList rows;
        TMemTable *t = Form.tbl();
        for (t->First(); !t->Eof(); t->Next())
            rows << t->FieldByName(QStringLiteral("Farm"))->AsString() + QLatin1Char('/') +
                        t->FieldByName(QStringLiteral("Pdk"))->AsString() + QLatin1Char('/') +
                        t->FieldByName(QStringLiteral("Variety"))->AsString() + QLatin1Char('/') +
                        t->FieldByName(QStringLiteral("Area"))->AsString() + QLatin1Char('/') +
                        (t->FieldByName(QStringLiteral("EstimatedBudBurst"))->IsNull()
                             ? QStringLiteral("-")
                             : FormatDateTime(QStringLiteral("yyyy.mm.dd"),
                                              t->FieldByName(QStringLiteral("EstimatedBudBurst"))->AsFloat()));
        return rows;
    }
};

// Picks an entry by its text as a user would, so the form reacts to the index change. ASSERT_GE
// returns from this helper alone: with an unknown text the failure is recorded, the selection
// stays as it was and the calling test goes on.
void Select(QComboBox *Combo, const QString &Text)
{
    const int i = Combo->findText(Text);
    ASSERT_GE(i, 0) << Text.toStdString();
    Combo->setCurrentIndex(i);
}

} // namespace

// Works on the functions without the window: which plantings get a row, that a second call adds
// nothing, and how dates pass in and out with 0 standing for no date.
TEST_F(SeasonEstimates, EveryCurrentPlantingOfTheSeasonGetsOneRowOnce)
{
    // Plantings 1 (2004), 2 (no planting season) and 3 (2007) count for 2007. Planting 4 starts in
    // 2009 and planting 5 is not current, so the result is 3 and not 5.
    EXPECT_EQ(CropSeasonEstimates::AddMissingEstimates(QStringLiteral("2007"), 1), 3);
    EXPECT_EQ(Estimates(), QStringLiteral("3:1-3:0"));
    // The rows of the first call are found again, so a repeated call for the same season is
    // harmless and reports 0 new rows.
    EXPECT_EQ(CropSeasonEstimates::AddMissingEstimates(QStringLiteral("2007"), 1), 0);
    // An earlier season: the planting of 2007 is not there yet.
    EXPECT_EQ(CropSeasonEstimates::AddMissingEstimates(QStringLiteral("2006"), 1), 2);
    // The two rows added for 2006 belong to plantings 1 and 2. This looks for planting 3 by its
    // ID, because the count alone would not tell which planting was left out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropSeasonEstimates WHERE (PerennialID = 3) AND ([Year] = "
                                    "'2006')")),
              QStringLiteral("0"));
    // The row exists by now but its date is NULL, and the function reports that as 0.
    EXPECT_EQ(CropSeasonEstimates::GetCropSeasonEstimate(1, QStringLiteral("2007"), QStringLiteral("EstimatedBudBurst")),
              0);
    // The two dates are passed together, budburst first and harvest second. The 0 for the harvest
    // must end up as NULL, which the query further down checks, and not as day zero of the
    // calendar.
    CropSeasonEstimates::UpdateEstimate(1, QStringLiteral("2007"), EncodeDate(2006, 9, 20), 0);
    EXPECT_EQ(CropSeasonEstimates::GetCropSeasonEstimate(1, QStringLiteral("2007"), QStringLiteral("EstimatedBudBurst")),
              EncodeDate(2006, 9, 20));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IIf(EstimatedHarvestDate IS NULL, 'null', 'date') FROM "
                                    "CropSeasonEstimates WHERE (PerennialID = 1) AND ([Year] = '2007')")),
              QStringLiteral("null"));
    // A season text with both quote kinds reaches SQL only as a parameter.
    EXPECT_EQ(CropSeasonEstimates::GetCropSeasonEstimate(1, QStringLiteral("2'0\"7"), QStringLiteral("EstimatedBudBurst")),
              0);
    // Even planting 2, which has no planting season and was taken for both 2006 and 2007, gets no
    // row for this text.
    EXPECT_EQ(CropSeasonEstimates::AddMissingEstimates(QStringLiteral("2'0\"7"), 1), 0);
}

// Follows one window through a whole session. The steps build on each other: the date applied to
// Hilltop is the one cleared in the grid later, and the combo boxes keep their selection from step
// to step.
TEST_F(SeasonEstimates, TheWindowListsAppliesAndStoresTypedDates)
{
    // Both years of this row are picked in the season list below.
    Exec(QStringLiteral("INSERT INTO Formulae (Year1, Year2) VALUES ('2006', '2007')"));
    TfmCropSeasonEstimates form;
    ASSERT_TRUE(form.Prepare());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Paddock Harvest and Budburst Date Estimates"));
    EXPECT_EQ(form.cbFarms->itemText(0).left(4), QStringLiteral("All "));
    // The crop numbered -999 is in CropNames and marked as viticulture like the others, yet the
    // window must not offer it for selection.
    EXPECT_EQ(form.cbCrops->findText(QStringLiteral("Grapes")), -1);
    Select(form.cbSeasons, QStringLiteral("2007"));
    Select(form.cbCrops, QStringLiteral("Shiraz"));
    // "All" farms: both Shiraz blocks of the season; the rows of every planting were added.
    EXPECT_EQ(Listed(form), (QStringList{"Hilltop/Block A/Clone 1654/2.5/-", "River \"O'Neil\"/Flats/Clone 1654/4/-"}));
    // Selecting the season adds rows for the whole season, whatever the crop filter shows: the
    // list has two Shiraz rows, but the Riesling block, planting 3, has its row too.
    EXPECT_EQ(Estimates(), QStringLiteral("3:1-3:0"));
    EXPECT_TRUE(form.btnApplyBB->isEnabled());

    Select(form.cbFarms, QStringLiteral("Hilltop"));
    EXPECT_EQ(Listed(form), QStringList{"Hilltop/Block A/Clone 1654/2.5/-"});
    // The date above the grid is written to the listed rows when the button is clicked. With the
    // farm set to Hilltop that is planting 1 alone.
    form.EstBBGlobal->setDate(QDate(2006, 9, 15));
    form.btnApplyBB->click();
    EXPECT_EQ(Listed(form), QStringList{"Hilltop/Block A/Clone 1654/2.5/2006.09.15"});
    EXPECT_EQ(CropSeasonEstimates::GetCropSeasonEstimate(1, QStringLiteral("2007"), QStringLiteral("EstimatedBudBurst")),
              EncodeDate(2006, 9, 15));
    // Planting 2 is Shiraz in the same season but on the other farm, so it was not listed and its
    // date must still be missing.
    EXPECT_EQ(CropSeasonEstimates::GetCropSeasonEstimate(2, QStringLiteral("2007"), QStringLiteral("EstimatedBudBurst")),
              0);
    // A date cleared in the grid is stored NULL and read as 0.
    TMemTable *t = form.tbl();
    // Listed() has left the cursor past the last row, so it goes back to the one Hilltop row
    // before the edit.
    t->First();
    t->Edit();
    t->FieldByName(QStringLiteral("EstimatedBudBurst"))->Clear();
    t->FieldByName(QStringLiteral("EstimatedHarvestDate"))->SetAsDateTime(EncodeDate(2007, 3, 1));
    // Posting the window's table has to carry the change through to the database, since the query
    // that follows reads CropSeasonEstimates and not the grid.
    t->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IIf(EstimatedBudBurst IS NULL, 'null', 'date') & '|' & "
                                    "Format(EstimatedHarvestDate, 'yyyy-mm-dd') FROM CropSeasonEstimates WHERE "
                                    "(PerennialID = 1) AND ([Year] = '2007')")),
              QStringLiteral("null|2007-03-01"));
    // A crop without plantings in the season: an empty, disabled grid.
    Select(form.cbCrops, QStringLiteral("Riesling"));
    // The Riesling block was planted in 2007, so moving the season back to 2006 leaves this crop
    // with nothing to list. The farm is still Hilltop from above.
    Select(form.cbSeasons, QStringLiteral("2006"));
    EXPECT_EQ(Listed(form), QStringList());
    EXPECT_FALSE(form.btnApplyBB->isEnabled());
    EXPECT_FALSE(form.grd->isEnabled());
    Select(form.cbSeasons, QStringLiteral("2007"));
    // This farm name holds a double quote and an apostrophe, so filtering by it also shows that
    // neither breaks the window's query. An error there would turn up in the traps checked at the
    // end.
    Select(form.cbFarms, QStringLiteral("River \"O'Neil\""));
    Select(form.cbCrops, QStringLiteral("Shiraz"));
    SaveShot(&form, QStringLiteral("crop-season-estimates.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Covers the refusals before the window opens and then the good case. Both refused calls must
// return false with one message each and without reaching the modal runner.
TEST_F(SeasonEstimates, WithoutFarmsOrCropsTheWindowIsNotShown)
{
    bool shown = false;
    // Takes the place of the modal loop, so nothing waits for a user. It notes that a window was
    // about to run and answers as if it had been accepted.
    KeyForms::SetModalRunner([&](QDialog *) {
        shown = true;
        return int(QDialog::Accepted);
    });
    Exec(QStringLiteral("DELETE FROM CropNames"));
    EXPECT_FALSE(CropSeasonEstimatesForm::ShowCropSeasonEstimates());
    // Both tables are empty now, and the second message has a different wording from the first.
    // The missing farms are therefore reported ahead of the missing crops, and the call adds one
    // message, not two.
    Exec(QStringLiteral("DELETE FROM Farms"));
    EXPECT_FALSE(CropSeasonEstimatesForm::ShowCropSeasonEstimates());
    EXPECT_FALSE(shown);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("You have no ")));
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral(" Items defined.\n\nPlease configure at least one ")));
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("Please configure at least one ")));
    EXPECT_EQ(Shell.Messages[1].Caption, QStringLiteral("Paddock Harvest and Budburst Date Estimates"));
    // With both, the window opens and "&Close" answers true.
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (1, 'Hilltop', 1)"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (7, 'Shiraz', True, 1)"));
    EXPECT_TRUE(CropSeasonEstimatesForm::ShowCropSeasonEstimates());
    EXPECT_TRUE(shown);
}
