// The pasture planner through the program itself, on the demonstration data of a fresh home folder given two
// stock classes, monthly intake and growth defaults and two plans (a monthly budget and a weekly actual plan): the
// main window's "Livestock and Pasture Planner..." docks the planner; plan A is chosen, tallies and DSE ratings are
// typed into the budget grid, the classes are dragged onto paddock slots, an allocation is moved to another
// paddock and another to the next month; plan B is opened and A chosen again, its edits still there, and saved:
// the plan's stored rows are checked. Then A and B are edited and the program closed: the unsaved-plans dialog
// lists both, B is unticked, and only A's change is stored.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

int DayNumber(const QDate &Date)
{
    return int(QDate(1899, 12, 30).daysTo(Date));
}

constexpr int PlanA = 9101, PlanB = 9102, Steers = 9201, Ewes = 9202;
constexpr int HomePaddock = 2 /* Riverside, 38 ha */, BackRun = 6 /* Hilltop, 150 ha */;

TRun RunPlanner(const QString &Home, const QString &Commands, const QString &Dialogs, const QString &Shots)
{
    QList<QPair<QString, QString>> extra{{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs}};
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        extra.append({QStringLiteral("VEK_SCREENSHOT"), dir + QStringLiteral("/") + Shots + QStringLiteral("-%1.png")});
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")}, extra);
}

// The demonstration data of a fresh home folder with the two classes, the defaults and the two plans.
QString SeedPlans(const QString &Home)
{
    const QString data = Home + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"),
                                  {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    EXPECT_TRUE(first.Finished);
    const QDate july(QDate::currentDate().year(), 7, 1);
    // The Sunday on or after the first of July starts the weekly plan.
    const QDate sunday = july.addDays((7 - july.dayOfWeek()) % 7);
    QStringList setup = {
        QStringLiteral("INSERT INTO PB_StockClasses (ClientID, LivestockType, StockClassID, StockClass, Color, "
                       "UserDefined) VALUES (2, 0, %1, 'Steers', 16711680, -1), (2, 1, %2, 'Ewes', 255, -1)")
            .arg(Steers)
            .arg(Ewes),
        QStringLiteral("INSERT INTO PB_Budgets (BudgetID, BudgetName, StartDate, LinkedMobs, ExistingCover, "
                       "ResidualCover, BudgetMode, Periods, BudgetType, FarmID) VALUES (%1, 'Plan A', %2, 0, 1500, 0, "
                       "0, 12, 0, 0), (%3, 'Plan B', %4, 0, 1200, 0, 1, 4, 1, 0)")
            .arg(PlanA)
            .arg(DayNumber(july))
            .arg(PlanB)
            .arg(DayNumber(sunday)),
    };
    for (int plan : {PlanA, PlanB}) {
        for (int pdk : {HomePaddock, BackRun})
            setup << QStringLiteral("INSERT INTO PB_Paddocks (BudgetID, PdkID) VALUES (%1, %2)").arg(plan).arg(pdk);
        for (int sc : {Steers, Ewes})
            setup << QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID, BudgetID, StockClassID) VALUES (2, "
                                    "%1, %2)")
                         .arg(plan)
                         .arg(sc);
    }
    for (int m = 1; m <= 12; ++m)
        setup << QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (%1, 1.2)").arg(m)
              << QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (%1, 10)").arg(m);
    for (const QString &sql : setup)
        EXPECT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    return data;
}

} // namespace

