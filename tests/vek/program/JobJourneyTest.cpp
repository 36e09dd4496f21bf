// Paddock jobs through the program itself, on the demonstration data of a fresh home folder: the chemicals are made
// in the consumables list, the job in the diary's activity wizard; it is changed in the job editor and deleted from
// the diary, each step a run of its own, with the stored rows checked after each.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// A text as a dialog step writes it: blanks, ";" and "%" escaped.
QString Step(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char(' '), QStringLiteral("%20"))
        .replace(QLatin1Char(';'), QStringLiteral("%3B"));
}

// The demonstration data as the program ships it, before the journey adds to it.
QString Shipped()
{
    return QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/Budgets/Budget1.mdb");
}

// The count of Sql's rows in the shipped demonstration data plus Added.
QStringList ShippedCount(const QString &Sql, int Added = 0)
{
    const QStringList rows = Rows(Shipped(), Sql);
    return {QString::number((rows.isEmpty() ? 0 : rows.first().toInt()) + Added)};
}

// The demonstration data's paddocks of the job and their arable areas, the area a whole-paddock job works.
constexpr double TopRidge = 118, HomePaddock = 38;
// Both quotes, the dialog script's separator, a format marker and letters outside ASCII.
const QString OddChemical = QStringLiteral("Kill\"It's;%2 Ünï");

class JobJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"); }
    QString Work() const { return Home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb"); }

    // One run on the demonstration data with its diary open; every dialog entry must be done and no trap shown.
    void Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString())
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        const TRun run = RunProgram(
            Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers, {QStringLiteral("/nosplash")},
            {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
             {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/job-%1.png")}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        EXPECT_EQ(done.size(), Dialogs.size()) << all;
        for (const QString &line : done)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();
    }

    // The job's chemical rows (the newest job; the demonstration data has sprays of its own): paddock, area,
    // chemical, rate, water share, total cost, deduction, price, share of the season's cost.
    QStringList ChemRows() const
    {
        return Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate, r.PcWater, "
                                           "printf('%.2f', r.TotCst), printf('%.3f', r.AmountToDeductFromInventory), "
                                           "r.Cost, r.YrPercent, r.Year, r.CropCode FROM ChemRecs r "
                                           "JOIN PdkStats p ON p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = "
                                           "r.ConID WHERE r.JobNo = (SELECT MAX(JobNo) FROM ChemRecs) "
                                           "ORDER BY p.Pdk, c.Consumable"));
    }
    // The water rate the job's spray conditions hold (the spray page offers the last one used).
    double WaterRate() const
    {
        const QStringList rows = Rows(Data(), QStringLiteral("SELECT WaterRate FROM ChemRecsSpray WHERE SprayID = "
                                                             "(SELECT MAX(SprayID) FROM ChemRecs)"));
        return rows.isEmpty() ? 0 : rows.first().toDouble();
    }
};

// One expected chemical row: the rate of the line on the job's total area, cost and stock split by the paddock's
// share of that area; a paddock with a crop in the season has the job on its crop (Top Ridge's wheat, "A").
QString ChemRow(const QString &Paddock, double Area, const QString &Chemical, double Rate, double Price,
                double waterRate)
{
    const QString crop = Paddock == QLatin1String("Top Ridge") ? QStringLiteral("A") : QStringLiteral("#");
    const double jobArea = TopRidge + HomePaddock;
    const double totalUnits = Rate * jobArea, share = Area / jobArea;
    return QStringList({Paddock, QString::number(Area, 'f', 1), Chemical, QString::number(Rate, 'f', 1),
                        QString::number(Rate * 100 / waterRate, 'g', 6),
                        QString::number(totalUnits * Price * share, 'f', 2),
                        QString::number(totalUnits * share, 'f', 3), QString::number(Price, 'g'),
                        QStringLiteral("100.0"), QStringLiteral("2026"), crop})
        .join(QLatin1Char('|'));
}

// The job's four rows, in paddock and chemical order, with the odd chemical's line at OddRate.
QStringList JobRows(double OddRate, double WaterRate)
{
    QStringList rows;
    for (const auto &[paddock, area] :
         {std::pair(QStringLiteral("Home Paddock"), HomePaddock), std::pair(QStringLiteral("Top Ridge"), TopRidge)})
        rows << ChemRow(paddock, area, QStringLiteral("Amitrole 250"), 2, 8.4, WaterRate)
             << ChemRow(paddock, area, OddChemical, OddRate, 12.5, WaterRate);
    return rows;
}

