// The water sources, stations and valves window offscreen, with its pickers: the kinds and switches as the
// controls a user sees, adding, renaming and removing on each page with their notes, new rows' defaults, the
// units and cost rules, the valve's paddocks through the picker and the grid's area check, the stations'
// "Calculate", location and default temperatures, names of every kind listed as typed.
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/forms/RainfallForms.h"
#include "vek/rainfall/forms/WaterListsForm.h"
#include "vek/rainfall/forms/WaterPickers.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace WaterLists;

// Each test starts from the same few rows. Dialogs are answered by the function given to
// KeyForms::SetModalRunner and message boxes by the queue in Shell.MessageAnswers, so both must be
// set before the click that opens them. Results are mostly read back from the tables with
// QueryRows, which shows what was stored and not only what the form displays.
class WaterListsFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The tests compare formatted texts such as "$12.00", so the format must not vary with the
        // machine.
        TestSupport::PinFormatSettings();
        UserCaps::SetUserIsAdmin(true);
        Units::UseMetricUnits = true;
        // The tests rely on these IDs: 6 is the unit a new water source starts with, 7 the report
        // unit that replaces an unsuitable one, and 31 the depth unit that changes how costs are
        // entered.
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                                  "(6, 'L', 'Litres', 'L', 1, True), (7, 'KL', 'Kilolitres', 'L', 1000, True), "
                                  "(31, 'mm', 'Millimetres', 'V', 1, True), (11, 'ha', 'Hectares', 'A', 1, True)"));
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        // Only 'Top' is on gauge 5, so it is the paddock that follows the station's location and
        // is detached when the station goes. The areas and emitter counts are what a valve's new
        // allocations start from.
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk, AArea, TotalEmmitters, GaugeID) "
                                  "VALUES (1, 11, 1, 'Top', 10, 400, 5), (1, 12, 1, 'Mid', 8, 300, 0), (1, 13, 1, "
                                  "'Low', 4, 100, 0)"));
        // ReportUnitID is left out on purpose for the units test, which expects it to be filled in
        // when the source is posted.
        ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, UnitID, Ho, Cost) VALUES "
                                  "(1, 3, 'Bore', 6, 'H', 12), (1, 4, 'Emitters', 6, 'H', 0)"));
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'Hill')"));
        // V1 has no ValvePdks rows, so its picker opens with all three paddocks still to choose.
        ExecValues(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, 21, 'V1', 3)"));
        for (const char *table : {"PumpList", "Valves", "ValvePdks", "WaterRecs", "WaterRecsDet", "PdkStats",
                                  "RainGauges", "Temperatures", "MonthTot", "DayTotal"})
            dbUtil::ExecQueriesSQL(
                QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
        // The names were added by plain SQL, so a table list cached earlier would not contain
        // them.
        dbUtil::ClearTableListCaches();
    }
    void TearDown() override
    {
        // The runner and the setting are global and outlive a test. Several runners capture locals
        // by reference, so one left installed would point at variables that no longer exist.
        KeyForms::SetModalRunner(nullptr);
        AppContext::Current.Settings.ViticultureOnlyDataset = false;
        TVekDataFixture::TearDown();
    }
    // The item-name box answers the names in turn (empty: cancelled); other dialogs go to Other.
    void Answer(QStringList Names, std::function<int(QDialog *)> Other = {})
    {
        // The runner keeps its own copy of the names and takes one from the front for each name
        // box, so a single call of Answer can serve several clicks. It has to be mutable for that.
        KeyForms::SetModalRunner([Names, Other](QDialog *Form) mutable {
            if (auto *input = qobject_cast<TInputForm *>(Form)) {
                Asked << input->windowTitle();
                const QString name = Names.isEmpty() ? QString() : Names.takeFirst();
                // An empty name and a used-up list both end here: 2 cancels the box, while 1 below
                // accepts it.
                if (name.isEmpty())
                    return 2;
                input->edInput()->setText(name);
                return 1;
            }
            // Without Other, a dialog the test did not expect is cancelled.
            return Other ? Other(Form) : 2;
        });
    }
    // Kind 0 is water sources, 1 is stations and 2 is valves. The other inputs keep their
    // defaults.
    static TWindowInputs Kind(int K)
    {
        TWindowInputs in;
        in.Kind = K;
        return in;
    }
    // Being static, it can be written by the runner without capturing the fixture. It is not
    // emptied between calls, so look at the last entry.
    static inline QStringList Asked;
};

