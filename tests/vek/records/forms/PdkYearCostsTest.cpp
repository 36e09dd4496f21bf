// The costs and income screen: season list and spins, the two views, the display formulas with general
// overheads and carried costs, "N/A" for zero areas, red negatives, the insurance cascade, notes that leave the
// totals alone, budget mode and the print of the value panel.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/forms/PdkYearCosts.h"
#include "vek/db/widgets/FormLayout.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace CF = CroppingFixture;

namespace {

// The trailing space belongs to the expected text: the screen's labels end with it, so every
// comparison through this helper checks it too.
QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m "), {Value});
}

// Fixture for the form tests. Each test starts from the same cropping data with known amounts on
// Top, changes rows directly where it needs to, then opens a TYearCostsForm and reads its labels.
// The fixture sets several process-wide values, so whatever SetUp or a test changes must be put
// back in TearDown.
class PdkYearCosts : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below need its database.
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({2, 3, 4});
        // Remembered so that TearDown can give back the setting it found instead of assuming one.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // The hectare row must be in the table before the units list is refreshed and the area
        // unit object is created; the expected "ha" texts depend on it.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                            "(11, 'ha', 'Hectares', 'A', 1, True)"));
        Units::RefreshUnitsList();
        // Paired with FreeGlobalAreaUnitObject in TearDown.
        dbRecs::CreateGlobalAreaUnitObject();
        // Top: 2000 of costs, 300 carried from other seasons, 500 income; stored as the rebuild leaves them.
        Exec(QStringLiteral("UPDATE fpystats SET Seed = 2000, CarriedCosts = 300, Income = 500, Total = 2300, "
                            "Net = -1800 WHERE PdkID = %1 AND [Year] = '2024'")
                 .arg(CF::PdkTop));
        // The crop view divides this 600 by the crop's 60 ha, which gives the 10 per hectare
        // expected there.
        Exec(QStringLiteral("UPDATE CropStats SET SeedCost = 600 WHERE PdkID = %1 AND [Year] = '2024' AND CropCode = "
                            "'A'")
                 .arg(CF::PdkTop));
    }
    // Undoes the global state before the base class takes down the database. The steps also run
    // for tests that never touched a given setting, so each must be harmless when there is nothing
    // to undo.
    void TearDown() override
    {
        dbRecs::FreeGlobalAreaUnitObject();
        Units::UseMetricUnits = m_metric;
        AreaInfo::OverheadPaddocksInUse = false;
        // The print test registers a lambda that captures its own local variables by reference.
        // Left in place, it would refer to variables that no longer exist.
        Registry::Entry<Global::TPrintDevice>() = nullptr;
        // The browse test's runner also captures a local by reference, so it must not outlive that
        // test.
        BrowseView::SetModalRunner(nullptr);
        // Budget mode is still on when the budget test ends, and is switched off here so that the
        // next test reads the ordinary summaries.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // General overheads of 200 shared over 100 arable units, 50 of them Top's: 100 for Top.
    void Overheads()
    {
        // TearDown switches this flag off again, so a test that wants overheads has to call this
        // method itself, before it opens the form.
        AreaInfo::OverheadPaddocksInUse = true;
        // Two paddocks of 50 make up the 100 arable units.
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = 50 WHERE PdkID IN (%1, %2)").arg(CF::PdkTop).arg(CF::PdkCreek));
        // Vines is set to zero so that it takes no share and adds nothing to the divisor.
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = 0 WHERE PdkID = %1").arg(CF::PdkVines));
        // The overhead item's total is the amount shared out: 200 * 50 / 100 = 100 for Top.
        Exec(QStringLiteral("UPDATE fpystats SET Total = 200 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkOffice));
    }
    // Money ends in a space, which is trimmed before the unit goes on: the amount for 24 is
    // followed directly by " / ha ", with one space at the very end.
    static QString PerHa(double Value) { return Money(Value).trimmed() + QStringLiteral(" / ha "); }
    bool m_metric = true;
    // Looks at the label's palette rather than a style sheet, so it only recognises red set as the
    // WindowText colour.
    static bool Red(QLabel *Label) { return Label->palette().color(QPalette::WindowText) == QColor(Qt::red); }
};

// Walks one open form through three selections: a paddock with overheads, the overhead item
// itself, and a paddock without any area.
TEST_F(PdkYearCosts, PaddockViewShowsTotalsWithOverheadsAndCarriedCostsPerArea)
{
    Overheads();
    TYearCostsForm form;
    ASSERT_TRUE(form.Init(CF::PdkTop, 0, CF::SeasonNew));
    ASSERT_TRUE(form.SelectedArea());
    EXPECT_EQ(form.SelectedArea()->PdkID, CF::PdkTop);
    EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("North : Top - 2024"));
    EXPECT_EQ(form.pnlGeneralOverheads->text(), Money(100));
    // The stored Total of 2300 already includes the 300 carried. The label shows 2300 - 300 + 100
    // of overheads = 2100, and the carried costs stand in their own label.
    EXPECT_EQ(form.Total->text(), Money(2100));
    EXPECT_EQ(form.Carried->text(), Money(300));
    // Income less both kinds of cost: 500 - 2100 - 300 = -1900, which is the stored Net of -1800
    // less the 100 of overheads.
    EXPECT_EQ(form.NetInc->text(), Money(-1900));
    EXPECT_TRUE(Red(form.NetInc));
    // The colour follows the sign of each figure, so a negative net does not turn the other labels
    // red.
    EXPECT_FALSE(Red(form.pnlHarvInc));
    // Per area: 2400 and -1900 over a size of 100 and an arable area of 50.
    EXPECT_EQ(form.TotExpHa->text(), PerHa(24));
    EXPECT_EQ(form.TotExpAHa->text(), PerHa(48));
    EXPECT_EQ(form.NetIncPerHa->text(), PerHa(-19));
    EXPECT_EQ(form.NetIncAArea->text(), PerHa(-38));
    // This panel shows the arable area of 50, not the size of 100.
    EXPECT_EQ(form.pnlArea->text(), QStringLiteral("50 ha "));
    EXPECT_TRUE(Red(form.NetIncAArea));

    // An overhead item has no general overheads of its own.
    form.SelectPdk(CF::PdkOffice);
    EXPECT_EQ(form.SelectedArea()->PdkID, CF::PdkOffice);
    EXPECT_EQ(form.pnlGeneralOverheads->text(), QString());
    EXPECT_FALSE(form.lblOverheadsDetails->isEnabled());

    // Zero areas give "N/A".
    Exec(QStringLiteral("UPDATE PdkStats SET [Size] = 0, AArea = 0 WHERE PdkID = %1").arg(CF::PdkCreek));
    // The row was changed behind the open form, so the season is loaded again before Creek is
    // selected.
    form.SeasonChange();
    form.SelectPdk(CF::PdkCreek);
    // Both divisors are zero, the size and the arable area, so all four labels must fall back to
    // the text.
    for (QLabel *l : {form.TotExpHa, form.NetIncPerHa, form.TotExpAHa, form.NetIncAArea})
        EXPECT_EQ(l->text(), QStringLiteral("N/A"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkYearCosts, CropViewShowsTheCropTotalOverItsAreaWithoutOverheads)
{
    // Overheads are in use here as well, so their absence below is due to the view and not to
    // missing data.
    Overheads();
    TYearCostsForm form;
    // The second argument picks the view: 0 for paddocks, 1 for crops.
    ASSERT_TRUE(form.Init(CF::PdkTop, 1, CF::SeasonNew));
    EXPECT_TRUE(form.rbByCrops->isChecked());
    // The paddock's first item: its barley comes before its wheat.
    ASSERT_TRUE(form.SelectedArea());
    EXPECT_EQ(form.SelectedArea()->CropCode, QStringLiteral("B"));
    EXPECT_EQ(form.Outline->topLevelItem(0)->text(0), QStringLiteral("Barley"));
    // A paddock can hold several crops in a season, so the crop code is needed to reach a
    // particular one.
    form.SelectPdk(CF::PdkTop, QStringLiteral("A"));
    ASSERT_EQ(form.SelectedArea()->CropCode, QStringLiteral("A"));
    EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("Mace - 2024"));
    EXPECT_EQ(form.pnlGeneralOverheads->text(), QString());
    EXPECT_FALSE(form.pnlGeneralOverheads->isEnabled());
    EXPECT_EQ(form.Total->text(), Money(600));
    EXPECT_EQ(form.lblArea->text(), QStringLiteral("Cropped Area"));
    EXPECT_EQ(form.TotExpHa->text(), PerHa(10));
    EXPECT_EQ(form.pnlArea->text(), QStringLiteral("60 ha "));
    // The form is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the widget would appear if the form did.
    EXPECT_FALSE(form.lblTotalArea->isVisibleTo(&form));
    EXPECT_FALSE(form.TotExpAHa->isVisibleTo(&form));
    EXPECT_TRUE(form.Insurance->isVisibleTo(&form));
}

TEST_F(PdkYearCosts, SeasonListSpinsSkipUnlistedSeasonsAndNoSeasonShowsNothing)
{
    // Adds 2021 but no 2022, which leaves a gap for the spins to step over.
    Exec(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year], Net) VALUES (1, 1, %1, '2021', 0)")
             .arg(CF::PdkTop));
    {
        TYearCostsForm form;
        // Neither the paddock -1 nor the season 1999 exists. The form falls back to 2024 and still
        // selects an item.
        ASSERT_TRUE(form.Init(-1, 0, QStringLiteral("1999")));
        EXPECT_EQ(form.Season, QStringLiteral("2024"));
        ASSERT_TRUE(form.SelectedArea());
        // False steps to an earlier season and true to a later one. From 2024 the path is 2023,
        // 2021, then 2021 again at the lower end, and back up to 2024, where a further step stays
        // put.
        const std::pair<bool, const char *> steps[] = {{false, "2023"}, {false, "2021"}, {false, "2021"},
                                                       {true, "2023"},  {true, "2024"},  {true, "2024"}};
        for (const auto &[up, season] : steps) {
            form.SpinClick(up);
            EXPECT_EQ(form.Season, QLatin1String(season));
            // The combo box has to move together with the Season field.
            EXPECT_EQ(form.YearList->currentText(), QLatin1String(season));
        }
    }
    Exec(QStringLiteral("DELETE FROM fpystats"));
    // Starts as true so that the false expected below proves the call wrote to it.
    bool changed = true;
    // The leading :: is needed: inside this test a plain PdkYearCosts means the fixture class, not
    // the namespace that holds the function.
    EXPECT_FALSE(::PdkYearCosts::ShowCostsAndIncome(CF::PdkTop, 0, CF::SeasonNew, changed));
    EXPECT_FALSE(changed);
}

