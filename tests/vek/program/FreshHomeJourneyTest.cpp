// A new user's first records on a fresh home folder, each made by hand through the program's screens (clicks at
// what is shown, keys typed into the editor that opens), nothing made by SQL or fixtures: a farm and a paddock, a
// chemical, a second chemical and a fertiliser in the list set-up, then a spray job of two chemical lines with its
// water rate through the activity wizard; each run a program start of its own, the stored rows checked after each.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class FreshHomeJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    // A fresh home's dataset: the main one.
    QString Data() const { return Home.path() + QStringLiteral("/Documents/VEK/VEK.mdb"); }

    // One run; every dialog entry must be done and no trap shown.
    void Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString())
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        const TRun run = RunProgram(
            Home.path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers, {QStringLiteral("/nosplash")},
            {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
             {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/fresh-%1.png")}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        EXPECT_EQ(done.size(), Dialogs.size()) << all;
        for (const QString &line : done)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();
        for (const QString &line : Matching(run.Lines, QStringLiteral("Command: ")))
            EXPECT_FALSE(line.contains(QStringLiteral(" -> failed: "))) << line.toStdString();
    }

    // The farm and its paddock, made on the farms and paddocks list.
    void MakeFarmAndPaddock()
    {
        Run(QStringLiteral("FarmPdk"),
            {QStringLiteral("PdkStatsForm: btNewFarm btNewPdk btClose"), QStringLiteral("NewFarmForm: edName=Hillview btOK"),
             QStringLiteral("AddNewPdkForm: edPdk=North%20Block edSize=50 btOK")});
    }

    // The consumables the jobs use, made in the list set-up.
    void MakeConsumables()
    {
        const QString chemical = QStringLiteral("TfrmChemicals: cbChemType=Herbicide cbName=%1 edCost=%2 btOK");
        Run(QStringLiteral("Chemicals1"),
            {QStringLiteral("ListsForm: btnAddChemicals btnAddChemicals PageControl=2 btnAddFertilisers btnClose"),
             chemical.arg(QStringLiteral("Amitrole%20250"), QStringLiteral("8.4")),
             chemical.arg(QStringLiteral("Glyphosate%20450"), QStringLiteral("6.2")),
             QStringLiteral("TfrmFertilizers: cbName=Urea%2046 edCost=650 btOK")});
    }
};

TEST_F(FreshHomeJourney, AFarmAndAPaddockAreMadeThroughTheirScreens)
{
    MakeFarmAndPaddock();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT f.Farm, p.Pdk, p.Size, p.AArea FROM PdkStats p JOIN Farms f ON "
                                          "f.FarmID = p.FarmID ORDER BY p.PdkID")),
              QStringList{QStringLiteral("Hillview|North Block|50.0|50.0")});
}

TEST_F(FreshHomeJourney, ChemicalsAndAFertiliserAreMadeInTheListSetUp)
{
    MakeConsumables();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Consumable, Cost FROM Consumables WHERE Consumable IN ('Amitrole "
                                          "250', 'Glyphosate 450', 'Urea 46') ORDER BY Consumable")),
              (QStringList{QStringLiteral("Amitrole 250|8.4"), QStringLiteral("Glyphosate 450|6.2"),
                           QStringLiteral("Urea 46|650.0")}));
}

// The chemical lines are typed into the rows the grid shows, each begun with the navigator's "+".
TEST_F(FreshHomeJourney, ASprayJobOfTwoChemicalLinesIsRecordedThroughTheWizard)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    Run(QStringLiteral("PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=15/03/2026 "
                        "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                        "Selections[0,ConID]=Amitrole%20250 Selections[0,Rate]=2 Insert "
                        "Selections[1,ConID]=Glyphosate%20450 Selections[1,Rate]=1.5 edWaterHa=80 Commit")},
        QStringLiteral(",Chemical Applications=6"));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate FROM ChemRecs r JOIN PdkStats p "
                                          "ON p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = r.ConID ORDER BY "
                                          "c.Consumable")),
              (QStringList{QStringLiteral("North Block|50.0|Amitrole 250|2.0"),
                           QStringLiteral("North Block|50.0|Glyphosate 450|1.5")}));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT DISTINCT s.WaterRate FROM ChemRecsSpray s JOIN ChemRecs r ON "
                                          "r.SprayID = s.SprayID")),
              QStringList{QStringLiteral("80.0")});
    if (HasFailure())
        return;

    // Edited in the diary: the first line's rate changed in the job editor.
    Run(QStringLiteral("PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=15-Sun RecList=North%20Block%20:%20Hillview EditRec"),
         QStringLiteral("PadEditRecsForm: Selections[0,Rate]=2.5 Save")},
        QStringLiteral(",Chemical Applications=6"));
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT c.Consumable, r.Rate FROM ChemRecs r JOIN Consumables c ON c.ConID "
                                          "= r.ConID ORDER BY c.Consumable")),
              (QStringList{QStringLiteral("Amitrole 250|2.5"), QStringLiteral("Glyphosate 450|1.5")}));

    // Deleted from the diary: nothing of the job is left.
    Run(QStringLiteral("PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=15-Sun RecList=North%20Block%20:%20Hillview DeleteJob1")},
        QStringLiteral(",Delete...=6"));
    for (const char *table : {"ChemRecs", "ChemRecsSpray", "PA_Diary"})
        EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                  QStringList{QStringLiteral("0")})
            << table;
}

TEST_F(FreshHomeJourney, AFertiliserJobIsRecordedThroughTheWizard)
{
    MakeFarmAndPaddock();
    MakeConsumables();
    if (HasFatalFailure())
        return;
    Run(QStringLiteral("PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Fertiliser%20Applications rbActual edTheDate=20/03/2026 "
                        "edSeason=2026 Next pgSourceAreas=1 moUnCroppedAreas=Hillview\\North%20Block Next Insert "
                        "Selections[0,ConID]=Urea%2046 Selections[0,Rate]=100 Commit")},
        QStringLiteral(",Fertiliser Applications=6"));
    // 100 kg on 50 area units at 650 a tonne.
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT p.Pdk, r.Area, c.Consumable, r.Rate, printf('%.2f', r.TotCst) FROM "
                                          "FertRecs r JOIN PdkStats p ON p.PdkID = r.PdkID JOIN Consumables c ON "
                                          "c.ConID = r.ConID")),
              QStringList{QStringLiteral("North Block|50.0|Urea 46|100.0|3250.00")});
}

} // namespace
