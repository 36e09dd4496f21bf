// The main window's graph menus through the program itself: each opens the graph chooser of its kind, which is
// closed by its own button; a row clicked and "Show Graph..." open its graph on the demonstration data, whose chart shows
// the totals worked out here from the shipped data.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

namespace {

QString Shipped()
{
    return QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/Budgets/Budget1.mdb");
}

// A dialog step's text: blanks and ";" written as the script wants them.
QString Step(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char(' '), QStringLiteral("%20"))
        .replace(QLatin1Char(';'), QStringLiteral("%3B"));
}

double Sum(const QString &Sql)
{
    return Rows(Shipped(), Sql).value(0).toDouble();
}

// Money as the scripted run writes it: the program's dollar, cents rounded half up.
QString Money(double Value)
{
    return QStringLiteral("$") + QLocale(QLocale::English).toString(std::floor(Value * 100 + 0.5 + 1e-6) / 100, 'f', 2);
}

// A run on the demonstration data with these commands and dialog steps (screenshots named "Shots-%1.png"): it ends
// cleanly without a trap, and the dialogs' steps are done in the order Ended gives (a dialog opened from another
// ends before it).
TRun DemoRun(const QString &Commands, const QStringList &Dialogs, const char *Shots, const QStringList &Ended)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run =
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,") + Commands},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(u';')},
                    {QStringLiteral("VEK_SCREENSHOT"),
                     shots.isEmpty() ? QString() : shots + u'/' + QLatin1String(Shots) + QStringLiteral("-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    EXPECT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    QStringList done;
    for (const QString &step : Ended)
        done << QStringLiteral("Dialog: ") + step + QStringLiteral(" -> done");
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")), done) << all.toStdString();
    return run;
}

TEST(GraphChooserJourney, TheGraphMenusOpenTheChooser)
{
    const QStringList dialogs = {QStringLiteral("Graphs: grab btCancel"), QStringLiteral("Graphs: btCancel")};
    const TRun run = DemoRun(QStringLiteral("GraphsPaddock,GraphsCropped"), dialogs, "graph-chooser", dialogs);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
}

// The paddock graphs' fifth row, with soil and leaf tests on (as they are by default): the lab tests' soil and
// leaf graphs, from the row's place in the list.
TEST(GraphChooserJourney, TheSoilAndLeafTestsRowOpensTheLabTestsGraphs)
{
    const QStringList dialogs = {QStringLiteral("Graphs: GraphList@50x319 btnShowGraph btCancel"),
                                 QStringLiteral("SoilLeafRepForm: grab btCancel")};
    DemoRun(QStringLiteral("GraphsPaddock"), dialogs, "graph-soil-leaf", {dialogs[1], dialogs[0]});
}

// The paddock graphs' first row, the season's income and expenses of every paddock, and the crop graphs' second,
// the season's crop areas with the paddocks out of crop.
TEST(GraphChooserJourney, TheChoosersRowsOpenTheirPiesOnTheDemonstrationData)
{
    const QString season = QStringLiteral("2026");
    const QString where = QStringLiteral(" FROM fpystats WHERE [Year] = '2026'");
    const double fert = Sum(QStringLiteral("SELECT Sum(Fert)") + where);
    const double income = Sum(QStringLiteral("SELECT Sum(Income) + Sum(IfNull(OtherIncome, 0))") + where);
    const double costs = Sum(QStringLiteral("SELECT Sum(Total)") + where);
    ASSERT_GT(fert, 0);
    ASSERT_GT(income, 0);
    const double wheat = Sum(QStringLiteral("SELECT Sum(Area) FROM PdkYearCrops WHERE [Year] = '2026' AND CropName = 'Wheat'"));
    const double uncropped = Sum(QStringLiteral(
        "SELECT Sum(AArea) FROM PaddockList WHERE IsCurrent <> 0 AND (LifeEnd IS NULL OR LifeEnd <= 0) AND PdkID NOT IN "
        "(SELECT PdkID FROM PdkYearCrops WHERE [Year] = '2026')"));
    ASSERT_GT(wheat, 0);
    const QString income1 = QStringLiteral("Income and Expenses for All Areas (2026)");
    const QString totals = QStringLiteral("(Total Income : %1  Total Costs : %2  Net : %3)")
                               .arg(Money(income), Money(costs), Money(income - costs));
    const QString fertSlice = QStringLiteral("Fertilisers=") + Money(fert);
    const QString usage = QStringLiteral("Wheat=%1").arg(QLocale(QLocale::English).toString(wheat, 'f', 2));
    const QString outOfCrop = QStringLiteral("Out Of Crop=%1").arg(QLocale(QLocale::English).toString(uncropped, 'f', 2));

    const QStringList dialogs = {
        QStringLiteral("Graphs: GraphList@50x35 btnShowGraph btCancel"),
        QStringLiteral("PdkYearGraphForm: YearList=") + season + QStringLiteral(" Chart1?=") + Step(income1) +
            QStringLiteral(" Chart1?=") + Step(totals) + QStringLiteral(" Chart1?=") + Step(fertSlice) +
            QStringLiteral(" grab CloseButton"),
        QStringLiteral("Graphs: GraphList@50x105 btnShowGraph btCancel"),
        QStringLiteral("PdkYearGraphForm: YearList=") + season + QStringLiteral(" Chart1?=") +
            Step(QStringLiteral("Area Usage for Season: 2026")) + QStringLiteral(" Chart1?=") + Step(usage) +
            QStringLiteral(" Chart1?=") + Step(outOfCrop) + QStringLiteral(" grab CloseButton"),
    };
    // Each graph's entry ends before its chooser's.
    DemoRun(QStringLiteral("GraphsPaddock,GraphsCropped"), dialogs, "graph-pies",
            {dialogs[1], dialogs[0], dialogs[3], dialogs[2]});
}

// The paddock graphs' second row: the season's gross margin of each paddock per arable area.
TEST(GraphChooserJourney, TheGrossMarginRowOpensItsBarsOnTheDemonstrationData)
{
    const QStringList row = Rows(Shipped(), QStringLiteral(
        "SELECT PdkStats.Pdk, (IfNull(fpystats.Income, 0) + IfNull(fpystats.OtherIncome, 0) - IfNull(fpystats.Total, "
        "0)) / PdkStats.AArea FROM fpystats INNER JOIN PdkStats ON PdkStats.PdkID = fpystats.PdkID WHERE "
        "fpystats.[Year] = '2026' AND PdkStats.AArea > 0 AND IfNull(fpystats.Income, 0) > 0 ORDER BY PdkStats.Pdk"))
                                .value(0)
                                .split(u'|');
    ASSERT_EQ(row.size(), 2) << row.join(u'|').toStdString();
    // The bar's value to four decimals: the run writes it to fifteen digits.
    const double net = row[1].toDouble();
    ASSERT_GT(net, 0);
    const QString bar = row[0] + QLatin1Char('=') + QString::number(std::trunc(net * 1e4) / 1e4, 'f', 4);

    const QStringList dialogs = {
        QStringLiteral("Graphs: GraphList@50x105 btnShowGraph btCancel"),
        QStringLiteral("GrossMarginGraphForm: YearList=2026 Chart1?=") +
            Step(QStringLiteral("Gross Margins for ALL AREAS for the year :   2026")) + QStringLiteral(" Chart1?=") +
            Step(bar) + QStringLiteral(" grab CloseButton"),
    };
    DemoRun(QStringLiteral("GraphsPaddock"), dialogs, "graph-margins", {dialogs[1], dialogs[0]});
}

// The main menu's water use efficiency reports: every kind of water ticked, the listing previewed and closed, the
// options closed. The demonstration crops have no potential yield, so every cropped area is left out of the work
// table (rows whose potential yield is 0 are not listed).
TEST(GraphChooserJourney, TheWaterUseEfficiencyListingFromTheMainMenu)
{
    ASSERT_EQ(Rows(Shipped(), QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE IfNull(PotentialYieldGS, 0) <> 0")),
              QStringList{QStringLiteral("0")});
    ASSERT_GT(Sum(QStringLiteral("SELECT COUNT(*) FROM HarvRecs WHERE PABRID = 0")), 0);
    QTemporaryDir home;
    const QStringList dialogs = {
        QStringLiteral("REP_WUEvsYieldForm: Irrigation Rain SoilMoisture grab btDoIt"),
        QStringLiteral("ovPreviewForm: grab CloseBtn"),
        QStringLiteral("REP_WUEvsYieldForm: btCancel"),
    };
    const TRun run = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,WUEReps")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs.join(u';')}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              QStringList({QStringLiteral("Dialog: ") + dialogs[1] + QStringLiteral(" -> done"),
                           QStringLiteral("Dialog: ") + dialogs[0] + QStringLiteral(" -> done"),
                           QStringLiteral("Dialog: ") + dialogs[2] + QStringLiteral(" -> done")}))
        << all.toStdString();
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    EXPECT_EQ(Rows(work, QStringLiteral("SELECT COUNT(*) FROM WaterUseEfficiency")), QStringList{QStringLiteral("0")});

    // With a potential yield of 20 kg/ha/mm for wheat, 50 mm of stored soil moisture on River Flat and its 12 mm
    // watering (no gauge), its harvested wheat is listed: the window offers the crops and varieties (every one when none is
    // chosen), not paddocks.
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    for (const char *sql : {"UPDATE CropNames SET PotentialYieldGS = 20 WHERE CropID = 1",
                            "UPDATE CropStats SET SoilMoisture = 50 WHERE PdkID = 1"})
        EXPECT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    // The three boxes were kept ticked when the window closed: they are left as they are.
    const QStringList againDialogs = {QStringLiteral("REP_WUEvsYieldForm: grab btDoIt"), dialogs[1], dialogs[2]};
    const TRun again = RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"),
                                  {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,WUEReps")},
                                   {QStringLiteral("VEK_SCRIPTED_DIALOGS"), againDialogs.join(u';')}});
    ASSERT_TRUE(again.Finished) << again.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Matching(again.Lines, QStringLiteral("Trap:")), QStringList()) << again.Lines.join(u'\n').toStdString();
    // 296.75 t on 64.5 ha: 4600.78 kg/ha over 50 + 12 mm, against 20 x 62 = 1240 kg/ha.
    const double perArea = 296.75 * 1000 / 64.5;
    EXPECT_EQ(Rows(work, QStringLiteral("SELECT Pdk, CropName, CAST(AvailableWater AS INTEGER), CAST(PotentialYield AS "
                                        "INTEGER), printf('%.2f', WUE), printf('%.2f', PCofPY) FROM WaterUseEfficiency")),
              QStringList{QStringLiteral("River Flat|Wheat|62|1240|%1|%2")
                              .arg(std::round(perArea / 62 * 100) / 100, 0, 'f', 2)
                              .arg(std::round(perArea / 1240 * 100 * 100) / 100, 0, 'f', 2)});
}

} // namespace