TEST_F(WaterListsFormTest, KindsAndSwitchesShowTheirPagesAndControls)
{
    // The rows are filled by position: reordering the members here or in TWindowInputs would
    // silently give the booleans other meanings. Comparing the rows shows some effects, for
    // instance that the third input adds the valves page to the water page.
    struct TCase {
        const char *Name;
        TWindowInputs In;
        QList<bool> Tabs;
        int Active;
        bool Help, Calculate, VitOnly, DeleteWater, Backdate, Note, WaterAdd;
        QStringList WaterNames;
    } cases[] = {
        {"water", {0, true, false, false, false, false, false, true}, {true, false, false}, 0, true, false, false,
         true, true, false, true, {"Bore", "Emitters"}},
        {"water-valves", {0, false, true, false, false, false, false, false}, {true, false, true}, 0, true, false,
         false, false, false, false, true, {"Bore", "Emitters"}},
        {"stations", {1, false, false, false, true, true, false, true}, {false, true, false}, 1, false, true, true,
         true, false, false, true, {}},
        {"valves", {2, false, false, false, false, false, false, true}, {true, false, true}, 2, true, false, false,
         true, false, false, true, {"Bore", "Emitters"}},
        {"emitters", {0, false, false, true, false, false, true, true}, {true, false, false}, 0, true, false, false,
         true, false, true, false, {"Emitters"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The global setting is set before the form is built, so that it agrees with the VitOnly
        // input of the case.
        AppContext::Current.Settings.ViticultureOnlyDataset = c.In.VitOnly;
        TfrmEnvironConfigLists form(c.In);
        // The pages are in the order water, stations, valves. A valves window therefore shows
        // pages 0 and 2 and hides 1.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(form.pc->isTabVisible(p), c.Tabs[p]) << p;
        EXPECT_EQ(form.pc->currentIndex(), c.Active);
        // The form is not shown here, so isVisible would be false for every widget. isVisibleTo
        // tells whether the control would appear if the form did. The popup items are actions and
        // need no such detour.
        EXPECT_EQ(form.btnHelp->isVisibleTo(&form), c.Help);
        EXPECT_EQ(form.btnInsertRain->isVisibleTo(&form), c.Calculate);
        EXPECT_EQ(form.stLastModelUpdate->isVisibleTo(&form), c.VitOnly);
        EXPECT_EQ(form.btnLocationTemps->isVisibleTo(&form), c.VitOnly);
        EXPECT_EQ(form.PopupItem(wpWater, QStringLiteral("Delete Water Source"))->isVisible(), c.DeleteWater);
        EXPECT_TRUE(form.PopupItem(wpValves, QStringLiteral("Delete Valve"))->isVisible());
        EXPECT_EQ(form.PopupItem(wpWater, QStringLiteral("Backdate Costs..."))->isVisible(), c.Backdate);
        EXPECT_EQ(form.stUltraInfo->isVisibleTo(&form), c.Note);
        // A stations window hides the water page, so there is nothing to compare. The valves
        // window opens on page 2 and must be switched to page 0 first.
        if (c.In.Kind != 1) {
            form.pc->setCurrentIndex(0);
            EXPECT_EQ(form.Names(wpWater), c.WaterNames);
            EXPECT_EQ(form.AddButton(wpWater)->isEnabled(), c.WaterAdd);
            EXPECT_EQ(form.BrowseButton(wpWater)->isEnabled(), c.WaterAdd);
            EXPECT_EQ(form.edtMake->isEnabled(), c.WaterAdd);
            EXPECT_EQ(form.cbxWaterUnits->isEnabled(), c.WaterAdd);
        }
        // Back to the page the case opens on, so that the picture shows that one.
        form.pc->setCurrentIndex(c.Active);
        SaveShot(&form, QStringLiteral("water-lists-%1.png").arg(QLatin1String(c.Name)));
    }
    EXPECT_EQ(TfrmEnvironConfigLists(Kind(2)).windowTitle(), QStringLiteral("Irrigation Valves"));
    // The captions of the units in use.
    TfrmEnvironConfigLists form(Kind(0));
    EXPECT_EQ(form.laKilolitres->text(), QStringLiteral("(KiloLitres)"));
    EXPECT_EQ(form.lblEmitterUnits->text(), QStringLiteral("Litres / Hour"));
}

TEST_F(WaterListsFormTest, AddingRenamingAndRemovingOnEachPage)
{
    // The stored dates are compared as whole day numbers, which is why the queries wrap them in
    // Int().
    const QString today = QString::number(int(SysUtils::Date()));
    // Water sources: the new row's defaults, a name already there (in other letters) refused.
    {
        TfrmEnvironConfigLists form(Kind(0));
        // The first name holds an apostrophe, a percent sign and an underscore, which would upset
        // SQL put together from text or act as wildcards in a search. The second differs from the
        // stored "Bore" only in its first letter's case.
        Answer({QStringLiteral("O'Neil 50% A_B"), QStringLiteral("bore")});
        form.btnAddClick();
        EXPECT_EQ(Asked.last(), QStringLiteral("Water Source"));
        // The fixture's sources are 3 and 4, so PumpID > 4 leaves the added row: litres for both
        // units, today's date, cost type H, no emitter pump, client 1.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Pump, UnitID, ReportUnitID, Int(Dop), Ho, IsEmitterPump, ClientID "
                                           "FROM PumpList WHERE PumpID > 4")),
                  QStringList{"O'Neil 50% A_B|6|6|" + today + "|H|False|1"});
        EXPECT_EQ(form.HeaderPanel(wpWater)->text(), QStringLiteral("O'Neil 50% A_B"));
        Shell.Messages.clear();
        form.btnAddClick();
        ASSERT_EQ(Shell.Messages.size(), 1);
        // The name box capitalises each word as it is typed.
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Water Source \"Bore\" already exists\n\nPlease try again."));
        // Two rows from the fixture and the one added; the refused name left none behind.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PumpList")), QStringList{"3"});
        // Renaming: other letters only change nothing, another's name is refused, a new name is stored.
        ASSERT_TRUE(form.SelectName(QStringLiteral("Bore")));
        // One answer for each of the three renames below, in this order.
        Answer({QStringLiteral("BORE"), QStringLiteral("Emitters"), QStringLiteral("Bore & Tank")});
        Shell.Messages.clear();
        form.mniRenameClick();
        EXPECT_FALSE(form.NameChanged());
        form.mniRenameClick();
        // Exactly one message after two renames: the first, to "BORE", must pass without a word,
        // because a source may not clash with its own name.
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Water Source \"Emitters\" already exists")));
        form.mniRenameClick();
        EXPECT_TRUE(form.NameChanged());
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Pump FROM PumpList WHERE PumpID = 3")), QStringList{"Bore & Tank"});
        // The ampersand is doubled for display, since a single one would be taken as a shortcut
        // mark. The table keeps the name with one.
        EXPECT_EQ(form.HeaderPanel(wpWater)->text(), QStringLiteral("Bore && Tank"));
        // Cancelled: nothing asked further, nothing stored.
        Answer({});
        form.btnAddClick();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PumpList")), QStringList{"3"});
    }
    // Stations and valves: their defaults.
    {
        TfrmEnvironConfigLists form(Kind(1));
        Answer({QStringLiteral("Ridge")});
        form.btnAddClick();
        // The rain figures of a new station are stored as 0, unlike the fixture's station, whose
        // figures are empty and read as "-".
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Gauge, WeatherStationTypeID, SamplingInterval, Int(LBAM), AvgRain, "
                                           "TotalRain FROM RainGauges WHERE Gauge = 'Ridge'")),
                  QStringList{"Ridge|4|10|" + today + "|0|0"});
        EXPECT_EQ(form.Names(wpStations), (QStringList{"Hill", "Ridge"}));
    }
    {
        TfrmEnvironConfigLists form(Kind(2));
        Answer({QStringLiteral("V2")});
        form.btnAddClick();
        // The new valve is given water source 3 without a further question being needed: the
        // runner has just the one name and cancels anything else.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Valve, PumpID, Emmitertype FROM Valves WHERE Valve = 'V2'")),
                  QStringList{"V2|3|0"});
        // Removing the valve after both questions.
        ASSERT_TRUE(form.SelectName(QStringLiteral("V2")));
        // Both answers are queued before the click, because the questions are asked within
        // btnDeleteClick.
        Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
        Shell.Messages.clear();
        form.btnDeleteClick();
        ASSERT_FALSE(Shell.Messages.isEmpty());
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Irrigation Valve"));
        EXPECT_TRUE(form.Deleted());
        EXPECT_EQ(form.Names(wpValves), QStringList{"V1"});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Valve FROM Valves")), QStringList{"V1"});
    }
}