TEST_F(PdkYearCosts, NotesPostOnlyTheNotesAndInsuranceCarriesIntoThePaddockYear)
{
    {
        TYearCostsForm form;
        ASSERT_TRUE(form.Init(CF::PdkTop, 0, CF::SeasonNew));
        form.PostNotes(QStringLiteral("Fences checked"));
        // Changed reports altered costs, and notes do not count as such.
        EXPECT_FALSE(form.Changed);
        const QString where = QStringLiteral(" FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes") + where), QStringLiteral("Fences checked"));
        // Still the amounts written in SetUp, so posting notes has not recalculated or overwritten
        // them.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Total") + where), QStringLiteral("2300"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Net") + where), QStringLiteral("-1800"));
        EXPECT_EQ(form.PdkNotes->toPlainText(), QStringLiteral("Fences checked"));
        // Empty notes are stored as null, not as an empty string.
        form.PostNotes(QString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes") + where), QStringLiteral("<null>"));
    }
    // A fresh form in the crop view, since the insurance is posted against a crop.
    TYearCostsForm form;
    ASSERT_TRUE(form.Init(CF::PdkTop, 1, CF::SeasonNew));
    form.SelectPdk(CF::PdkTop, QStringLiteral("A"));
    form.PostInsurance(120, QStringLiteral("B2"));
    EXPECT_TRUE(form.Changed);
    const QString crop =
        QStringLiteral(" FROM CropStats WHERE PdkID = %1 AND [Year] = '2024' AND CropCode = 'A'").arg(CF::PdkTop);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InsCost") + crop), QStringLiteral("120"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InsClass") + crop), QStringLiteral("B2"));
    // The crop's InsCost arrives in the paddock-year's InsCst. The next check subtracts the other
    // cost columns from Total, so it holds whatever amounts the rebuild gave them; only the
    // insurance may remain.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InsCst FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkTop)),
              QStringLiteral("120"));
    // The paddock-year is rebuilt with the insurance in its total; the screen shows the crop again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Total - (Seed + Fert + Chem + Irrigation + Sundries + Machinery + Fuel + "
                                    "Labour + Contract + CarriedCosts + Other1) FROM fpystats WHERE PdkID = %1 AND "
                                    "[Year] = '2024'")
                         .arg(CF::PdkTop)),
              QStringLiteral("120"));
    EXPECT_EQ(form.SelectedArea()->CropCode, QStringLiteral("A"));
    EXPECT_EQ(form.Insurance->text(), QStringLiteral("120.00"));
    EXPECT_EQ(form.InsClass->text(), QStringLiteral("B2"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkYearCosts, BudgetModeShowsTheBudgetSummariesAndPrintsThePanel)
{
    // The update names no season, so it covers each budget row of the paddock.
    Exec(QStringLiteral("UPDATE fpystats_Budget SET Seed = 80, Total = 80, Net = -80 WHERE PdkID = %1").arg(CF::PdkTop));
    // The mode must be on before the form is created and initialised, as it decides which
    // summaries are read.
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    TYearCostsForm form;
    ASSERT_TRUE(form.Init(CF::PdkTop, 0, QString()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Budget Costs and Income"));
    // No season was passed in, yet the form settles on one by itself, although the season list is
    // hidden.
    EXPECT_EQ(form.Season, QStringLiteral("2024"));
    EXPECT_FALSE(form.YearList->isVisibleTo(&form));
    EXPECT_FALSE(form.Carried->isVisibleTo(&form));
    EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("North : Top"));
    // 80 comes from the budget table; the ordinary summary of the same paddock would give 2000.
    EXPECT_EQ(form.Total->text(), Money(80));

    const QString pdf = Dir() + QStringLiteral("/costs.pdf");
    std::unique_ptr<QPdfWriter> writer;
    // The form gets a bare pointer, while the writer variable keeps ownership. It is declared
    // outside the lambda so that the device lives until the printing is done.
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        writer = std::make_unique<QPdfWriter>(pdf);
        return writer.get();
    };
    form.PrintClick();
    // Destroying the writer closes the file, so its full size is on disk for the next check.
    writer.reset();
    // A lower bound only: the exact size depends on fonts and the Qt build.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkYearCosts, BrowseShowsTheClientsSummariesOfTheView)
{
    QStringList shown;
    // Stands in for the modal display, so BrowseClick returns at once and leaves the window title
    // and row count in shown.
    BrowseView::SetModalRunner([&](TBrowseViewForm &Form) {
        shown << QStringLiteral("%1=%2").arg(Form.windowTitle()).arg(Form.Grid()->model()->rowCount());
    });
    TYearCostsForm form;
    ASSERT_TRUE(form.Init(CF::PdkTop, 0, CF::SeasonNew));
    form.BrowseClick();
    form.rbByCrops->setChecked(true);
    // In Qt, setChecked emits toggled but not clicked. The direct call switches the view without
    // relying on either signal.
    form.ViewChange();
    form.BrowseClick();
    // The counts cover the whole client, so the browse must not be narrowed to the paddock or
    // season on the screen.
    const QString paddockYears = Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE ClientID = 1"));
    const QString crops = Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE ClientID = 1"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Paddock Area Statistics Costs and Income=") + paddockYears,
                                  QStringLiteral("Cropped Area Statistics Costs and Income=") + crops}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

} // namespace
