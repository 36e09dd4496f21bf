// The laboratory test report selector: every window's Reports button or menu and the main window's items open it in
// their mode with that mode's set-up; choosing a report sets its story and reloads the items only when their kind
// changes; every report's query text is sorted, titled and handed to its listing, and runs on the schema.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Registry.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/SoilLeafReports.h"
#include "vek/labtests/forms/SoilTestGraphs.h"
#include "vek/labtests/forms/TestResultsReports.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace SoilLeafReports;

// The defaults let a plain case name just its mode, grouping and list position. A field of
// TRunInput not assigned here keeps whatever its own initialisation gives it.
TRunInput In(int Mode, bool ByCrops, int Position, bool ByManagementGroup = false, QList<int> VirusTypes = {})
{
    TRunInput in;
    in.Mode = Mode;
    in.ByCrops = ByCrops;
    in.Position = Position;
    in.ByManagementGroup = ByManagementGroup;
    in.VirusTypes = VirusTypes;
    return in;
}

// Keeps the order of the combo, so comparing two lists checks the position of a report as well as
// its text; the tests choose reports by that position.
QStringList Items(const QComboBox *Combo)
{
    QStringList l;
    for (int i = 0; i < Combo->count(); ++i)
        l << Combo->itemText(i);
    return l;
}

