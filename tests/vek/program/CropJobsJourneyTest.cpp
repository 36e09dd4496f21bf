// Crop jobs through the program itself, on the demonstration data of a fresh home folder, each step a run of its
// own and the stored rows read after it: activities copied from the diary onto another paddock.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

// A list's rows, one a line, for a failed check's message.
std::string Lines(const QStringList &Rows)
{
    return Rows.join(u'\n').toStdString();
}

class CropJobsJourney : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> Home = std::make_unique<QTemporaryDir>();
    QString Data() const { return Home->path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"); }

    // One run on the demonstration data; every dialog entry must be done and no trap shown.
    TRun Run(const QString &Commands, const QStringList &Dialogs, const QString &Answers = QString())
    {
        const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
        TRun run = RunProgram(
            Home->path(), QStringLiteral("Update Financials=7,Backup Data=7") + Answers, {QStringLiteral("/nosplash")},
            {DemoSeasonDay(),
             {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))},
             {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/crop-%1.png")}});
        ScriptedRunDone(run, int(Dialogs.size()));
        return run;
    }
};

// Jobs of the demonstration data on Creek Block (80 ha) and River Flat (64.5 ha) copied from the diary to Home
// Paddock (38 ha) at 23 December 2026: every figure of the copy that follows the area is the new area's (the
// spray's stock deduction, cost and total water; the fertiliser's and sowing's costs and worked area; the
// irrigation's output), and the source keeps its own.
TEST_F(CropJobsJourney, CopiedJobsTakeEveryFigureThatFollowsTheAreaFromTheirNewArea)
{
    const struct {
        const char *Name, *Day, *Record;
        int Job;
        const char *Sql;
        QStringList Copy, Source;
    } cases[] = {
        {"spray: Clethodim 240 at 0.5 L and a wetter at 0.2 L, 80 L of water a ha", "15-Mon", "Clethodim%20240", 1020,
         "SELECT p.Pdk, r.Area, c.Consumable, r.Rate, printf('%.2f', r.AmountToDeductFromInventory), "
         "printf('%.2f', r.TotCst), printf('%.1f', s.TotalWater), s.WaterRate FROM ChemRecs r JOIN PdkStats p ON "
         "p.PdkID = r.PdkID JOIN Consumables c ON c.ConID = r.ConID JOIN ChemRecsSpray s ON s.SprayID = r.SprayID "
         "WHERE %1 ORDER BY c.Consumable",
         {"Home Paddock|38.0|Clethodim 240|0.5|19.00|456.00|3040.0|80.0",
          "Home Paddock|38.0|Wetter 1000|0.2|7.60|54.72|3040.0|80.0"},
         {"Creek Block|80.0|Clethodim 240|0.5|40.00|960.00|6400.0|80.0",
          "Creek Block|80.0|Wetter 1000|0.2|16.00|115.20|6400.0|80.0"}},
        {"fertiliser: 75 kg of sulphate of ammonia a ha", "30-Thu", "Sulphate%20of%20Ammonia", 1035,
         "SELECT p.Pdk, r.Area, r.Rate, printf('%.2f', r.TotCst) FROM FertRecs r JOIN PdkStats p ON p.PdkID = "
         "r.PdkID WHERE %1",
         {"Home Paddock|38.0|75.0|1596.00"}, {"Creek Block|80.0|75.0|3360.00"}},
        {"sowing: canola at 4 kg a ha", "28-Tue", "Creek%20Block%20:%20Hilltop", 1017,
         "SELECT p.Pdk, r.Area, r.WorkedArea, r.SowRate, printf('%.2f', r.TotCst) FROM CropRecs r JOIN PdkStats p "
         "ON p.PdkID = r.PdkID WHERE %1",
         {"Home Paddock|38.0|38.0|4.0|1444.00"}, {"Creek Block|80.0|80.0|4.0|3040.00"}},
        {"irrigation: 12 mm from the river pump", "10-Thu", "River%20Pump", 1070,
         "SELECT p.Pdk, r.Area, r.AppRate, printf('%.2f', r.TotOp), printf('%.2f', r.TotCst) FROM IrriRecs r JOIN "
         "PdkStats p ON p.PdkID = r.PdkID WHERE %1",
         {"Home Paddock|38.0|12.0|706976.74|530.23"}, {"River Flat|64.5|12.0|1200000.00|900.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Home = std::make_unique<QTemporaryDir>();
        Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
            {QStringLiteral("ParentPanel: DateList=%1 RecList=%2 CopyActivities1")
                 .arg(QLatin1String(c.Day), QLatin1String(c.Record)),
             QStringLiteral("PadCopyForm: SelectAll edTheDate=23/12/2026 ChooseAreas btnApply"),
             QStringLiteral("AreaPanelForm: pgSourceAreas=1 moUnCroppedAreas=Riverside\\Home%20Paddock btOK")});
        const QString sql = QLatin1String(c.Sql);
        const QStringList copy = Rows(Data(), sql.arg(QStringLiteral("r.TheDate = 46379")));
        EXPECT_EQ(copy, c.Copy) << Lines(copy);
        const QStringList source = Rows(Data(), sql.arg(QStringLiteral("r.JobNo = %1").arg(c.Job)));
        EXPECT_EQ(source, c.Source) << Lines(source);
    }
}

// A copy with "Relocate current view to copied Activities?" ticked (as it starts): the diary then shows the day of
// the copy, 23 December 2026, selected (it stayed on the day copied from).
TEST_F(CropJobsJourney, ACopyRelocatingTheViewLeavesTheDiaryOnTheCopysDay)
{
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=15-Mon RecList=Clethodim%20240 CopyActivities1"),
         QStringLiteral("PadCopyForm: SelectAll edTheDate=23/12/2026 ChooseAreas btnApply"),
         QStringLiteral("AreaPanelForm: pgSourceAreas=1 moUnCroppedAreas=Riverside\\Home%20Paddock btOK"),
         QStringLiteral("ParentPanel: DateList?=23-Wed")});
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE TheDate = 46379")),
              QStringList{QStringLiteral("2")});
}