TEST(PastureJourney, AllocationsMadeOnTheDockedPlannerAreSavedAndTheCloseAsksForUnsavedPlans)
{
    QTemporaryDir home;
    const QString data = SeedPlans(home.path());
    const QDate july(QDate::currentDate().year(), 7, 1), august = july.addMonths(1);
    // Plan A's grids: the budget grid's rows 2 steers and 3 ewes; the paddock grid's rows 1 Back Run (Hilltop)
    // and 2 Home Paddock (Riverside); July's columns 2 to 4, August's 5 to 7.
    const QString edits = QStringLiteral(
        "fmPastureBudgetView: cbxBudget=Plan%20A grdBudget[2,3]=100 grdBudget[3,3]=1.5 grdBudget[2,2]=20 "
        "grdBudget[3,2]=8 grdBudget[5,3]=80 grdBudget[6,3]=1.5 "
        "grdBudget[2,3]>>grdPaddock[2,2] grdBudget[2,2]>>grdPaddock[3,2] grdPaddock[2,2]>>grdPaddock[2,1] "
        "grdPaddock[2,1]>>grdPaddock[5,1] grab cbxBudget=Plan%20B cbxBudget=Plan%20A grab btnSave");
    // A plan whose growth rates came from the defaults counts as changed: the close asks about plan B, which is
    // unticked.
    const TRun run = RunPlanner(home.path(), QStringLiteral("DemoSwitch,PastureBudget1"),
                                edits + QStringLiteral("; ScafoldForm: EXitfromVEK1; fmPastureBudgetSave: lstBox-=Plan%20B btOK"),
                                QStringLiteral("planner"));
    ASSERT_TRUE(ScriptedRunDone(run, 3));

    // The classes' series: tally, DSE rating and intake (DSE x 1.2) of each month typed.
    const QString stats = QStringLiteral("SELECT StockClassID, CAST(TheDate AS INTEGER), TallyType, printf('%.4f', Tally) "
                                         "FROM PB_Stats WHERE BudgetID = %1 ORDER BY StockClassID, TheDate, TallyType");
    const int j = DayNumber(july), a = DayNumber(august);
    EXPECT_EQ(Rows(data, stats.arg(PlanA)),
              (QStringList{QStringLiteral("%1|%2|1|20.0000").arg(Steers).arg(j), QStringLiteral("%1|%2|2|8.0000").arg(Steers).arg(j),
                           QStringLiteral("%1|%2|3|9.6000").arg(Steers).arg(j), QStringLiteral("%1|%2|1|100.0000").arg(Ewes).arg(j),
                           QStringLiteral("%1|%2|2|1.5000").arg(Ewes).arg(j), QStringLiteral("%1|%2|3|1.8000").arg(Ewes).arg(j),
                           QStringLiteral("%1|%2|1|80.0000").arg(Ewes).arg(a), QStringLiteral("%1|%2|2|1.5000").arg(Ewes).arg(a),
                           QStringLiteral("%1|%2|3|1.8000").arg(Ewes).arg(a)}));
    // The allocations (the ewes moved from Home Paddock to Back Run in July, 80 of them carried into August, capped
    // at August's tally) and the stocking rates they give.
    const QString pdk = QStringLiteral("SELECT PdkID, CAST(TheDate AS INTEGER), TallyType, printf('%.4f', Tally), "
                                       "StockClassID, ColumnNum FROM PB_PdkStats WHERE BudgetID = %1 AND TallyType IN "
                                       "(1, 3) ORDER BY TallyType, PdkID, TheDate, ColumnNum");
    EXPECT_EQ(Rows(data, pdk.arg(PlanA)),
              (QStringList{QStringLiteral("%1|%2|1|4.2105|0|0").arg(HomePaddock).arg(j),
                           QStringLiteral("%1|%2|1|1.0000|0|0").arg(BackRun).arg(j),
                           QStringLiteral("%1|%2|1|0.8000|0|0").arg(BackRun).arg(a),
                           QStringLiteral("%1|%2|3|20.0000|%3|1").arg(HomePaddock).arg(j).arg(Steers),
                           QStringLiteral("%1|%2|3|100.0000|%3|0").arg(BackRun).arg(j).arg(Ewes),
                           QStringLiteral("%1|%2|3|80.0000|%3|0").arg(BackRun).arg(a).arg(Ewes)}));
    // The growth rates: the farm defaults for each paddock and month.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT PdkID, COUNT(*), MIN(PGR), MAX(PGR) FROM PB_PdkPGR WHERE BudgetID = %1 "
                                        "GROUP BY PdkID ORDER BY PdkID")
                             .arg(PlanA)),
              (QStringList{QStringLiteral("%1|12|10.0|10.0").arg(HomePaddock), QStringLiteral("%1|12|10.0|10.0").arg(BackRun)}));
    // Plan B was only looked at.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM PB_PdkStats WHERE BudgetID = %1 AND TallyType = 3").arg(PlanB)),
              QStringList{QStringLiteral("0")});

    // Both plans edited, then the program closes: both are listed, B is unticked, only A is saved.
    const QString more = QStringLiteral(
        "fmPastureBudgetView: cbxBudget=Plan%20A grdBudget[2,3]=120 cbxBudget=Plan%20B grdBudget[2,3]=7 "
        "grdBudget[3,3]=1");
    const TRun closing = RunPlanner(home.path(), QStringLiteral("DemoSwitch,PastureBudget1"),
                                    more + QStringLiteral("; ScafoldForm: EXitfromVEK1; fmPastureBudgetSave: grab lstBox-=Plan%20B btOK"),
                                    QStringLiteral("planner-close"));
    ASSERT_TRUE(ScriptedRunDone(closing, 3)) << closing.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT printf('%.4f', Tally) FROM PB_Stats WHERE BudgetID = %1 AND "
                                        "StockClassID = %2 AND TallyType = 1 ORDER BY TheDate")
                             .arg(PlanA)
                             .arg(Ewes)),
              (QStringList{QStringLiteral("120.0000"), QStringLiteral("80.0000")}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM PB_Stats WHERE BudgetID = %1").arg(PlanB)),
              QStringList{QStringLiteral("0")});
}