// Replaces the modal runner, so that opening a selector records its state in Seen instead of
// waiting for a user. The screens are registered afresh for each test, which lets a test put its
// own capture in place of a listing screen.
class SoilLeafReportsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        // These two types give the virus list its expected count of 2, and their ids 3 and 7 come
        // back in the virus query's IN list.
        ExecValues(QStringLiteral("INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (3, 'Leafroll'), "
                                  "(7, 'Fleck')"));
        ScafoldCommands::ResetScreens();
        LabTestsForms::Register(ScafoldCommands::RegisterScreen);
        // The runner holds the fixture's this pointer, so it must not outlive the fixture;
        // TearDown removes it. Dialogs of another class pass through without being recorded.
        KeyForms::SetModalRunner([this](QDialog *Form) {
            if (auto *f = dynamic_cast<TSoilLeafRepForm *>(Form)) {
                // The picture's number joins mode and kind, mode * 10 + kind, so the paddock and
                // crop selectors, which share the mode rmSoil, get different files.
                SaveShot(f, QStringLiteral("soil-leaf-selector-%1.png").arg(f->ReportModeFlags * 10 + f->SelectorKind));
                // The values must follow the field order of TSeen. isHidden reads a control's own
                // state, so the result does not hang on the form being on the screen, as it would
                // with isVisible.
                Seen.push_back({f->windowTitle(), f->SelectorKind, f->ReportModeFlags, f->TestItemKinds,
                                Items(f->cbReportList), f->grpSelect_2->title(), !f->GraphsBtn->isHidden(),
                                !f->btDoIt->isHidden(), !f->paIndicatorPaddocks->isHidden(),
                                !f->lbVirusTypes->isHidden(), f->lbVirusTypes->count(), !f->lblAllItems->isHidden()});
            }
            // The dialog is never executed, so the call that opened it returns at once.
            return 0;
        });
    }
    void TearDown() override
    {
        // The runner and the screens go first: a test may have registered lambdas that refer to
        // its local variables, and those are gone by now.
        KeyForms::SetModalRunner(nullptr);
        ScafoldCommands::ResetScreens();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    // Serves both as the record of an opened selector and as the expected value in the case table.
    // It is filled by position, so a new or moved field has to be changed here, in the runner and
    // in the table together.
    struct TSeen {
        QString Caption;
        // Mode and ItemKinds are bit sets. Among the item kinds leaf is 1, soil 2 and sap 4, so
        // the combined soil and leaf report has 3.
        int Kind, Mode, ItemKinds;
        QStringList Reports;
        QString Step3;
        bool Graph, Generate, Indicator, VirusTypes;
        int VirusTypeCount;
        bool AllItems;
    };
    std::vector<TSeen> Seen;
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(SoilLeafReportsTest, EveryEntryOpensTheSelectorInItsMode)
{
    // The reports in the order of the combo. An index means different reports in different lists:
    // 4 is the combined soil and leaf report here, but the sap results in the crops list.
    const QStringList paddocks{"Soil Test Results : by Paddocks", "Leaf Test Results : by Paddocks",
                               "Soil Test Details : by Paddocks", "Leaf Test Details : by Paddocks",
                               "Soil and Leaf/Tissue Test Details : by Paddocks"};
    const QStringList crops{"Soil Test Results : Grouped by Crops", "Leaf Test Results : Grouped by Crops",
                            "Soil Test Details : Grouped by Crops", "Leaf Test Details : Grouped by Crops",
                            "Sap Test Results : Grouped by Crops",  "Sap Test Details : Grouped by Crops"};
    const QStringList graphs{"Average Soil Results Over Years", "Soil Results Comparisons (1 Yr)",
                             "Leaf Results Between Dates", "Average Leaf Test Results Over Years",
                             "Leaf Results Comparisons (1 Yr)"};
    struct TCase {
        const char *Screen;
        QVariantList Args;
        TSeen Want;
    };
    // ShowSoilLeafReports takes its grouping from its argument: 0 opens the paddock selector, kind
    // 1, and 1 the crop selector, kind 0. Both start in mode rmSoil with item kind 2, since the
    // first report in either list is a soil one.
    const TCase cases[] = {
        {"ShowSoilLeafReports", {0}, {"Soil & Leaf Tests Reports", 1, rmSoil, 2, paddocks, "Step &3 : Paddock Selection ", false, true, true, false, 0, false}},
        {"ShowSoilLeafReports", {1}, {"Soil, Sap, and Leaf Tests Reports", 0, rmSoil, 2, crops, "Step &3 : Crop Selection ", false, true, true, false, 0, false}},
        {"ShowSoilLeafTestGraphs", {}, {"Soil & Leaf Test Graphs", 1, rmGraph | rmSoil, 2, graphs, "Step &3 : Paddock Selection ", true, false, true, false, 0, false}},
        {"ShowWaterTestReports", {}, {"Water Test Reports", 4, rmWater, 16, {"Water Test Results : Basic", "Water Test Results : Details"}, "Step &3 : Source Selection ", false, true, true, false, 0, false}},
        {"ShowVirusTestReports", {}, {"Virus Test Results", 1, rmVirus, 64, {"Virus Test Results"}, "Step &3 : Paddock Selection ", false, true, false, true, 2, false}},
        {"ShowSaltTestReports", {}, {"Salt Test Results", 1, rmSalt, 128, {"Salt Test Results : Basic", "Salt Test Results : Details"}, "Step &3 : Paddock Selection ", false, true, false, false, 0, true}},
        {"ShowBudDissectionReports", {}, {"Bud Dissection Results", 1, rmBud, 32, {"Bud Dissection Results"}, "Step &3 : Paddock Selection ", false, true, false, false, 0, false}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Screen);
        // Cleared before the screen is opened, so the size check below counts this case's selector
        // alone.
        Seen.clear();
        const ScafoldCommands::TScreen screen = ScafoldCommands::FindScreen(QLatin1String(c.Screen));
        // Stops the test here if the name is not registered, as an empty function cannot be
        // called.
        ASSERT_TRUE(bool(screen));
        screen(c.Args);
        ASSERT_EQ(Seen.size(), 1u);
        const TSeen &s = Seen[0], &w = c.Want;
        EXPECT_EQ(s.Caption, w.Caption);
        EXPECT_EQ(s.Kind, w.Kind);
        EXPECT_EQ(s.Mode, w.Mode);
        EXPECT_EQ(s.ItemKinds, w.ItemKinds);
        EXPECT_EQ(s.Reports, w.Reports);
        EXPECT_EQ(s.Step3, w.Step3);
        EXPECT_EQ(s.Graph, w.Graph);
        EXPECT_EQ(s.Generate, w.Generate);
        EXPECT_EQ(s.Indicator, w.Indicator);
        EXPECT_EQ(s.VirusTypes, w.VirusTypes);
        EXPECT_EQ(s.VirusTypeCount, w.VirusTypeCount);
        EXPECT_EQ(s.AllItems, w.AllItems);
    }

    // The record windows' Reports button (a menu for soil, leaf and sap) reaches the same modes.
    auto modeOf = [this](QPushButton *Button, QMenu *Menu, int Action) {
        // Gives mode * 10 + kind of the selector that opened, for example rmSoil * 10 + 1 for the
        // paddock reports. The answer is -1 when the click opened none or more than one, so a
        // stale entry from an earlier click cannot pass.
        Seen.clear();
        if (Menu)
            Menu->actions().at(Action)->trigger();
        else
            Button->click();
        return Seen.size() == 1 ? Seen[0].Mode * 10 + Seen[0].Kind : -1;
    };
    {
        TfrmSoilRecs soil;
        ASSERT_TRUE(soil.btRpts && soil.mnuReports);
        EXPECT_EQ(soil.mnuReports->actions().at(0)->text(), QStringLiteral("Soil Test Results (by Paddock)"));
        EXPECT_EQ(modeOf(soil.btRpts, soil.mnuReports, 0), rmSoil * 10 + 1);
        EXPECT_EQ(modeOf(soil.btRpts, soil.mnuReports, 1), rmSoil * 10 + 0);
        EXPECT_EQ(modeOf(soil.btRpts, soil.mnuReports, 2), (rmGraph | rmSoil) * 10 + 1);
        TfrmLeafRecs leaf(false);
        ASSERT_TRUE(leaf.mnuReports);
        // Qt reads a single ampersand in an action's text as a shortcut mark; the doubled one is
        // shown as a plain "&".
        EXPECT_EQ(leaf.mnuReports->actions().at(2)->text(), QStringLiteral("Soil, Sap  && Leaf Tests Graphs"));
        EXPECT_EQ(modeOf(leaf.btRpts, leaf.mnuReports, 1), rmSoil * 10 + 0);
    }
    // These four windows have a plain button, so a null menu makes modeOf click it and the action
    // number is ignored.
    TfrmWaterRecs water;
    EXPECT_EQ(modeOf(water.btRpts, nullptr, 0), rmWater * 10 + 4);
    TfrmVirusRecs virus;
    EXPECT_EQ(modeOf(virus.btRpts, nullptr, 0), rmVirus * 10 + 1);
    TfrmSaltRecs salt;
    EXPECT_EQ(modeOf(salt.btRpts, nullptr, 0), rmSalt * 10 + 1);
    TfrmBudRecs bud;
    EXPECT_EQ(modeOf(bud.btRpts, nullptr, 0), rmBud * 10 + 1);
}

TEST_F(SoilLeafReportsTest, ChoosingAReportSetsItsStoryAndItsItems)
{
    // No runner opens this form, so the test calls FormCreate itself before using the controls.
    auto form = std::make_unique<TSoilLeafRepForm>(rmSoil, false);
    form->FormCreate();
    struct TStep {
        int Position;
        int ItemKinds, Mode;
        const char *Story;
    };
    // Takes the paddock word from the opening story, so the expected texts follow the terminology
    // in force. From "... for the selected paddocks. The report ..." it cuts what stands between
    // "selected " and the next full stop: "paddocks".
    const QString pdk = form->TheStory->text().section(QStringLiteral("selected "), 1).section(u'.', 0, 0);
    // The order of the steps matters, as one form goes through them all. Positions 1 and 3 keep
    // the item kind at 1, position 2 changes it to 2, position 4 joins both as 3, and position 0
    // must bring back 2 and drop rmCombined again.
    const TStep paddockSteps[] = {
        {1, 1, 0, "This report lists soil test results for the selected %1. The report groups records by %1 and seasons."},
        {3, 1, 0, "This report lists soil test details (with comments and notes) for the selected %1. The report groups records by %1 and seasons."},
        {2, 2, rmSoil, "This report lists soil test details (with comments and notes) for the selected %1. The report groups records by %1 and seasons."},
        {4, 3, rmSoil | rmCombined, "This report lists soil and leaf/tissue test details for the selected %1. The report groups records by %1 and seasons."},
        {0, 2, rmSoil, "This report lists soil test results for the selected %1. The report groups records by %1 and seasons."},
    };
    for (const TStep &s : paddockSteps) {
        SCOPED_TRACE(s.Position);
        form->cbReportList->setCurrentIndex(s.Position);
        // Called outright, so the step does not rely on a change of index made in code reaching
        // the handler through a signal.
        form->cbReportListChange();
        EXPECT_EQ(form->TestItemKinds, s.ItemKinds);
        EXPECT_EQ(form->ReportModeFlags, s.Mode);
        // text() returns a copy, so removing the non-breaking spaces leaves the label itself
        // alone. arg puts the same word into both %1 places of the story.
        EXPECT_EQ(form->TheStory->text().remove(QChar(0xA0)), QString::fromUtf8(s.Story).arg(pdk));
    }
    // Grouped by crops: the sap report loads sap items and clears the soil flag.
    auto crops = std::make_unique<TSoilLeafRepForm>(rmSoil, true);
    crops->FormCreate();
    // Position 4 of the crops list is "Sap Test Results : Grouped by Crops".
    crops->cbReportList->setCurrentIndex(4);
    crops->cbReportListChange();
    EXPECT_EQ(crops->TestItemKinds, 4);
    EXPECT_EQ(crops->ReportModeFlags & rmSoil, 0);
    EXPECT_EQ(crops->TheStory->text(), QStringLiteral("This report lists sap test results for the selected crops. The "
                                                      "report groups records by crops, varieties and seasons."));
    // The third graph works between two dates; any other on seasons.
    auto graphs = std::make_unique<TSoilLeafRepForm>(rmGraph | rmSoil, false);
    graphs->FormCreate();
    // The list goes to the dated graph, away and back again, so the date type has to switch in
    // both directions: 1, 0, 1, 0. A form that set it just once would fail at a later step.
    for (const auto &[position, dates] : {std::pair{2, 1}, {0, 0}, {2, 1}, {3, 0}}) {
        graphs->cbReportList->setCurrentIndex(position);
        graphs->cbReportListChange();
        EXPECT_EQ(graphs->GrpReportDateType->ItemIndex(), dates) << position;
    }
    // The salt and water stories.
    auto salt = std::make_unique<TSoilLeafRepForm>(rmSalt, false);
    salt->FormCreate();
    // Position 1 is the details report, hence the comments and notes in its story. The paddock
    // word is written out here, so this text holds for the default terminology.
    salt->cbReportList->setCurrentIndex(1);
    salt->cbReportListChange();
    EXPECT_EQ(salt->TheStory->text(), QStringLiteral("This report lists  salt test results (with comments and notes) for "
                                                     "the selected paddocks. The report groups records by paddocks."));
    // Without the company mode no grouping is offered.
    EXPECT_TRUE(form->cbGroupByZone->isHidden());
    EXPECT_TRUE(form->cbGroupByManagementGroup->isHidden());
}

TEST_F(SoilLeafReportsTest, EveryReportsQueryIsSortedTitledAndRunsOnTheSchema)
{
    struct TCase {
        TRunInput In;
        const char *Screen;
        // The report type has its own numbering, which is not that of the item kinds: soil is 1
        // and leaf 2 here, while the selector's TestItemKinds has leaf as 1 and soil as 2.
        int Type;
        const char *Title; // "%1": the plural paddock word
        // Null where the case makes no claim about the sort order; the query is still opened.
        const char *FirstSort;
    };
    // Position is the index in the list that goes with the mode and grouping. With ByCrops, 3 is
    // the leaf details and 4 the sap results; without it, 4 is the combined report. The leaf and
    // sap cases pass mode 0, which matches the selector clearing rmSoil for those reports.
    const TCase cases[] = {
        {In(rmSoil, false, 0), "ShowSoilTestsReport", 1, "Soil Test Results Listed by %1", "Farm"},
        {In(rmSoil, false, 0, true), "ShowSoilTestsReport", 1, "Soil Test Results Listed by Management Groups", "GroupName"},
        {In(0, false, 1), "ShowSoilTestsReport", 2, "Leaf Test Results Listed by %1", "Farm"},
        {In(rmSoil, false, 2), "ShowSoilTestDetails", 1, "Soil Test Results Listed by %1", "Farm"},
        {In(0, false, 3), "ShowSoilTestDetails", 2, "Leaf Test Results Listed by %1", "Farm"},
        {In(rmSoil, true, 0), "ShowCropSoilTestsReport", 1, "Soil Test Results Listed by Crops", "CropName"},
        {In(0, true, 3), "ShowCropSoilDetails", 2, "Leaf Test Results Listed by Crops", "CropName"},
        {In(0, true, 4), "ShowCropSoilTestsReport", 4, "Sap Test Results Listed by Crops", "CropName"},
        {In(0, true, 5), "ShowCropSoilDetails", 4, "Sap Test Results Listed by Crops", "CropName"},
        {In(rmSoil | rmCombined, false, 4), "ShowSoilLeafCombinedReport", 1, "Soil and Leaf/Tissue Test Results Listed by %1", nullptr},
        {In(rmWater, false, 0), "ShowSoilTestsReport", 3, "Water Test Results", "Pump"},
        {In(rmWater, false, 1), "ShowSoilTestDetails", 3, "Water Test Results", "Pump"},
        {In(rmSalt, false, 0), "ShowSoilTestsReport", 5, "Salt Test Results Listed by %1", "Farm"},
        {In(rmSalt, false, 1), "ShowSoilTestDetails", 5, "Salt Test Results Listed by %1", "Farm"},
        {{rmVirus, false, 0, false, false, {3, 7}}, "ShowSoilTestsReport", 6, "Virus Test Results", nullptr},
        {In(rmBud, false, 0), "ShowSoilTestsReport", 11, "Bud Dissection Results", nullptr},
    };
    const QString pdks = Global::FarmPaddockTermsCapitalised().PaddockPlural;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Title);
        const TReportRun r = BuildRun(c.In);
        EXPECT_EQ(r.Screen, QLatin1String(c.Screen));
        EXPECT_EQ(r.ReportType, c.Type);
        const QString title = QString::fromUtf8(c.Title);
        // arg is used just where there is a place to fill, because Qt prints a warning when the
        // marker is missing.
        EXPECT_EQ(r.Title, title.contains(QStringLiteral("%1")) ? title.arg(pdks) : title);
        if (c.FirstSort) {
            // The last ORDER BY is the one looked at, so one inside an earlier subquery is passed
            // over. Adding 8 then steps past the letters of "ORDER BY" itself.
            const qsizetype order = r.SQL.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
            ASSERT_GE(order, 0) << r.SQL.toStdString();
            EXPECT_TRUE(r.SQL.mid(order + 8).trimmed().contains(QLatin1String(c.FirstSort), Qt::CaseInsensitive))
                << r.SQL.toStdString();
        }
        // The chosen types must reach the SQL as a list in the given order: 3 and 7 become IN
        // (3,7).
        if (!c.In.VirusTypes.isEmpty()) {
            EXPECT_TRUE(r.SQL.contains(QStringLiteral("VirusRecs.VirusTestTypeID IN (3,7)"))) << r.SQL.toStdString();
        }
        // Opening the query has the database check the tables and columns named in it; no result
        // rows are needed for that.
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetSQL(r.SQL);
        EXPECT_NO_THROW(q.Open()) << r.SQL.toStdString();
    }
}

