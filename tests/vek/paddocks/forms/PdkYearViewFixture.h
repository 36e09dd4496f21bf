#pragma once
// The paddock/season view over the cropping client: two seasons of paddock statistics with totals, a second farm
// whose name differs from North only in case, a farm the farm filter excludes, a paddock with an arable area of 0, a
// monthly budget beside the fixture's weekly one, units and the settings store. The view is docked in a main window
// of the test.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/base/widgets/ActiveForm.h"

#include <QApplication>
#include <QMainWindow>

namespace PdkYearViewFixture {

namespace CF = CroppingFixture;

constexpr int FarmLowerNorth = 3, FarmExcluded = 4;
constexpr int PdkZed = 15 /* farm "north" */, PdkGone = 16 /* excluded farm */, PdkBare = 18 /* arable area 0 */;
constexpr int MonthlyBudgetID = 601;

class TViewFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row : {"(2, 'kg', 'Kilograms', 'M', 1000, True)", "(3, 't', 'Tonnes', 'M', 1000000, True)",
                                "(9, 'bale', 'Bales', 'M', 227000, True)", "(11, 'ha', 'Hectares', 'A', 1, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, 'north')").arg(FarmLowerNorth));
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, 'Excluded')").arg(FarmExcluded));
        const struct {
            int pdk, farm;
            const char *name;
            double arable;
        } pdks[] = {{PdkZed, FarmLowerNorth, "Zed", 40}, {PdkGone, FarmExcluded, "Gone", 20}, {PdkBare, CF::FarmNorth, "Bare", 0}};
        for (const auto &p : pdks) {
            Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, [Size], AArea, IsCurrent) VALUES "
                                "(1, %1, %2, '%3', %4, %4, True)")
                     .arg(p.farm)
                     .arg(p.pdk)
                     .arg(QLatin1String(p.name))
                     .arg(p.arable));
            Exec(QStringLiteral("INSERT INTO FPYStats (ClientID, FarmID, PdkID, [Year], Total, Income, OtherIncome, "
                                "Net) VALUES (1, %1, %2, '2024', 100, 0, 0, -100)")
                     .arg(p.farm)
                     .arg(p.pdk));
        }
        // Totals of the 2024 season: Top makes money, Creek loses, the office carries overheads.
        Exec(QStringLiteral("UPDATE FPYStats SET Total = 900, Income = 1700, OtherIncome = 100, Net = 900 WHERE PdkID = "
                            "%1 AND [Year] = '2024'")
                 .arg(CF::PdkTop));
        Exec(QStringLiteral("UPDATE FPYStats SET Total = 1000, Income = 500, OtherIncome = 0, Net = -500 WHERE PdkID = "
                            "%1 AND [Year] = '2024'")
                 .arg(CF::PdkCreek));
        Exec(QStringLiteral("UPDATE FPYStats SET Total = 316 WHERE PdkID = %1 AND [Year] = '2024'").arg(CF::PdkOffice));
        Exec(QStringLiteral("INSERT INTO FarmFilter (ExcludedFarmID, UserName) VALUES (%1, NULL)").arg(FarmExcluded));
        PABR::InsertPABRRecord(1, MonthlyBudgetID, QStringLiteral("A Monthly Budget"), 3, SysUtils::EncodeDate(2024, 1, 1),
                               SysUtils::EncodeDate(2024, 12, 31), 0, 0, 2024, true);
        Exec(QStringLiteral("INSERT INTO FPYStats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID) VALUES (1, 1, %1, "
                            "'2024', %2)")
                 .arg(CF::PdkCreek)
                 .arg(MonthlyBudgetID));
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        CompanySettings::ClearCompanySwitches();
        ListRefresh::MarkAllListsChanged();
        dbRecs::HiddenActivities().clear();
        ListRefresh::ClearDisabledActivities();
        FarmFilter::RefreshFarmFilter();
        Global::SetMainForm(&Main);
        Main.resize(1100, 700);
    }
    void TearDown() override
    {
        PdkYearView::FreePdkYearView();
        Global::SetMainForm(nullptr);
        delete Recs;
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        AreaInfo::OverheadPaddocksInUse = false;
        CompanySettings::ClearCompanySwitches();
        Registry::Entry<BrowseSupport::TServices>() = BrowseSupport::TServices();
        Units::UseMetricUnits = m_metric;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Opens (or re-opens) the docked view.
    TPdkYearForm *Open(bool Budget, const QString &Season = QStringLiteral("2024"), int PdkID = 0)
    {
        Main.show();
        PdkYearView::ShowPdkYearView(true, 0, PdkID, Budget, Season);
        EXPECT_TRUE(Main.isEnabled());
        QApplication::processEvents();
        return PdkYearView::PdkYearForm();
    }

    // The outline as lines: farms as they are, paddocks indented by two blanks.
    static QStringList Outline(TPdkYearForm *Form)
    {
        QStringList lines;
        TMultiOutline *o = Form->moPdkYearList;
        for (int i = 1; i <= o->ItemCount(); ++i)
            lines << (o->Items(i)->Level() == 2 ? QStringLiteral("  ") : QString()) + o->Items(i)->Text;
        return lines;
    }

    // Selects a paddock by its path, as a click on it does (the list click runs).
    static void Select(TPdkYearForm *Form, const QString &Path)
    {
        ASSERT_TRUE(Form->SelectPaddockByPath(Path)) << Path.toStdString();
    }

    QMainWindow Main;

private:
    bool m_metric = true;
};

} // namespace PdkYearViewFixture