// A spray of Clethodim 240 at 0.5 L a ha entered on the day, its areas picked by the area page's steps.
QString Spray(const QString &Day, const QString &Areas)
{
    return QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=%1 edSeason=2026 Next "
                          "%2 Next Selections[0,ConID]=Clethodim%20240 Selections[0,Rate]=0.5 Commit")
        .arg(Day, Areas);
}

// The job wizard's date typed as 31/02/2026 is refused when it is left, with a note naming the box (Next is greyed
// meanwhile); the box keeps the text, and the spray is stored on the date then typed right, never on today.
TEST_F(CropJobsJourney, ADateThatIsNoDateIsRefusedInTheJobWizardAndNeverMadeToday)
{
    const TRun run =
        Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
            {QStringLiteral("ParentPanel: Add"),
             QStringLiteral("WizardForm: lbOperations=Chemical%20Applications rbActual edTheDate=31/02/2026 edSeason=2026 "
                            "grab edTheDate=24/12/2026 edSeason=2026 Next pgSourceAreas=1 "
                            "moUnCroppedAreas=Hilltop\\Creek%20Block Next Selections[0,ConID]=Clethodim%20240 "
                            "Selections[0,Rate]=0.5 Commit")},
            QStringLiteral(",Chemical Applications=6"));
    EXPECT_GE(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("'31/02/2026' is not a valid date for")).size(),
              1)
        << Transcript(run);
    const QStringList dates =
        Rows(Data(), QStringLiteral("SELECT DISTINCT CAST(TheDate AS INTEGER) FROM ChemRecs WHERE JobNo = (SELECT "
                                    "MAX(JobNo) FROM ChemRecs)"));
    EXPECT_EQ(dates, QStringList{QStringLiteral("46380")}) << Lines(dates);
}