TEST_F(SoilLeafReportsTest, GenerateHandsTheListingItsItemsAndGroupings)
{
    // The names are out of alphabetical order on purpose of the check below: the first two rows
    // are Node 9 and Node 1, whereas a list sorted by name would start with Node 1 and Node 5.
    ExecValues(QStringLiteral("INSERT INTO BudTest (ID, LongName, UserPick) VALUES (1, 'Node 9 shoots', 1), "
                              "(2, 'Node 1 shoots', 2), (3, 'Node 5 shoots', 3)"));
    QVariantList got;
    // Takes the place of the listing registered in SetUp, so the click leaves its arguments in got
    // and no report window is built.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSoilTestsReport"), [&got](const QVariantList &Args) {
        got = Args;
        return QVariant();
    });
    // The bud items as listed, not in name order; the basic listings group by zone and list no indicators.
    auto bud = std::make_unique<TSoilLeafRepForm>(rmBud, false);
    bud->FormCreate();
    ASSERT_EQ(bud->AvailableItems->count(), 3);
    bud->AvailableItems->item(0)->setSelected(true);
    bud->AvailableItems->item(1)->setSelected(true);
    bud->btDoIt->click();
    // FromArgs turns the argument list back into named fields, so the checks do not depend on the
    // order of the arguments.
    TestResultsReports::TTableInput in = TestResultsReports::TTableInput::FromArgs(got);
    EXPECT_EQ(in.Kind, 11);
    EXPECT_EQ(in.Items, (QStringList{QStringLiteral("Node 9 shoots"), QStringLiteral("Node 1 shoots")}));
    EXPECT_TRUE(in.ByZone);
    EXPECT_FALSE(in.ByManagementGroup);
    EXPECT_FALSE(in.ListIndicators);
    // The soil results: the hidden zone box is not a grouping; the details get their report type and table.
    auto soil = std::make_unique<TSoilLeafRepForm>(rmSoil, false);
    soil->FormCreate();
    // Nothing is selected and no soil items are seeded, yet the listing must still open. Had it
    // not, got would hold the bud arguments and the kind would be 11.
    soil->btDoIt->click();
    in = TestResultsReports::TTableInput::FromArgs(got);
    EXPECT_EQ(in.Kind, 1);
    EXPECT_FALSE(in.ByZone);
    // Ties the form to BuildRun: the title handed over is the one built for the same mode and
    // position.
    EXPECT_EQ(in.Title, BuildRun(In(rmSoil, false, 0)).Title);
    // The details open under another screen name, so that one needs its own capture.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSoilTestDetails"), [&got](const QVariantList &Args) {
        got = Args;
        return QVariant();
    });
    // Position 2 is "Soil Test Details : by Paddocks".
    soil->cbReportList->setCurrentIndex(2);
    soil->btDoIt->click();
    in = TestResultsReports::TTableInput::FromArgs(got);
    EXPECT_EQ(in.Kind, 1);
    EXPECT_EQ(in.RecordTable, QStringLiteral("soilrecs"));
}

