// A new user's first records on a fresh home folder, each made by hand through the program's screens (clicks at
// what is shown, keys typed into the editor that opens), nothing made by SQL or fixtures: a farm and a paddock; two
// chemicals, a fertiliser and a seed (a crop, its variety and a harvest class) in the list set-up; then a spray job
// of two chemical lines with its water rate, a fertiliser job, a sowing and a harvest through the activity wizard,
// each changed in the job editor and deleted from the diary. Each step is a program start of its own, the stored
// rows checked after each.

#include "tests/vek/program/FreshHome.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Both quotes, the dialog script's separator, a format marker and letters outside ASCII: the second chemical.
const QString OddChemical = QStringLiteral("Kill\"It's;%2 Ünï");

// The paddock's area: every job below works all of it.
constexpr double Area = 50;

// The paddock as the diary lists it on a job's day.
const QString PaddockRow = QStringLiteral("North%20Block%20:%20Hillview");

class FreshHomeJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    // A fresh home's dataset: the main one.
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/VEK.mdb"); }
    QString Work() const { return Home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb"); }

    // One run; every dialog entry must be done and no trap shown.
    void Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString())
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        const TRun run = RunProgram(Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers,
                                    {QStringLiteral("/nosplash")},
                                    {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                     {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
                                     {QStringLiteral("VEK_SCREENSHOT"),
                                      shots.isEmpty() ? QString() : shots + QStringLiteral("/fresh-%1.png")}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        EXPECT_EQ(done.size(), Dialogs.size()) << all;
        for (const QString &line : done)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString() << '\n' << all;
        for (const QString &line : Matching(run.Lines, QStringLiteral("Command: ")))
            EXPECT_FALSE(line.contains(QStringLiteral(" -> failed: "))) << line.toStdString();
    }
    // A run in the diary: the wizard's Finish, the job editor's Save and a deletion are confirmed, and the page's
    // question whether to go on without a batch number is answered Yes (the fresh home keeps no stock).
    void Diary(const QStringList &Dialogs, const QString &Caption)
    {
        Run(QStringLiteral("PaddockActivitiesDiary1"), Dialogs,
            QStringLiteral(",%1=6,%1 Details=6,Delete...=6").arg(Caption));
    }

    // The job of the diary's line Line on Day changed in the job editor by Steps, and saved.
    void Change(const QString &Day, const QString &Line, const QString &Steps, const QString &Caption)
    {
        Diary({QStringLiteral("ParentPanel: DateList=%1 RecList=%2 EditRec").arg(Day, Line),
               QStringLiteral("PadEditRecsForm: %1 Save").arg(Steps)},
              Caption);
    }
    // The job of the diary's line Line on Day deleted from the diary.
    void Delete(const QString &Day, const QString &Line, const QString &Caption)
    {
        Diary({QStringLiteral("ParentPanel: DateList=%1 RecList=%2 DeleteJob1").arg(Day, Line)}, Caption);
    }

    QStringList Count(const QString &Table, const QString &Database = QString()) const
    {
        return Rows(Database.isEmpty() ? Data() : Database, QStringLiteral("SELECT COUNT(*) FROM ") + Table);
    }
    // Each of Tables holds no row.
    void ExpectEmpty(std::initializer_list<const char *> Tables, const QString &Database = QString()) const
    {
        for (const char *table : Tables)
            EXPECT_EQ(Count(QLatin1String(table), Database), QStringList{QStringLiteral("0")}) << table;
    }
    // The diary's days and what each holds (chemical, fertiliser, sowing, harvest).
    QStringList DiaryDays() const
    {
        return Rows(Data(), QStringLiteral("SELECT date((TheDate - 25569) * 86400, 'unixepoch'), IFNULL(ChemRecs, 0), "
                                           "IFNULL(FertRecs, 0), IFNULL(CropRecs, 0), IFNULL(HarvRecs, 0) FROM "
                                           "PA_Diary ORDER BY TheDate"));
    }

    // The farm and its paddock, made on the farms and paddocks list.
    void MakeFarmAndPaddock()
    {
        Run(FreshHomeFarmCommand, FreshHomeFarmSteps());
    }

    // The consumables the jobs use, made in the list set-up.
    void MakeConsumables()
    {
        const QString chemical = QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=%1 edCost=%2 btOK");
        Run(QStringLiteral("Chemicals1"),
            {QStringLiteral("ListsForm: btnAddChemicals btnAddChemicals PageControl=2 btnAddFertilisers btnClose"),
             chemical.arg(QStringLiteral("Amitrole%20250"), QStringLiteral("8.4")),
             chemical.arg(ScriptedText(OddChemical), QStringLiteral("12.5")),
             QStringLiteral("TfrmFertilizers: cbName=Urea%2046 edCost=650 btOK")});
    }

    // The seed: a crop and its variety at 450 a tonne, with a harvest class at 320 a tonne on the crop's Harvest
    // Classes page, made in the crop set-up.
    void MakeSeed()
    {
        Run(QStringLiteral("Crops1"),
            {QStringLiteral("CropSetupForm: btNewCrop btAddVariety PageControl1=5 btAddClass btClose"),
             QStringLiteral("frmCropNames: cbCropType=Cereal cbCropName=Wheat edShortName=WHT btOK"),
             QStringLiteral("frmCropVariety: edVariety=Mace edSeedCost=450 btOK"),
             QStringLiteral("frmHarvestClass: edClass=APW edBasePrice=320 btOK")});
    }

    // Wheat sown on the whole paddock on 10 May 2026 at 80 kg an area unit.
    void Sow()
    {
        Diary({QStringLiteral("ParentPanel: Add"),
               QStringLiteral("WizardForm: lbOperations=Seeding%20and%20Planting rbActual edTheDate=10/05/2026 "
                              "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next "
                              "Insert Selections[0,VarietyId]=Wheat%20:%20Mace Selections[0,SowRate]=80 Commit")},
              QStringLiteral("Seeding and Planting"));
    }

    // The sowing's row: paddock, areas, crop, variety, rate, seed price, cost, main crop, season and crop code.
    QStringList SowingRows() const
    {
        return Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, r.WorkedArea, n.CropName, v.Variety, r.SowRate, "
                                           "r.Cost, printf('%.2f', r.TotCst), r.MainCrop, r.YrPercent, r.Year, "
                                           "r.CropCode FROM CropRecs r JOIN PdkStats p ON p.PdkID = r.PdkID JOIN "
                                           "CropNames n ON n.CropID = r.CropId JOIN CropVarieties v ON v.VarietyID = "
                                           "r.VarietyId"));
    }
};