TEST_F(WaterListsFormTest, NamesOfEveryKindAreListedAndBrowsedAsTyped)
{
    const QStringList names = TestSupport::HostileNames() + QStringList{QStringLiteral("50%_*;")};
    for (int i = 0; i < names.size(); ++i) {
        // The names are bound as parameters, so they reach the table exactly as written and a
        // mismatch further down comes from the reading side. The IDs start at 100 and 200, clear
        // of the fixture's rows.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, :ID, :Name)"),
                             {{QStringLiteral("ID"), 100 + i}, {QStringLiteral("Name"), names[i]}});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, :ID, :Name)"),
                             {{QStringLiteral("ID"), 200 + i}, {QStringLiteral("Name"), names[i]}});
    }
    TfrmEnvironConfigLists stations(Kind(1));
    QStringList sorted = names + QStringList{QStringLiteral("Hill")};
    const QStringList listed = stations.Names(wpStations);
    // The size and the search below work together: every name must be there and nothing may be
    // added, while the order is left open.
    EXPECT_EQ(listed.size(), sorted.size());
    for (const QString &n : sorted)
        EXPECT_TRUE(listed.contains(n)) << n.toStdString();
    for (const QString &n : names) {
        // Selecting must move the list, the header and the dataset to the same row, so the header
        // and the field are both checked.
        ASSERT_TRUE(stations.SelectName(n));
        EXPECT_EQ(stations.HeaderPanel(wpStations)->text(), QString(n).replace(u'&', QStringLiteral("&&")));
        EXPECT_EQ(stations.Dataset(wpStations)->FieldByName(QStringLiteral("Gauge"))->AsString(), n);
    }
    // The browse view of the stations reads RainGauges.
    const QStringList browsed = QueryRows(QStringLiteral("SELECT Station FROM WeatherStationsBrowse ORDER BY Gauge"));
    // The view must give as many rows as the table, "Hill" included, so a name that breaks it
    // shows up as a missing row.
    EXPECT_EQ(browsed.size(), sorted.size());
    for (const QString &n : names)
        EXPECT_TRUE(browsed.contains(n)) << n.toStdString();
    TfrmEnvironConfigLists water(Kind(0));
    for (const QString &n : names)
        EXPECT_TRUE(water.Names(wpWater).contains(n)) << n.toStdString();
}