// With the multi-client features on and no business unit in the user's report filter (one business), the soil
// results report lists the items the open client's records use, so a result entered reaches the report.
TEST_F(SoilLeafReportsTest, TheItemsOfTheOpenClientsRecordsAreListedWhenTheReportFilterHoldsNone)
{
    const bool multi = Version::Flags().UseMultiClient;
    // The flag is shared program state, so the guard is set up before the change and puts the old
    // value back even if an ASSERT leaves the test early.
    const auto restore = qScopeGuard([multi] { Version::Flags().UseMultiClient = multi; });
    Version::Flags().UseMultiClient = true;
    // UserPick is 0 for both items, so it cannot explain why one is listed and the other is not.
    ExecValues(QStringLiteral("INSERT INTO SoilTest (Id, LongName, ShortName, UserPick, TextOrNum) VALUES (1, 'pH', "
                              "'pH', 0, 'N'), (2, 'Nitrate', 'NO3', 0, 'N')"));
    // The two records share paddock, year and date and differ in client: job 901 of client 1 holds
    // a pH result, job 902 of client 7 a Nitrate result. The list must therefore be pH alone.
    ExecValues(QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site) VALUES (901, 1, "
                              "10, '2026', 46300, 'S1'), (902, 7, 10, '2026', 46300, 'X')"));
    ExecValues(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, Result, ClientID) VALUES (901, 1, 6.2, 1), (902, 2, "
                              "3, 7)"));
    // The case under test needs an empty report filter; with a row in it the rest would prove
    // something else.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM rptFarmFilter")), QStringLiteral("0"));
    QVariantList got;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSoilTestsReport"), [&got](const QVariantList &Args) {
        got = Args;
        return QVariant();
    });
    QStringList listed;
    // Replaces the fixture's runner, so Seen stays empty in this test. The form is worked in here,
    // while the call that opened it is still running.
    KeyForms::SetModalRunner([&listed](QDialog *Form) {
        auto *f = dynamic_cast<TSoilLeafRepForm *>(Form);
        if (!f)
            return 0;
        // The form is shown and its events handled first, because the mouse clicks below need
        // controls that have been laid out.
        f->show();
        QApplication::processEvents();
        for (int i = 0; i < f->AvailableItems->count(); ++i)
            listed << f->AvailableItems->item(i)->text();
        // With an empty list there is no item to click; the comparison of listed then reports the
        // failure.
        if (f->AvailableItems->count() > 0)
            QTest::mouseClick(f->AvailableItems->viewport(), Qt::LeftButton, {},
                              f->AvailableItems->visualItemRect(f->AvailableItems->item(0)).center());
        QTest::mouseClick(f->btDoIt, Qt::LeftButton);
        return 0;
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowSoilLeafReports"))({0});
    EXPECT_EQ(listed, QStringList{QStringLiteral("pH")}) << "the open client's item, not another's";
    // Stops here if the listing was never opened, before an empty argument list is decoded.
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(TestResultsReports::TTableInput::FromArgs(got).Items, QStringList{QStringLiteral("pH")});
}

TEST_F(SoilLeafReportsTest, EveryGraphsQueryIsSortedTitledAndReachesTheGraph)
{
    // The singular word, as the comparison titles begin with it; the listing titles use the
    // plural.
    const QString pdk = Global::FarmPaddockTermsCapitalised().Paddock;
    struct TCase {
        int Position, Kind;
        QString Title;
        const char *FirstSort;
    };
    // Kind tells the form of graph, not its subject: 1 averages over years, 2 compares within one
    // year and 0 runs between dates. Soil and leaf graphs share the kinds, so positions 0 and 3
    // both give 1.
    const TCase cases[] = {
        {0, 1, QStringLiteral("Average Soil Test Results Over Years"), "year"},
        {1, 2, pdk + QStringLiteral(" Soil Test Results Comparison (1 Yr)"), "farm"},
        {2, 0, QStringLiteral("Leaf Test Results Between Dates"), "farm"},
        {3, 1, QStringLiteral("Average Leaf Test Results Over Years"), "year"},
        {4, 2, pdk + QStringLiteral(" Leaf Test Results Comparison (1 Yr)"), "farm"},
    };
    for (const TCase &c : cases)
        for (bool zones : {false, true}) {
            // The trace joins position and zone flag, so 31 means position 3 with zones.
            SCOPED_TRACE(c.Position * 10 + zones);
            const TReportRun r = BuildGraphRun(c.Position, zones);
            EXPECT_EQ(r.Title, c.Title);
            EXPECT_EQ(r.ReportType, c.Kind);
            // Checks both ways: ZoneMapID must be in the query with zones and absent without them.
            EXPECT_EQ(r.SQL.contains(QStringLiteral("ZoneMapID")), zones);
            const qsizetype order = r.SQL.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
            ASSERT_GE(order, 0);
            // Looks at the text up to the first comma after ORDER BY, so the expected column has
            // to be the leading sort term.
            EXPECT_TRUE(r.SQL.mid(order + 8, 40).section(u',', 0, 0).contains(QLatin1String(c.FirstSort), Qt::CaseInsensitive))
                << r.SQL.toStdString();
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentDataAlias);
            q.SetSQL(r.SQL);
            EXPECT_NO_THROW(q.Open()) << r.SQL.toStdString();
        }
    // "&Generate Graph" hands the chosen graph to the graph screen.
    QVariantList got;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSoilTestGraph"), [&got](const QVariantList &Args) {
        got = Args;
        return QVariant();
    });
    auto graphs = std::make_unique<TSoilLeafRepForm>(rmGraph | rmSoil, false);
    graphs->FormCreate();
    // Position 3 is a leaf graph, so Soil must arrive as false although the form was opened with
    // rmSoil.
    graphs->cbReportList->setCurrentIndex(3);
    graphs->GraphsBtn->click();
    const SoilTestGraphs::TGraphInput in = SoilTestGraphs::TGraphInput::FromArgs(got);
    EXPECT_EQ(in.Kind, 1);
    EXPECT_FALSE(in.Soil);
    EXPECT_EQ(in.Title, QStringLiteral("Average Leaf Test Results Over Years"));
    // No zone grouping was chosen in the form, so its SQL must equal the one built with zones off.
    EXPECT_EQ(in.SQL, BuildGraphRun(3, false).SQL);
}

} // namespace