// Sprays whose paddocks were picked on the area page's paddock tab are on the paddock's crop of the season:
// Creek Block's one crop (canola, "A") taken without a word and Home Paddock, with none, kept whole; Top Ridge
// with two crops asks which; a spray on Lucerne Flat moved to River Flat with the job editor's Areas... takes River
// Flat's wheat.
TEST_F(CropJobsJourney, JobsOnAWholePaddockTakeItsCrop)
{
    const QString crops = QStringLiteral(
        "SELECT p.Pdk, r.CropCode, r.Area FROM ChemRecs r JOIN PdkStats p ON p.PdkID = r.PdkID WHERE r.TheDate = %1 "
        "ORDER BY p.Pdk");
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         Spray(QStringLiteral("24/12/2026"), QStringLiteral("pgSourceAreas=1 moUnCroppedAreas=Hilltop\\Creek%20Block "
                                                            "moUnCroppedAreas=Riverside\\Home%20Paddock")),
         QStringLiteral("ParentPanel: Add"),
         Spray(QStringLiteral("26/12/2026"), QStringLiteral("pgSourceAreas=1 moUnCroppedAreas=Riverside\\Lucerne%20Flat"))},
        QStringLiteral(",Chemical Applications=6"));
    if (HasFailure())
        return;
    const QStringList both = Rows(Data(), crops.arg(46380));
    EXPECT_EQ(both, (QStringList{"Creek Block|A|80.0", "Home Paddock|#|38.0"})) << Lines(both);
    const QStringList lucerne = Rows(Data(), crops.arg(46382));
    EXPECT_EQ(lucerne, QStringList{"Lucerne Flat|#|25.0"}) << Lines(lucerne);

    // Top Ridge holds a second crop, mace on 40 ha: the user is asked and chooses it.
    EXPECT_EQ(Rows(Data(), QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, "
                                          "Area, IsActive) VALUES (2, 3, '2026', 'B', 1, 12, 40, -1)"),
                   true),
              QStringList());
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         Spray(QStringLiteral("28/12/2026"), QStringLiteral("pgSourceAreas=1 moUnCroppedAreas=Hilltop\\Top%20Ridge")),
         QStringLiteral("ChooseCropForm: lbCrops=Wheat%20Mace%20(B) btOK")},
        QStringLiteral(",Chemical Applications=6"));
    const QStringList ridge = Rows(Data(), crops.arg(46384));
    EXPECT_EQ(ridge, QStringList{"Top Ridge|B|40.0"}) << Lines(ridge);

    // Lucerne Flat's spray moved to River Flat.
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=26-Sat RecList=Lucerne%20Flat%20:%20Riverside EditRec"),
         QStringLiteral("PadEditRecsForm: ShowAreas Save"),
         QStringLiteral("AreaPanelForm: pgSourceAreas=1 moUnCroppedAreas=Riverside\\Lucerne%20Flat "
                        "moUnCroppedAreas=Riverside\\River%20Flat btOK")},
        QStringLiteral(",Chemical Applications=6"));
    const QStringList moved = Rows(Data(), crops.arg(46382));
    EXPECT_EQ(moved, QStringList{"River Flat|A|64.5"}) << Lines(moved);
}

// Creek Block's canola sowing of 28 April (Hyola 559TT at 4 kg a ha) changed in the job editor to Wheat : Scepter,
// whose last sowing was at 80 kg: the rate typed stays 4, and since the season's crop is now another, the paddock's
// earlier whole-paddock spray (the demonstration spray of June, dated back to 20 April for this) is offered to the
// new crop as after a new sowing, and taken.
TEST_F(CropJobsJourney, AnEditedSowingKeepsItsRateAndOffersEarlierJobsToItsNewCrop)
{
    Run(QStringLiteral("DemoSwitch"), {});
    EXPECT_EQ(Rows(Data(), QStringLiteral("UPDATE ChemRecs SET CropCode = '#', TheDate = 46132 WHERE JobNo = 1020"), true),
              QStringList());
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: DateList=28-Tue RecList=Creek%20Block%20:%20Hilltop EditRec"),
         QStringLiteral("PadEditRecsForm: Selections[0,VarietyId]=Wheat%20:%20Scepter Save"),
         QStringLiteral("CropFixRecsForm: btOK")},
        QStringLiteral(",Seeding and Planting Details=6"));
    const QStringList sowing = Rows(Data(), QStringLiteral("SELECT r.CropId, r.VarietyId, r.SowRate, s.CropID, "
                                                           "s.VarietyID FROM CropRecs r JOIN CropStats s ON s.PdkID = "
                                                           "r.PdkID AND s.[Year] = r.[Year] AND s.CropCode = r.CropCode "
                                                           "WHERE r.JobNo = 1017"));
    EXPECT_EQ(sowing, QStringList{"1|11|4.0|1|11"}) << Lines(sowing);
    const QStringList spray = Rows(Data(), QStringLiteral("SELECT DISTINCT CropCode FROM ChemRecs WHERE JobNo = 1020"));
    EXPECT_EQ(spray, QStringList{"A"}) << Lines(spray);
}

} // namespace