TEST_F(WaterListsFormTest, UnitsAndCostsOfAWaterSource)
{
    TfrmEnvironConfigLists form(Kind(0));
    ASSERT_TRUE(form.SelectName(QStringLiteral("Bore")));
    // Bore starts in litres with cost type H, for which only the plain cost box is in use.
    EXPECT_EQ(form.lblOutputUnits->text(), QStringLiteral("Litres / Hour"));
    EXPECT_FALSE(form.edtCostPerKL->isVisibleTo(&form));
    // Millimetres costed per unit: the cost is typed per volume.
    form.cbxWaterUnits->setCurrentIndex(form.cbxWaterUnits->findData(31));
    // Qt sends activated only for a user's choice and not for setCurrentIndex, so the test sends
    // it itself. Without it the form would not hear of the new unit.
    Q_EMIT form.cbxWaterUnits->activated(form.cbxWaterUnits->currentIndex());
    form.cbCostType->setCurrentIndex(1);
    // Index 1 is the cost per unit, stored as O in Ho. Together with a depth unit it swaps the
    // plain cost box for the one per volume.
    Q_EMIT form.cbCostType->activated(1);
    EXPECT_TRUE(form.edtCostPerKL->isVisibleTo(&form));
    EXPECT_FALSE(form.edtCost->isVisibleTo(&form));
    EXPECT_EQ(form.lblOutputUnits->text(), QStringLiteral("Millimetres / Hour"));
    form.edtCostPerKL->setText(QStringLiteral("2.5"));
    // As with the combo boxes, setText does not send textEdited, which Qt keeps for typing.
    Q_EMIT form.edtCostPerKL->textEdited(form.edtCostPerKL->text());
    // A report unit that is no liquid unit becomes kilolitres.
    ASSERT_TRUE(form.PostPendingEdits());
    // The 2.5 typed per volume goes into Cost unscaled, and the empty report unit has become 7.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UnitID, ReportUnitID, Ho, Cost FROM PumpList WHERE PumpID = 3")),
              QStringList{"31|7|O|2.5"});
}