// Ewes typed and placed on Back Run in July, not saved: the planner's "Pasture Budgeting Reports..." opens the
// selector, "Generate Report" previews the paddock report of the plan on screen, and its work table holds Back Run's
// July only.
TEST(PastureJourney, ThePaddockReportOfTheUnsavedPlanOpensFromThePlannersReportsCommand)
{
    QTemporaryDir home;
    const QString data = SeedPlans(home.path());
    const QDate july(QDate::currentDate().year(), 7, 1);
    const QString steps = QStringLiteral(
        "fmPastureBudgetView: cbxBudget=Plan%20A grdBudget[2,3]=100 grdBudget[3,3]=1.5 "
        "grdBudget[2,3]>>grdPaddock[2,1] btnReports>actPBReports; fmPBPdkSRSelect: grab btDoIt; ovPreviewForm: grab "
        "CloseBtn; "
        "fmPBPdkSRSelect: btCancel; ScafoldForm: EXitfromVEK1; fmPastureBudgetSave: lstBox-=Plan%20A btOK");
    const TRun run = RunPlanner(home.path(), QStringLiteral("DemoSwitch,PastureBudget1"), steps,
                                QStringLiteral("paddock-report"));
    ASSERT_TRUE(ScriptedRunDone(run, 6));
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    EXPECT_EQ(Rows(work, QStringLiteral("SELECT PaddockID, Paddock, CAST(TheDate AS INTEGER), printf('%.1f', Area) "
                                        "FROM PB_PaddockRpt")),
              QStringList{QStringLiteral("%1|Back Run|%2|150.0").arg(BackRun).arg(DayNumber(july))});
    // Nothing was saved.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM PB_PdkStats WHERE BudgetID = %1").arg(PlanA)),
              QStringList{QStringLiteral("0")});
}