// One sowing row at Rate kg an area unit: the paddock's tonnes of seed at 450.
QString SowingRow(double Rate)
{
    return QStringLiteral("North Block|50.0|50.0|Wheat|Mace|%1|450.0|%2|-1|100.0|2026|A")
        .arg(QString::number(Rate, 'f', 1))
        .arg(Rate * Area / 1000 * 450, 0, 'f', 2);
}

TEST_F(FreshHomeJourney, AFarmAndAPaddockAreMadeThroughTheirScreens)
{
    MakeFarmAndPaddock();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT f.Farm, p.Pdk, p.Size, p.AArea FROM PdkStats p JOIN Farms f ON "
                                          "f.FarmID = p.FarmID ORDER BY p.PdkID")),
              QStringList{QStringLiteral("Hillview|North Block|50.0|50.0")});
}

TEST_F(FreshHomeJourney, ChemicalsAFertiliserAndASeedAreMadeInTheListSetUp)
{
    MakeConsumables();
    MakeSeed();
    // A fresh home has no consumables of its own.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Consumable, Cost FROM Consumables ORDER BY Consumable")),
              (QStringList{QStringLiteral("Amitrole 250|8.4"), OddChemical + QStringLiteral("|12.5"),
                           QStringLiteral("Urea 46|650.0")}));
    // Sown in kilograms and harvested in tonnes, both per hectare (unit 11), the seed priced by the tonne (unit 3).
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT CropName, CropType, ShortName, PlantUnits, PlantUnitsPer, "
                                          "HarvestUnit, HarvestUnitPer FROM CropNames")),
              QStringList{QStringLiteral("Wheat|Cereal|WHT|2|11|3|11")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT n.CropName, v.Variety, v.SeedCost, v.SeedCostUnit, v.IsCurrent FROM "
                                          "CropVarieties v JOIN CropNames n ON n.CropID = v.CropID")),
              QStringList{QStringLiteral("Wheat|Mace|450.0|3|-1")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT n.CropName, h.Class, h.BasePrice FROM HarvestClasses h JOIN "
                                          "CropNames n ON n.CropID = h.CropID")),
              QStringList{QStringLiteral("Wheat|APW|320.0")});
}