TEST_F(JobJourney, SprayJobIsRecordedShownChangedAndDeletedWithNothingLeft)
{
    // The chemicals, made in the consumables list; then the job: actual, 15 March 2026, two paddocks, two lines.
    const QString chemical = QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=%1 edCost=%2 btOK");
    const QString odd = Step(OddChemical), glyphosate = Step(QStringLiteral("Amitrole 250"));
    Run(QStringLiteral("DemoSwitch,Chemicals1,PaddockActivitiesDiary1"),
        {QStringLiteral("ListsForm: btnAddChemicals btnAddChemicals btnClose"),
         chemical.arg(odd, QStringLiteral("12.5")), chemical.arg(glyphosate, QStringLiteral("8.4")),
         QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=15/03/2026 "
                        "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hilltop\\Top%20Ridge "
                        "moUnCroppedAreas=Riverside\\Home%20Paddock Next Selections[0,ConID]=") +
             odd + QStringLiteral(" Selections[0,Rate]=1.5 Selections[1,ConID]=") + glyphosate +
             QStringLiteral(" Selections[1,Rate]=2 Commit"),
         // The diary shows the job's lines on its day.
         QStringLiteral("ParentPanel: DateList=15-Sun RecList=") + odd + QStringLiteral(" RecList=") + glyphosate +
             QStringLiteral(" grab")},
        QStringLiteral(",Chemical Applications=6"));
    if (HasFatalFailure())
        return;
    const double water = WaterRate();
    EXPECT_GT(water, 0);
    EXPECT_EQ(ChemRows(), JobRows(1.5, water));
    // One job, one spray row, one diary day more than the demonstration data's; all its costs in its own season.
    for (const char *count :
         {"SELECT COUNT(DISTINCT JobNo) FROM ChemRecs", "SELECT COUNT(DISTINCT SprayID) FROM ChemRecs",
          "SELECT COUNT(*) FROM ChemRecsSpray", "SELECT COUNT(*) FROM PA_Diary"})
        EXPECT_EQ(Rows(Data(), QLatin1String(count)), ShippedCount(QLatin1String(count), 1)) << count;
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM YearAlloc")),
              ShippedCount(QStringLiteral("SELECT COUNT(*) FROM YearAlloc")));
    // The odd chemical's usage that its stock reads: each actual record deducts its rate times its area, so the
    // stock (the purchases less that usage) follows the job as it is recorded, changed and deleted.
    const QString odds = QStringLiteral("FROM ChemRecs r INNER JOIN Consumables c ON c.ConID = r.ConID WHERE c.Type = "
                                        "2 AND c.Cost = 12.5 AND IFNULL(r.PABRID, 0) = 0");
    const auto usage = [&](const char *Step) {
        const QStringList row = Rows(Data(), QStringLiteral("SELECT printf('%.4f', IFNULL(SUM("
                                                            "r.AmountToDeductFromInventory), 0)), printf('%.4f', "
                                                            "IFNULL(SUM(r.Rate * r.Area), 0)) ") +
                                                 odds);
        const QStringList figures = row.value(0).split(u'|');
        EXPECT_EQ(figures.size(), 2) << Step;
        EXPECT_EQ(figures.value(0), figures.value(1)) << Step;
        return figures.value(0).toDouble();
    };
    const double recorded = usage("recorded");
    EXPECT_GT(recorded, 0);

    // The job editor on the first line: its rate changed, applied to every area of the job.
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=15-Sun RecList=Top%20Ridge%20:%20Hilltop EditRec"),
         QStringLiteral("PadEditRecsForm: Selections[0,Rate]=2.5 Save")},
        QStringLiteral(",Chemical Applications=6"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ChemRows(), JobRows(2.5, water));
    const double afterEdit = usage("changed");

    // Deleted from the diary: nothing of the job is left, the demonstration data's own rows stay.
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=15-Sun RecList=Top%20Ridge%20:%20Hilltop DeleteJob1")},
        QStringLiteral(",Delete...=6"));
    // A higher rate uses more; with the job gone nothing is deducted.
    EXPECT_NEAR(afterEdit, recorded / 1.5 * 2.5, 1e-3);
    EXPECT_EQ(usage("deleted"), 0);
    for (const char *table : {"ChemRecs", "ChemRecsSpray", "ChemRecsWeather", "ChemRecsTgt", "YearAlloc", "MapLinks",
                              "JobNotes", "PA_Diary"})
        EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                  ShippedCount(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)))
            << table;
    // The entry rows' work tables are empty (the spray conditions' work row stays until a spray page next starts).
    for (const char *table : {"ChemRecsWork", "ChemRecsWeatherWork", "ChemRecsTgtWork"})
        EXPECT_EQ(Rows(Work(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                  QStringList{QStringLiteral("0")})
            << table;
}

TEST_F(JobJourney, FertiliserJobIsRecordedAtItsCostInPurchaseUnits)
{
    // Urea at 650 a tonne, spread at 100 kg an area unit on River Flat (arable 64.5), on its wheat of the season.
    Run(QStringLiteral("DemoSwitch,Chemicals1,PaddockActivitiesDiary1"),
        {QStringLiteral("ListsForm: PageControl=2 btnAddFertilisers btnClose"),
         QStringLiteral("TfrmFertilizers: cbName=Urea%2046 edCost=650 btOK"), QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Fertiliser%20Applications rbActual edTheDate=20/03/2026 "
                        "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Riverside\\River%20Flat Next "
                        "Selections[0,ConID]=Urea%2046 Selections[0,Rate]=100 Commit"),
         QStringLiteral("ParentPanel: DateList=20-Fri RecList=Urea%2046")},
        QStringLiteral(",Fertiliser Applications=6"));
    if (HasFatalFailure())
        return;
    const double area = 64.5, kilograms = 100 * area;
    EXPECT_EQ(
        Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate, printf('%.2f', r.TotCst), "
                                    "r.YrPercent, r.Year, r.CropCode FROM FertRecs r JOIN PdkStats p ON "
                                    "p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = r.ConID "
                                    "WHERE r.JobNo = (SELECT MAX(JobNo) FROM FertRecs)")),
        QStringList{
            QStringLiteral("River Flat|64.5|Urea 46|100.0|%1|100.0|2026|A").arg(kilograms / 1000 * 650, 0, 'f', 2)});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM PA_Diary")),
              ShippedCount(QStringLiteral("SELECT COUNT(*) FROM PA_Diary"), 1));
}