// Two weekly growth records on Back Run in March of the newest paddock year: the paddock graphs' "Pasture Growth
// Rate" row opens the graph on the calendar year, which draws both rates for the chosen paddock.
TEST(PastureJourney, ThePastureGrowthRateGraphOpensFromThePaddockGraphs)
{
    QTemporaryDir home;
    const QString data = SeedPlans(home.path());
    const QString year = Rows(data, QStringLiteral("SELECT MAX([Year]) FROM FPYStats")).value(0);
    ASSERT_FALSE(year.isEmpty());
    const QStringList names =
        Rows(data, QStringLiteral("SELECT Pdk, Farm FROM PaddockList WHERE PdkID = %1").arg(BackRun)).value(0).split(u'|');
    ASSERT_EQ(names.size(), 2);
    for (const QString &sql :
         {QStringLiteral("UPDATE PdkStats SET InCropThisYear = 0 WHERE PdkID = %1").arg(BackRun),
          QStringLiteral("INSERT INTO PastureRecs (ClientID, PdkID, TheDate, PGR) VALUES (2, %1, %2, 12), (2, %1, %3, 20)")
              .arg(BackRun)
              .arg(DayNumber(QDate(year.toInt(), 3, 10)))
              .arg(DayNumber(QDate(year.toInt(), 3, 17)))})
        EXPECT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    const QString row = QStringLiteral("Pasture Growth Rate~This line graph shows the change in pasture growth rates "
                                       "as recorded between two selected dates !KRN!3");
    const auto step = [](QString Text) { return Text.replace(QLatin1Char(' '), QStringLiteral("%20")); };
    // Livestock, on in a new installation, brings the pasture features with it.
    const QString steps = QStringLiteral("MoreGeneralSettingsForm: btOK; Graphs: grab GraphList=") + step(row) +
                          QStringLiteral(" btnShowGraph btCancel; FoodOnOfferGraph: cboYear?=") + year +
                          QStringLiteral(" Paddocks=") + step(names[0] + QStringLiteral(" : ") + names[1]) +
                          QStringLiteral(" Chart1?=") + step(QStringLiteral("Calculated PGR: =12 =20")) +
                          QStringLiteral(" grab CloseButton");
    const TRun run = RunPlanner(home.path(), QStringLiteral("Customise,DemoSwitch,GraphsPaddock"), steps,
                                QStringLiteral("growth-rate-graph"));
    ASSERT_TRUE(ScriptedRunDone(run, 3)) << run.Lines.join(u'\n').toStdString();
}

// Growth records on Back Run in March and covers of this week: the paddock graphs' "Pasture Covers and TDM
// Production" row draws the running total of dry matter grown, and the "Feed Wedge" row the paddock's average cover
// of the last week on its farm.
TEST(PastureJourney, TheCoverAndFeedWedgeGraphsOpenFromThePaddockGraphs)
{
    QTemporaryDir home;
    const QString data = SeedPlans(home.path());
    const QString year = Rows(data, QStringLiteral("SELECT MAX([Year]) FROM FPYStats")).value(0);
    ASSERT_FALSE(year.isEmpty());
    const QStringList names =
        Rows(data, QStringLiteral("SELECT Pdk, Farm FROM PaddockList WHERE PdkID = %1").arg(BackRun)).value(0).split(u'|');
    ASSERT_EQ(names.size(), 2);
    const QDate today = QDate::currentDate();
    for (const QString &sql :
         {QStringLiteral("UPDATE PdkStats SET InCropThisYear = 0 WHERE PdkID = %1").arg(BackRun),
          QStringLiteral("INSERT INTO PastureRecs (ClientID, PdkID, TheDate, PGR) VALUES (2, %1, %2, 12), (2, %1, %3, 20)")
              .arg(BackRun)
              .arg(DayNumber(QDate(year.toInt(), 3, 10)))
              .arg(DayNumber(QDate(year.toInt(), 3, 17))),
          QStringLiteral("INSERT INTO PastureRecs (ClientID, PdkID, TheDate, Tdm) VALUES (2, %1, %2, 1800), (2, %1, %3, 2200)")
              .arg(BackRun)
              .arg(DayNumber(today))
              .arg(DayNumber(today.addDays(-4)))})
        EXPECT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    const auto step = [](QString Text) { return Text.replace(QLatin1Char(' '), QStringLiteral("%20")); };
    const QString cover = QStringLiteral("Pasture Covers and TDM Production~This line graph shows the change in pasture "
                                         "covers and total dry matter production recorded between two selected dates !KRN!4");
    const QString wedge = QStringLiteral("Feed Wedge~This bar chart shows your Paddock Pasture Covers at a selected date "
                                         "in descending order of available pasture.!KRN!7");
    const QString steps =
        QStringLiteral("MoreGeneralSettingsForm: btOK; Graphs: GraphList=") + step(cover) +
        QStringLiteral(" btnShowGraph btCancel; CummPGRGraph: cboYear=") + year + QStringLiteral(" Paddocks=") +
        step(names[0] + QStringLiteral(" : ") + names[1]) +
        QStringLiteral(" Chart1?=") + step(QStringLiteral("Total Dry Matter: =84 =224")) +
        // The window's own Close button is hidden: Esc closes it.
        QStringLiteral(" grab {Esc}; Graphs: GraphList=") + step(wedge) + QStringLiteral(" btnShowGraph btCancel; lsFeedWedge: cbxFarm=") +
        step(names[1]) + QStringLiteral(" cbExcludeCrops Chart1?=") +
        step(QStringLiteral("Pasture Cover (Kg DM/Ha): ") + names[0].trimmed() + QStringLiteral("=2000")) +
        QStringLiteral(" grab CloseButton");
    const TRun run = RunPlanner(home.path(), QStringLiteral("Customise,DemoSwitch,GraphsPaddock,GraphsPaddock"), steps,
                                QStringLiteral("cover-graphs"));
    ASSERT_TRUE(ScriptedRunDone(run, 5)) << run.Lines.join(u'\n').toStdString();
}