// The chemical lines are typed into the rows the grid shows, the first begun with the navigator's "+", the second
// with Down on the last row.
TEST_F(FreshHomeJourney, ASprayJobOfTwoChemicalLinesIsRecordedChangedAndDeletedWithNothingLeft)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    const QString odd = ScriptedText(OddChemical);
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=15/03/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                          "Selections[0,ConID]=Amitrole%20250 Selections[0,Rate]=2 Selections[1,ConID]=") +
               odd + QStringLiteral(" Selections[1,Rate]=1.5 edWaterHa=80 Commit"),
           // The diary shows the job's lines on its day.
           QStringLiteral("ParentPanel: DateList=15-Sun RecList=Amitrole%20250 RecList=") + odd},
          QStringLiteral("Chemical Applications"));
    // Paddock, area, chemical, rate, its share of the 80 units of water, cost, stock used, price, season, crop code.
    const auto chemRows = [this] {
        return Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate, r.PcWater, printf('%.2f', "
                                           "r.TotCst), printf('%.3f', r.AmountToDeductFromInventory), r.Cost, "
                                           "r.YrPercent, r.Year, r.CropCode FROM ChemRecs r JOIN PdkStats p ON "
                                           "p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = r.ConID ORDER BY "
                                           "c.Consumable"));
    };
    const auto chemRow = [](const QString &Chemical, double Rate, double Price) {
        return QStringList({QStringLiteral("North Block"), QStringLiteral("50.0"), Chemical,
                            QString::number(Rate, 'f', 1), QString::number(Rate * 100 / 80, 'g', 6),
                            QString::number(Rate * Area * Price, 'f', 2), QString::number(Rate * Area, 'f', 3),
                            QString::number(Price, 'g'), QStringLiteral("100.0"), QStringLiteral("2026"),
                            QStringLiteral("#")})
            .join(u'|');
    };
    EXPECT_EQ(chemRows(),
              (QStringList{chemRow(QStringLiteral("Amitrole 250"), 2, 8.4), chemRow(OddChemical, 1.5, 12.5)}));
    // One job with one spray row holding the water rate, on one diary day.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(DISTINCT r.JobNo), COUNT(DISTINCT r.SprayID), s.WaterRate "
                                          "FROM ChemRecs r JOIN ChemRecsSpray s ON s.SprayID = r.SprayID")),
              QStringList{QStringLiteral("1|1|80.0")});
    EXPECT_EQ(Count(QStringLiteral("ChemRecsSpray")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(DiaryDays(), QStringList{QStringLiteral("2026-03-15|-1|0|0|0")});
    if (HasFailure())
        return;

    // Changed in the job editor: the first line's rate.
    Change(QStringLiteral("15-Sun"), PaddockRow, QStringLiteral("Selections[0,Rate]=2.5"),
           QStringLiteral("Chemical Applications"));
    EXPECT_EQ(chemRows(),
              (QStringList{chemRow(QStringLiteral("Amitrole 250"), 2.5, 8.4), chemRow(OddChemical, 1.5, 12.5)}));

    // Deleted from the diary: nothing of the job is left.
    Delete(QStringLiteral("15-Sun"), PaddockRow, QStringLiteral("Chemical Applications"));
    ExpectEmpty({"ChemRecs", "ChemRecsSpray", "ChemRecsWeather", "ChemRecsTgt", "YearAlloc", "MapLinks", "JobNotes",
                 "PA_Diary"});
    ExpectEmpty({"ChemRecsWork", "ChemRecsWeatherWork", "ChemRecsTgtWork"}, Work());
}

// A chemical line with a rate typed and no chemical: Finish says to choose the chemical and keeps the wizard, and
// giving up the job leaves no record and no diary day.
TEST_F(FreshHomeJourney, AChemicalLineWithoutItsChemicalIsNoJob)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    const TRun run = RunProgram(
        Home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Chemical Applications=6"),
        {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("ParentPanel: Add; WizardForm: lbOperations=Chemical%20Applications rbActual "
                         "edTheDate=15/03/2026 edSeason=2026 Next pgSourceAreas=1 "
                         "moUnCroppedAreas=Hillview\\North%20Block Next Insert Selections[0,Rate]=2 Commit Cancel")}});
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(
        Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Please specify the Chemical")).size(),
        1)
        << Transcript(run);
    // The wizard was still open for its Cancel.
    const QStringList wizard = Matching(run.Lines, QStringLiteral("Dialog: WizardForm: "));
    ASSERT_EQ(wizard.size(), 1) << Transcript(run);
    EXPECT_TRUE(wizard[0].endsWith(QStringLiteral(" Commit Cancel -> done"))) << Transcript(run);
    ExpectEmpty({"ChemRecs", "ChemRecsSpray", "JobNotes", "PA_Diary"});
}