// A water source's cost reads as money; typed into, the box holds the plain number, and money again once left.
TEST_F(WaterListsFormTest, TheCostOfAWaterSourceReadsAsMoney)
{
    TfrmEnvironConfigLists form(Kind(0));
    form.show();
    form.activateWindow();
    // Only a widget in an active window gets the keyboard focus, and the change between money and
    // plain number hangs on that focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.SelectName(QStringLiteral("Bore")));
    EXPECT_EQ(form.edtCost->text(), QStringLiteral("$12.00"));
    form.edtCost->setFocus();
    ASSERT_TRUE(form.edtCost->hasFocus());
    EXPECT_EQ(form.edtCost->text(), QStringLiteral("12"));
    // The typed keys must replace the "12"; without the selection they would be added to it.
    form.edtCost->selectAll();
    QTest::keyClicks(form.edtCost, QStringLiteral("45"));
    // Moving the focus to another box is what turns the number back into money. The post that
    // follows must still store 45 and not the formatted text.
    form.edtMake->setFocus();
    EXPECT_EQ(form.edtCost->text(), QStringLiteral("$45.00"));
    ASSERT_TRUE(form.PostPendingEdits());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Cost FROM PumpList WHERE PumpID = 3")), QStringList{"45"});
    // The cost per volume of a source costed per unit of depth, posted as it stands.
    ASSERT_TRUE(form.SelectName(QStringLiteral("Emitters")));
    ASSERT_TRUE(form.SelectName(QStringLiteral("Bore")));
    form.cbxWaterUnits->setCurrentIndex(form.cbxWaterUnits->findData(31));
    Q_EMIT form.cbxWaterUnits->activated(form.cbxWaterUnits->currentIndex());
    form.cbCostType->setCurrentIndex(1);
    Q_EMIT form.cbCostType->activated(1);
    ASSERT_TRUE(form.edtCostPerKL->isVisibleTo(&form));
    // The box now holds "$45.00" without anyone having typed in it. Posting must read that text as
    // 45, not as nothing or zero.
    EXPECT_EQ(form.edtCostPerKL->text(), QStringLiteral("$45.00"));
    ASSERT_TRUE(form.PostPendingEdits());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Ho, Cost FROM PumpList WHERE PumpID = 3")), QStringList{"O|45"});
}