// The livestock graphs' "Age-Sex Numbers" row draws the current stock of the first category of the demonstration
// data by sex and year born.
TEST(PastureJourney, TheAgeSexGraphOpensFromTheLivestockGraphs)
{
    QTemporaryDir home;
    SeedPlans(home.path());
    const QString row = QStringLiteral("Age-Sex Numbers~This bar graph shows stacked bars of age groups and their "
                                       "tallies for selected cateogries!KRN!2");
    const auto step = [](QString Text) { return Text.replace(QLatin1Char(' '), QStringLiteral("%20")); };
    const QString steps = QStringLiteral("MoreGeneralSettingsForm: btOK; Graphs: GraphList=") +
                          step(row) + QStringLiteral(" btnShowGraph btCancel; AgeSex: Chart1?=") +
                          step(QStringLiteral("Current Age - Sex - Numbers Graph for ")) + QStringLiteral(" grab CloseButton");
    const TRun run = RunPlanner(home.path(), QStringLiteral("Customise,DemoSwitch,GraphsLivestock"), steps,
                                QStringLiteral("age-sex-graph"));
    ASSERT_TRUE(ScriptedRunDone(run, 3)) << run.Lines.join(u'\n').toStdString();
}

// Ewes typed into plan A on the docked planner, then Configuration > Customise > OK: the settings say OK closes the
// planner and offer to; the planner then asks about its plan. Cancel there keeps both open with nothing saved; OK
// again, Yes, Yes: the plan is saved, the planner closed and the settings taken.
TEST(PastureJourney, ProgramSettingsOKOffersToCloseThePlannerWhichAsksAboutItsPlan)
{
    QTemporaryDir home;
    const QString data = SeedPlans(home.path());
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,6,2,6,6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,PastureBudget1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("fmPastureBudgetView: cbxBudget=Plan%20A grdBudget[2,3]=100 grdBudget[3,3]=1.5; "
                         "ScafoldForm: Customise; MoreGeneralSettingsForm: btOK btOK")}});
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    QStringList asked;
    for (const QString &line : Matching(run.Lines, QStringLiteral("Message: ")))
        if (line.contains(QStringLiteral("by closing")) || line.contains(QStringLiteral("this pasture plan?")))
            asked << line.section(QStringLiteral(" | "), 2);
    const QString plan = QStringLiteral("Do you wish to save the changes made to this pasture plan? -> %1");
    ASSERT_EQ(asked.size(), 4) << Transcript(run);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("The new settings are applied by closing ")) &&
                asked[0].endsWith(QStringLiteral("Do you wish to close it now? -> 6")))
        << asked[0].toStdString();
    EXPECT_EQ(asked[1], plan.arg(2));
    EXPECT_TRUE(asked[2].endsWith(QStringLiteral("Do you wish to close it now? -> 6"))) << asked[2].toStdString();
    EXPECT_EQ(asked[3], plan.arg(6));
    // Yes saved the plan: the ewes' July tally.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT printf('%.4f', Tally) FROM PB_Stats WHERE BudgetID = %1 AND "
                                        "StockClassID = %2 AND TallyType = 1 ORDER BY TheDate")
                             .arg(PlanA)
                             .arg(Ewes)),
              QStringList{QStringLiteral("100.0000")});
}