// Letters in the spray page's Water Rate are refused when the box is left, with a message, and the box keeps them;
// typed over with a number, the job is saved with it and no trap.
TEST_F(FreshHomeJourney, TheWaterRateBoxRefusesLettersWhenItIsLeft)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    const TRun run = RunProgram(
        Home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Chemical Applications=6"),
        {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("ParentPanel: Add; WizardForm: lbOperations=Chemical%20Applications rbActual "
                         "edTheDate=15/03/2026 edSeason=2026 Next pgSourceAreas=1 "
                         "moUnCroppedAreas=Hillview\\North%20Block Next Insert Selections[0,ConID]=Amitrole%20250 "
                         "Selections[0,Rate]=2 edWaterHa=abc Commit edWaterHa=80 Commit")}});
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    // The refusal's message box, once.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: QMessageBox")).size(), 1) << Transcript(run);
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT s.WaterRate FROM ChemRecs r JOIN ChemRecsSpray s ON s.SprayID = "
                                          "r.SprayID")),
              QStringList{QStringLiteral("80.0")});
}

// A rate past what the records hold (999999.999) is refused in its cell, with the reason: the step that types it
// is refused, and nothing is stored.
TEST_F(FreshHomeJourney, ARateBeyondTheCapIsRefusedInItsCell)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    const TRun run = RunProgram(
        Home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Chemical Applications=6"),
        {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("PaddockActivitiesDiary1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("ParentPanel: Add; WizardForm: lbOperations=Chemical%20Applications rbActual "
                         "edTheDate=15/03/2026 edSeason=2026 Next pgSourceAreas=1 "
                         "moUnCroppedAreas=Hillview\\North%20Block Next Insert Selections[0,ConID]=Amitrole%20250 "
                         "Selections[0,Rate]=1e300 edWaterHa=80 Commit")}});
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    const QStringList wizard = Matching(run.Lines, QStringLiteral("Dialog: WizardForm: "));
    ASSERT_EQ(wizard.size(), 1) << Transcript(run);
    EXPECT_TRUE(wizard[0].endsWith(QStringLiteral("-> failed at Selections[0,Rate]=1e300: Selections refused 1e300: "
                                                  "'1e300' is not a valid value for Units per ha. It takes a number from "
                                                  "0 to 999999.999.")))
        << Transcript(run);
    ExpectEmpty({"ChemRecs", "ChemRecsSpray", "PA_Diary"});
}

// A job saved from the diary on a day other than the one it shows: the diary goes to the job's day, where its line
// is clicked without choosing the day.
TEST_F(FreshHomeJourney, TheDiaryShowsTheDayOfTheJobJustSaved)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=15/03/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                          "Selections[0,ConID]=Amitrole%20250 Selections[0,Rate]=2 edWaterHa=80 Commit")},
          QStringLiteral("Chemical Applications"));
    Diary({QStringLiteral("ParentPanel: DateList=15-Sun Add"),
           QStringLiteral("WizardForm: lbOperations=Fertiliser%20Applications rbActual edTheDate=20/03/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                          "Selections[0,ConID]=Urea%2046 Selections[0,Rate]=100 Commit"),
           QStringLiteral("ParentPanel: RecList=Urea%2046")},
          QStringLiteral("Fertiliser Applications"));
    EXPECT_EQ(DiaryDays(), (QStringList{QStringLiteral("2026-03-15|-1|0|0|0"), QStringLiteral("2026-03-20|0|-1|0|0")}));
}