TEST_F(WaterListsFormTest, AValvesPaddocksThroughThePickerAndTheGrid)
{
    TfrmEnvironConfigLists form(Kind(2));
    ASSERT_TRUE(form.SelectName(QStringLiteral("V1")));
    QStringList chosen;
    // This runs inside btnAddRemovePdksClick while the picker is open. It returns a value, so the
    // ASSERT macros, which need a void function, cannot be used in it. If the picker never came,
    // chosen would stay empty and the check after the click would fail.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *picker = qobject_cast<TfmPdkValves *>(D);
        if (!picker)
            return 2;
        EXPECT_EQ(picker->lblTitle->text(), QStringLiteral("Paddocks serviced by V1"));
        EXPECT_EQ(TfmDualList2::Items(picker->lvSource), (QStringList{"Home / Low=13", "Home / Mid=12", "Home / Top=11"}));
        // Two chosen at once arrive in reverse order; the place of the first moved is selected.
        picker->lvSource->item(0)->setSelected(true);
        picker->lvSource->item(2)->setSelected(true);
        picker->IncludeBtn->click();
        chosen = TfmDualList2::Items(picker->lvDestination);
        EXPECT_EQ(TfmDualList2::Items(picker->lvSource), QStringList{"Home / Mid=12"});
        EXPECT_EQ(picker->lvSource->currentRow(), 0);
        // The last one moved away: nothing to include any more.
        picker->IncAllBtn->click();
        EXPECT_FALSE(picker->IncludeBtn->isEnabled());
        EXPECT_TRUE(picker->ExAllBtn->isEnabled());
        // After "include all" the destination is Top, Low, Mid. Row 2 is Mid, and sending it back
        // leaves paddocks 11 and 13 to be stored.
        picker->lvDestination->item(2)->setSelected(true);
        picker->ExcludeBtn->click();
        SaveShot(picker, QStringLiteral("valve-paddocks.png"));
        // done(1) ends the dialog itself as accepted, and the 1 returned is the runner's answer to
        // the caller.
        picker->done(1);
        return 1;
    });
    form.btnAddRemovePdksClick();
    SaveShot(&form, QStringLiteral("water-lists-valve-paddocks.png"));
    EXPECT_EQ(chosen, (QStringList{"Home / Top=11", "Home / Low=13"}));
    // A new allocation starts with the whole paddock: Top's area of 10 and its 400 emitters, Low's
    // 4 and 100.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, Emmiters FROM ValvePdks WHERE ValveID = 21 ORDER BY PdkID")),
              (QStringList{"11|10|400", "13|4|100"}));
    QTableWidget *grid = form.Grid(wpValves);
    // A missing row would make item() return null and the next line crash, so the test stops here
    // instead.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Top"));
    // More than the paddock holds: refused with its note, the cell shows the total and nothing is stored.
    Shell.Messages.clear();
    // Row 1 is Top, paddock 11, and column 3 the area. 12 is more than its 10 and is refused; the
    // 5 tried afterwards is accepted and leaves the emitters at 400, not scaled down with the
    // area.
    form.EditCell(wpValves, 1, 3, QStringLiteral("12"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("The irrigated area can not be greater than the total area!"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("10"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Area FROM ValvePdks WHERE PdkID = 11")), QStringList{"10"});
    form.EditCell(wpValves, 1, 3, QStringLiteral("5"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Area, Emmiters FROM ValvePdks WHERE PdkID = 11")), QStringList{"5|400"});
    // Cancelled: the allocations stay.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    form.btnAddRemovePdksClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ValvePdks")), QStringList{"2"});
}

TEST_F(WaterListsFormTest, StationsRainLocationAndTemperatures)
{
    AppContext::Current.Settings.ViticultureOnlyDataset = true;
    // The year is counted back from today, so the rain always lies in last year. Its 20 and 5 make
    // up the total of 25 expected after "Calculate".
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, SepTot, OctTot) VALUES (1, 5, '%1', 20, 5)")
                   .arg(SysUtils::YearOf(SysUtils::Date()) - 1));
    // Valley's longitude is stored as -116 while the checks below expect 116: picking a location
    // gives the longitude without its sign.
    ExecValues(QStringLiteral("INSERT INTO MeradoLocations (LocationID, Location, State, AvgRain, Latitude, Longitude, "
                              "TimeZone) VALUES (8, 'Hilltop', 'WA', 60, -33.5, 115.5, 8), (9, 'Valley', 'WA', 70, -34, "
                              "-116, 8)"),
               QStringLiteral("VEKCBLocal"));
    // Only January has a default, yet the grid must still show all twelve months.
    ExecValues(QStringLiteral("INSERT INTO MeradoDefaultTemps (Location, MonthNumber, AvgMin, AvgMax) VALUES "
                              "('Valley', 1, 14, 31)"),
               QStringLiteral("VEKCBLocal"));
    TWindowInputs in = Kind(1);
    in.VitOnly = true;
    in.Weather = true;
    TfrmEnvironConfigLists form(in);
    ASSERT_TRUE(form.SelectName(QStringLiteral("Hill")));
    // "Calculate": cancelled stores nothing; a gauge chosen stores the location-less figures.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    int gauge = 1;
    EXPECT_FALSE(WaterPickers::PickRainGauge(gauge, false));
    // Cancelling overwrites the ID passed in, so a caller has to look at the result before using
    // it.
    EXPECT_EQ(gauge, -999);
    form.btnInsertRainClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AvgRain, TotalRain FROM RainGauges WHERE GaugeID = 5")), QStringList{"-|-"});
    // Only the gauge picker is accepted, and as it opened. The total then comes from gauge 5, the
    // only one there is. The average is 0 because the station has no location yet.
    KeyForms::SetModalRunner([](QDialog *D) { return D->objectName() == QLatin1String("frmPickGauges") ? 1 : 2; });
    form.btnInsertRainClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AvgRain, TotalRain FROM RainGauges WHERE GaugeID = 5")), QStringList{"0|25"});
    // The location: picked by its text, the paddocks take it and, on Yes, its position; defaults fill the months.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *box = D->findChild<QComboBox *>(QStringLiteral("cb"));
        // Only the text is set, in small letters, and no item is chosen. The dialog has to find
        // "Valley" from it regardless of case.
        box->setEditText(QStringLiteral("valley"));
        return 1;
    });
    // The one question here is whether the paddocks should take the position as well. Paddock 11
    // is checked because it is on this station.
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.btnLocationTempsClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MeradoLocationID, Latitude, Longitude FROM RainGauges WHERE GaugeID = 5")),
              QStringList{"9|-34|116"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MeradoLocationID, Latitude, Longitude FROM PdkStats WHERE PdkID = 11")),
              QStringList{"9|-34|116"});
    EXPECT_EQ(form.stLocation->text(), QStringLiteral(" Valley"));
    EXPECT_EQ(form.Grid(wpStations)->rowCount(), 12);
    EXPECT_EQ(form.Grid(wpStations)->item(0, 0)->text(), QStringLiteral("January"));
    EXPECT_EQ(form.Grid(wpStations)->item(0, 1)->text(), QStringLiteral("14"));
    // Grid row 1 is February and column 2 the maximum, hence MonthNumber 2 in the query.
    form.EditCell(wpStations, 1, 2, QStringLiteral("29.5"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MaxReading FROM Temperatures WHERE MonthNumber = 2")), QStringList{"29.5"});
    WaterPickers::TMeradoLocationInfo info;
    ASSERT_TRUE(WaterPickers::GetStationMeradoLocation(5, info));
    EXPECT_EQ(info.Location, QStringLiteral("Valley"));
    // There is no station 77, and the lookup says so by returning false.
    EXPECT_FALSE(WaterPickers::GetStationMeradoLocation(77, info));

    // The picker starts from the ID, else the position, else the first with -1.
    QString shown;
    // The runner notes what the box shows on opening and accepts it unchanged, so the ID that
    // comes back is the starting choice itself.
    KeyForms::SetModalRunner([&](QDialog *D) {
        shown = D->findChild<QComboBox *>(QStringLiteral("cb"))->currentText();
        return 1;
    });
    // ID 8 is found directly. 55 is unknown, but -34 and 116 match Valley although its longitude
    // is stored as -116. With 1 and 1 nothing matches, so the first location, Hilltop, is shown
    // and returned, and ID 0 ends the same way.
    const struct {
        int ID;
        double Latitude, Longitude;
        const char *Shown;
        int After;
    } starts[] = {{8, 0, 0, "Hilltop", 8}, {55, -34, 116, "Valley", 9}, {55, 1, 1, "Hilltop", 8}, {0, 1, 1, "Hilltop", 8}};
    for (const auto &s : starts) {
        // The picker writes its result back into these variables, so each case works on copies of
        // its row.
        int id = s.ID;
        QString name;
        double lat = s.Latitude, lon = s.Longitude, zone = 0;
        ASSERT_TRUE(WaterPickers::PickMeradoLocation(id, name, lat, lon, zone));
        EXPECT_EQ(shown, QLatin1String(s.Shown)) << s.ID;
        EXPECT_EQ(id, s.After);
    }
    // Removing the station: its paddocks are detached, its folder removed on Yes.
    const QString folder = MeradoWeatherAndModels::GetWeatherStationFolder(5);
    QFile(folder + QStringLiteral("convert.ini")).open(QIODevice::WriteOnly);
    // Two answers confirm the removal, as for a valve, and the third is for the folder, whose
    // question must come last.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes, VekMessage::mrYes};
    Shell.Messages.clear();
    form.btnDeleteClick();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM RainGauges")), QStringList{"0"});
    // The paddock's gauge is emptied and not set to 0, and the paddock itself stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT GaugeID FROM PdkStats WHERE PdkID = 11")), QStringList{"-"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Temperatures")), QStringList{"0"});
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("Do you wish to also delete the Weather Station folder")));
    EXPECT_FALSE(QDir(folder).exists());
    // Only the station's own folder may go; the one that holds the stations' folders must remain.
    EXPECT_TRUE(QDir(MeradoWeatherAndModels::MeradoFolder()).exists());
}

TEST_F(WaterListsFormTest, TheScreenByNameOpensTheKindWithItsBackDating)
{
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    // Register hands each screen name and its creator to this function, so the test can collect
    // them in a map and open a screen by name.
    RainfallForms::Register([&](const QString &Name, std::function<QVariant(const QVariantList &)> Creator) {
        screens.insert(Name, Creator);
    });
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowWaterSourcesAndStations")));
    // Each entry holds the kind, the back-dating switch passed along with it and the title
    // expected.
    for (const auto &[kind, backdate, caption] : {std::tuple{0, true, "Water Sources"},
                                                 std::tuple{1, false, "Weather and Rainfall Stations"},
                                                 std::tuple{2, false, "Irrigation Valves"}}) {
        QString title;
        bool backdateShown = false;
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *form = qobject_cast<TfrmEnvironConfigLists *>(D);
            // A wrong dialog is reported here and the block below skipped, so the null pointer is
            // not used.
            EXPECT_NE(form, nullptr);
            if (form) {
                title = form->windowTitle();
                backdateShown = form->PopupItem(wpWater, QStringLiteral("Backdate Costs..."))->isVisible();
            }
            return 1;
        });
        // The arguments go by position, the kind first and then the switch. The runner above must
        // already be set, because the window opens and closes within this call.
        screens[QStringLiteral("ShowWaterSourcesAndStations")]({kind, backdate});
        EXPECT_EQ(title, QLatin1String(caption));
        EXPECT_EQ(backdateShown, backdate);
    }
}

} // namespace