// The canola of Creek Block harvested in two loads delivered whole: each load's receipt, tonnes and price stored on
// the paddock's crop, and the day shown in the diary.
TEST_F(JobJourney, HarvestJobStoresEachLoadOnTheCropsArea)
{
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Harvest%20Delivery rbActual edTheDate=18/11/2026 edSeason=2026 "
                        "Next moCroppedAreas=Canola\\Hyola* Next NewConsumable Selections[0,Class]=CAN1 "
                        "Selections[0,Receipt]=CAN-1 "
                        "Selections[0,TotUnits]=61.5 Selections[0,BasePrice]=640 Selections[1,Class]=CAN1 "
                        "Selections[1,Receipt]=CAN-2 "
                        "Selections[1,TotUnits]=58.25 Selections[1,BasePrice]=655 Commit"),
         // The crop's class, made from the lines page as the user makes one.
         QStringLiteral("CropSetupForm: btAddClass btClose"),
         QStringLiteral("frmHarvestClass: edClass=CAN1 edBasePrice=640 btOK"),
         QStringLiteral("ParentPanel: DateList=18-Wed RecList=CAN-1%20/%20CAN1 RecList=CAN-2%20/%20CAN1")},
        QStringLiteral(",Harvest Delivery=6"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Rows(Data(),
                   QStringLiteral(
                       "SELECT p.Pdk, r.Receipt, r.TotUnits, r.UnitPrice, "
                       "printf('%.2f', r.TotUnits * r.UnitPrice), r.Year FROM HarvRecs r JOIN PdkStats p ON p.PdkID = "
                       "r.PdkID WHERE r.JobNo = (SELECT MAX(JobNo) FROM HarvRecs) ORDER BY "
                       "r.Receipt")),
              (QStringList{QStringLiteral("Creek Block|CAN-1|61.5|640.0|39360.00|2026"),
                           QStringLiteral("Creek Block|CAN-2|58.25|655.0|38153.75|2026")}));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(DISTINCT JobNo) FROM HarvRecs")),
              ShippedCount(QStringLiteral("SELECT COUNT(DISTINCT JobNo) FROM HarvRecs"), 1));
}

} // namespace