TEST_F(FreshHomeJourney, AFertiliserJobIsRecordedChangedAndDeletedWithNothingLeft)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Fertiliser%20Applications rbActual edTheDate=20/03/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                          "Selections[0,ConID]=Urea%2046 Selections[0,Rate]=100 Commit"),
           QStringLiteral("ParentPanel: DateList=20-Fri RecList=Urea%2046")},
          QStringLiteral("Fertiliser Applications"));
    // Rate kg on the paddock at 650 a tonne.
    const auto fertRows = [this] {
        return Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate, r.Cost, printf('%.2f', "
                                           "r.TotCst), r.YrPercent, r.Year, r.CropCode FROM FertRecs r JOIN PdkStats "
                                           "p ON p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = r.ConID"));
    };
    const auto fertRow = [](double Rate) {
        return QStringLiteral("North Block|50.0|Urea 46|%1|650.0|%2|100.0|2026|#")
            .arg(QString::number(Rate, 'f', 1))
            .arg(Rate * Area / 1000 * 650, 0, 'f', 2);
    };
    EXPECT_EQ(fertRows(), QStringList{fertRow(100)});
    EXPECT_EQ(DiaryDays(), QStringList{QStringLiteral("2026-03-20|0|-1|0|0")});
    if (HasFailure())
        return;

    // Changed in the job editor.
    Change(QStringLiteral("20-Fri"), QStringLiteral("Urea%2046"), QStringLiteral("Selections[0,Rate]=120"),
           QStringLiteral("Fertiliser Applications"));
    EXPECT_EQ(fertRows(), QStringList{fertRow(120)});

    // Deleted from the diary.
    Delete(QStringLiteral("20-Fri"), QStringLiteral("Urea%2046"), QStringLiteral("Fertiliser Applications"));
    ExpectEmpty({"FertRecs", "YearAlloc", "MapLinks", "JobNotes", "PA_Diary"});
    ExpectEmpty({"FertRecsWork"}, Work());
}

// The sowing makes the paddock's crop of the season; deleting it takes the crop away again.
TEST_F(FreshHomeJourney, ASowingIsRecordedChangedAndDeletedWithNothingLeft)
{
    MakeFarmAndPaddock();
    MakeSeed();
    if (HasFatalFailure())
        return;
    Sow();
    EXPECT_EQ(SowingRows(), QStringList{SowingRow(80)});
    const QString crops = QStringLiteral("SELECT p.Pdk, s.Year, n.CropName, s.CropCode, s.Area FROM CropStats s JOIN "
                                         "PdkStats p ON p.PdkID = s.PdkID JOIN CropNames n ON n.CropID = s.CropID");
    EXPECT_EQ(Rows(Data(), crops), QStringList{QStringLiteral("North Block|2026|Wheat|A|50.0")});
    EXPECT_EQ(DiaryDays(), QStringList{QStringLiteral("2026-05-10|0|0|-1|0")});
    if (HasFailure())
        return;

    // Changed in the job editor: the rate, and with it the cost.
    Change(QStringLiteral("10-Sun"), PaddockRow, QStringLiteral("Selections[0,SowRate]=100"),
           QStringLiteral("Seeding and Planting"));
    EXPECT_EQ(SowingRows(), QStringList{SowingRow(100)});
    EXPECT_EQ(Rows(Data(), crops), QStringList{QStringLiteral("North Block|2026|Wheat|A|50.0")});

    // Deleted from the diary.
    Delete(QStringLiteral("10-Sun"), PaddockRow, QStringLiteral("Seeding and Planting"));
    ExpectEmpty({"CropRecs", "CropStats", "SeedRecs", "YearAlloc", "MapLinks", "JobNotes", "PA_Diary"});
    ExpectEmpty({"CropRecsWork"}, Work());
}

// The wheat sown above, harvested in one load of the class made in the crop set-up.
// A sowing on a paddock that had a fertiliser job before it: OK in the dialog that gives the earlier costs to the new
// crop moves the fertiliser's record onto the crop.
TEST_F(FreshHomeJourney, ASowingTakesTheEarlierJobsCostsOnOK)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    MakeSeed();
    if (HasFatalFailure())
        return;
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Fertiliser%20Applications rbActual edTheDate=20/03/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                          "Selections[0,ConID]=Urea%2046 Selections[0,Rate]=100 Commit")},
          QStringLiteral("Fertiliser Applications"));
    ASSERT_EQ(Rows(Data(), QStringLiteral("SELECT CropCode FROM FertRecs")), QStringList{QStringLiteral("#")});
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Seeding%20and%20Planting rbActual edTheDate=10/05/2026 "
                          "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next "
                          "Insert Selections[0,VarietyId]=Wheat%20:%20Mace Selections[0,SowRate]=80 Commit"),
           QStringLiteral("CropFixRecsForm: btOK")},
          QStringLiteral("Seeding and Planting"));
    EXPECT_EQ(SowingRows(), QStringList{SowingRow(80)});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT CropCode, Area FROM FertRecs")),
              QStringList{QStringLiteral("A|50.0")});
}

TEST_F(FreshHomeJourney, AHarvestIsRecordedChangedAndDeletedLeavingTheSowing)
{
    MakeFarmAndPaddock();
    MakeSeed();
    if (HasFatalFailure())
        return;
    Sow();
    if (HasFatalFailure())
        return;
    Diary({QStringLiteral("ParentPanel: Add"),
           QStringLiteral("WizardForm: lbOperations=Harvest%20Delivery rbActual edTheDate=20/11/2026 edSeason=2026 "
                          "Next moCroppedAreas=Wheat\\Mace* Next Insert Selections[0,Class]=APW "
                          "Selections[0,Receipt]=R-1 Selections[0,TotUnits]=150 Commit"),
           QStringLiteral("ParentPanel: DateList=20-Fri RecList=R-1%20/%20APW")},
          QStringLiteral("Harvest Delivery"));
    // Paddock, crop, variety, class, receipt, tonnes, price, value, season and crop code.
    const auto harvRows = [this] {
        return Rows(Data(), QStringLiteral("SELECT p.Pdk, n.CropName, v.Variety, r.Class, r.Receipt, r.TotUnits, "
                                           "r.UnitPrice, printf('%.2f', r.TotUnits * r.UnitPrice), r.Year, "
                                           "r.CropCode FROM HarvRecs r JOIN PdkStats p ON p.PdkID = r.PdkID JOIN "
                                           "CropNames n ON n.CropID = r.CropID JOIN CropVarieties v ON v.VarietyID "
                                           "= r.VarietyID"));
    };
    EXPECT_EQ(harvRows(), QStringList{QStringLiteral("North Block|Wheat|Mace|APW|R-1|150.0|320.0|48000.00|2026|A")});
    EXPECT_EQ(DiaryDays(), (QStringList{QStringLiteral("2026-05-10|0|0|-1|0"), QStringLiteral("2026-11-20|0|0|0|-1")}));
    if (HasFailure())
        return;

    // Changed in the job editor: the load's tonnes.
    Change(QStringLiteral("20-Fri"), QStringLiteral("R-1%20/%20APW"), QStringLiteral("Selections[0,TotUnits]=160"),
           QStringLiteral("Harvest Delivery"));
    EXPECT_EQ(harvRows(), QStringList{QStringLiteral("North Block|Wheat|Mace|APW|R-1|160.0|320.0|51200.00|2026|A")});

    // Deleted from the diary: the harvest goes, the sowing and its crop stay.
    Delete(QStringLiteral("20-Fri"), QStringLiteral("R-1%20/%20APW"), QStringLiteral("Harvest Delivery"));
    ExpectEmpty({"HarvRecs", "HarvRecsMon"});
    ExpectEmpty({"HarvRecsWork", "HarvRecsMonWork", "HarvRecsQtyPerAreaWork"}, Work());
    EXPECT_EQ(SowingRows(), QStringList{SowingRow(80)});
    EXPECT_EQ(DiaryDays(), QStringList{QStringLiteral("2026-05-10|0|0|-1|0")});
}

} // namespace
