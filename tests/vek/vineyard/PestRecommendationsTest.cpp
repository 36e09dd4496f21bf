// The pest and disease recommendations of a wizard run: the facts asserted for all six models, the result texts,
// the two files and the failures that stop a run.
#include "tests/support/TestSupport.h"
#include "tests/vek/vineyard/MeradoFixture.h"
#include "platform/rtl/TextFiles.h"
#include "vek/vineyard/MeradoPestRecommendations.h"

using namespace MeradoWeatherAndModels;
using namespace SysUtils;

namespace {

// Runs CreateMeradoPestRecommendations against one seeded job and checks what enters the rule
// session, what comes back and what is written to the two files. Database rows, model ini files
// and the run in Settings() supply the facts. A scripted session answers with the facts in Script
// and records facts and calls in Log, while the last test lets a real rule image answer. Tests
// change the seeded state before calling, because the run reads it from shared settings, tables
// and folders rather than from arguments.
class PestRecommendations : public TMeradoFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it inserts the block that the UPDATE below changes, creates the
        // folders the ini files go into, and resets the settings, which would wipe a run or
        // session factory set earlier.
        TMeradoFixture::SetUp();
        // The six work table rows carry JobNo 9, the job number of the run below. The NULLs are
        // deliberate: DiCarboximideResistance comes out as the fact (dicarbres 0) and MothsTrapped
        // as "Moths per trap : 0".
        for (const char *sql : {
                 "INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Hilltop')",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (3, 1, 'Block A')",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'Shiraz', True)",
                 "UPDATE PerennialCrops SET BlackSpotLevel = 2, BlackSpotCount = 3, BotrytisPresent = True, "
                 "AttrDifficultVineyard = False, AttrMinChemUse = True, PowderyMildewLevel = 3, Aspect = 1, "
                 "Canopy = 1, EndUse = 3, GrowthRateAfterFlowering = 1 WHERE AutoRecID = 5",
                 "INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (9, 2)",
                 "INSERT INTO MeradoBotrytis (JobNo, BotrytisIncidence, BenzimidazoleResistance, "
                 "DiCarboximideResistance, Weather, BerryDamage) VALUES (9, 5, 10, NULL, 1, False)",
                 "INSERT INTO MeradoDownyMildew (JobNo, OilSpotsPer50Vines, LongRainPeriod, WarmNightTemps) VALUES "
                 "(9, 2, True, False)",
                 "INSERT INTO MeradoLBAM (JobNo, MediumLarva, MothsTrapped) VALUES (9, 1.5, NULL)",
                 "INSERT INTO MeradoPowderyMildew (JobNo, Incidence, DistanceFromNearestFarm) VALUES (9, 1, 1)",
                 "INSERT INTO MeradoMealyBugs (JobNo, LeavesWithMealyBugs, BunchesDamaged) VALUES (9, 12.5, 0)",
             })
            Exec(QLatin1String(sql));
        // Goes to the VEKCBLocal database, unlike the rows above. The two ratings differ so that a
        // swap would show: L must arrive as (pmsus L) and H as (bssus H).
        Exec(QStringLiteral("INSERT INTO MeradoVarieties (Variety, PMSUSCEPT, BSSUSCEPT) VALUES ('Shiraz 1654', 'L', "
                            "'H')"),
             QStringLiteral("VEKCBLocal"));
        // The key BT1 is what the scripted fact (btexp1 BT1) names, so this text must turn up
        // under botrytis in the explanations file.
        Exec(QStringLiteral("INSERT INTO MeradoExplanations (ExpType, Scenario, Descr) VALUES ('bt', 'BT1', 'Rain "
                            "favours botrytis.')"),
             QStringLiteral("VEKCBLocal"));
        // The section name joins dataset, area and season. It has to agree with the area name and
        // Season set below, and the details file prints the same text as its site.
        const QString site = QStringLiteral("[Main Dataset Block A 2007]");
        TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("bs.ini"), site + QStringLiteral("\r\ninfval=Medium\r\n"));
        // Only the primary flag is on, which gives (dminfpred P) and the line "Primary
        // incubation".
        TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("dm.ini"),
                                site + QStringLiteral("\r\nsecinc=n\r\npriminc=Y\r\n"));
        // Station 1 has its own folder, and the botrytis figure is read from there: RainyDays=4
        // becomes (btrainyday 4).
        TextFiles::WriteAllText(GetWeatherStationFolder(1) + QStringLiteral("convert.ini"),
                                QStringLiteral("[botrytis]\r\nRainyDays=4\r\n[mealybugs]\r\nHumidDays=7\r\n"));
        // A reference, so the assignments change the shared settings themselves; the base TearDown
        // resets them.
        TMeradoRun &run = Settings().Run;
        run.JobNo = 9;
        // Differs from the fixture's pinned Today, so (timeofyear 1110) and the heading "Friday,
        // 10 November 2006" can only come from the job date.
        run.JobDate = EncodeDate(2006, 11, 10);
        run.Season = QStringLiteral("2007");
        // Out of numeric order on purpose: facts and results are still expected in the order 1 to
        // 6.
        run.SelectedModels = {3, 1, 2, 4, 5, 6};
        // The numbers tie the area to seeded rows: 3 is the PdkID, 5 the perennial block and 40
        // the growth stage whose row holds 12, hence (stageno 12).
        run.Areas = {TMeradoArea{QStringLiteral("Block A"), 3, QStringLiteral("A"), 5, 40, 1}};
        Script = std::make_shared<TScriptedRuleSession::TScript>();
        Log = std::make_shared<TScriptedRuleSession::TLog>();
        // No fact here answers model 4, so its result must fall back to "Unknown at Unknown".
        Script->ResultFacts = {"(bssprayneed high_risk)", "(btaction P-C)", "(dmaction apply_pre)",
                               "(pmsprayneed low)",       "(mbaction take_action)", "(btexp1 BT1)",
                               "(bsdiseaserisk high)"};
        // The lambda holds copies of the two pointers, not of what they point to. A test may
        // therefore still edit *Script after SetUp, but pointing Script at a new object would
        // leave the sessions on the old one.
        Settings().NewRuleSession = [s = Script, l = Log] { return std::make_unique<TScriptedRuleSession>(s, l); };
    }

    // Shared with the sessions so that the log can still be read once the run has destroyed its
    // session.
    std::shared_ptr<TScriptedRuleSession::TScript> Script;
    std::shared_ptr<TScriptedRuleSession::TLog> Log;
};

} // namespace

TEST_F(PestRecommendations, EveryModelsFactsAreAssertedInTheirOrderAndTheResultsRead)
{
    TPestRecommendations result;
    ASSERT_TRUE(CreateMeradoPestRecommendations(result));
    // Compares the whole list, so an extra, missing or moved fact fails. Each model's group closes
    // with its question fact, such as (qbs T), and the facts about block and state come last.
    EXPECT_EQ(Log->Asserted,
              (QStringList{"(bsinfpot medium)",  "(bslast3yrs trace)",   "(bsspraysbf 3)",      "(bssymptoms heaps)",
                           "(bssus H)",          "(avrainso 80.5)",      "(totrainso 101.25)",  "(bsspraycover 0)",
                           "(qbs T)",            "(btrainyday 4)",       "(btlastyr T)",        "(berrydamag F)",
                           "(btincid 5)",        "(summwethr cool_and_wet)", "(dicarbres 0)",   "(benzres 10)",
                           "(btspraycover 0)",   "(qbt T)",              "(diffvineyd F)",      "(minchemuse T)",
                           "(dminfpred P)",      "(longrainp T)",        "(warmnightp F)",      "(oilsp50vin 2)",
                           "(dmspraycover 0)",   "(qdm T)",              "(lbamnext Unknown)",  "(qlbam T)",
                           "(pmincidlyr dont_know)", "(aspect sheltered)", "(growth high)",     "(pmincidtyr low)",
                           "(pminocpot low)",    "(pmsus L)",            "(pmspraycover 0)",    "(qpm T)",
                           "(mbleaves 12.5)",    "(bunchdamag 0)",       "(drysummer T)",       "(timeofyear 1110)",
                           "(qmbugs T)",         "(stageno 12)",         "(canopy open)",       "(use late_table)",
                           "(irrigation flood)", "(ausstate sa)"}));
    EXPECT_EQ(Log->Calls.first(), QStringLiteral("Open"));
    // The session must be emptied before it is closed.
    EXPECT_EQ(Log->Calls.mid(Log->Calls.size() - 3), (QStringList{"Reset", "RemoveAllFacts", "Close"}));
    // Some values pass through as they are, like high_risk, while others are translated: apply_pre
    // becomes "Apply pre infection". P-C stays a code here and is spelled out only in the files.
    EXPECT_EQ(result.Recommendations,
              (QList<QPair<int, QString>>{{1, "high_risk"}, {2, "P-C"}, {3, "Apply pre infection"},
                                          {4, "Unknown at Unknown"}, {5, "low"}, {6, "Take Action"}}));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
    int gauge = 0, pdk = 0, block = 0;
    QString season, crop;
    // The run also stores its area as the weather settings; the variables start at zero and empty,
    // so the values must have been loaded.
    LoadWeatherSettings(gauge, pdk, block, season, crop);
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5").arg(gauge).arg(pdk).arg(block).arg(season, crop),
              QStringLiteral("1|3|5|2007|A"));

    const QStringList details = Lines(result.DetailsFile);
    // Twelve lines cover the two slices compared below, nine of heading and three of black spot. A
    // file that can't be opened yields a single line and stops here.
    ASSERT_GE(details.size(), 12);
    EXPECT_EQ(details.mid(0, 9),
              (QStringList{QString(80, '='), "", "*** MERADO RECOMMENDATION DETAILS ***", "", QString(80, '='),
                           "Friday, 10 November 2006", "", "Site : Main Dataset Block A 2007 - Last Sprayed Never",
                           QString(80, '-')}));
    EXPECT_EQ(details.mid(9, 3), (QStringList{"BLACK SPOT : [Spray need high_risk]", "   0 days of cover remaining",
                                              "   high disease risk given by - "}));
    EXPECT_TRUE(details.contains(QStringLiteral("BOTRYTIS : [Apply the protectant fungicide, Chlorothalonil]")));
    EXPECT_TRUE(details.contains(QStringLiteral("      Susceptibility : High")));
    EXPECT_TRUE(details.contains(QStringLiteral("   Caterpillars per Vine : 1.5")));
    EXPECT_TRUE(details.contains(QStringLiteral("   Moths per trap : 0")));
    EXPECT_TRUE(details.contains(QStringLiteral("   Primary incubation")));
    EXPECT_TRUE(details.contains(QStringLiteral("   Dry weather")));
    const QStringList explanations = Lines(result.ExplanationsFile);
    EXPECT_EQ(explanations[2], QStringLiteral("*** MERADO EXPLANATIONS ***"));
    const qsizetype bt = explanations.indexOf(QStringLiteral("BOTRYTIS : [Apply the protectant fungicide, Chlorothalonil]"));
    // A heading that isn't found gives -1, and the slice below would then start at the top of the
    // file.
    ASSERT_GE(bt, 0);
    EXPECT_EQ(explanations.mid(bt + 1, 4),
              (QStringList{"0 days of cover remaining", "", "Rain favours botrytis.", ""}));
}

TEST_F(PestRecommendations, UnselectedOrUnrunModelsAssertOnlyTheirQuestion)
{
    // Black spot selected but its model never ran: only qbs F; downy mildew likewise.
    QFile::remove(ModelsFolder() + QStringLiteral("bs.ini"));
    QFile::remove(ModelsFolder() + QStringLiteral("dm.ini"));
    Settings().Run.SelectedModels = {1, 3};
    // Without a state there must be neither an ausstate fact nor a "State :" line.
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE ClientBudget SET State = NULL"));
    // Nothing answers model 1, which gives "Unknown". For model 3 the two facts compete: an action
    // to apply and 5 days of cover.
    Script->ResultFacts = {"(dmaction apply_post)", "(dmspraycover 5)"};
    TPestRecommendations result;
    ASSERT_TRUE(CreateMeradoPestRecommendations(result));
    EXPECT_EQ(Log->Asserted, (QStringList{"(qbs F)", "(qbt F)", "(qdm F)", "(qlbam F)", "(qpm F)", "(qmbugs F)",
                                          "(stageno 12)", "(canopy open)", "(use late_table)", "(irrigation flood)"}));
    // The cover left wins over the rules' action.
    EXPECT_EQ(result.Recommendations,
              (QList<QPair<int, QString>>{{1, "Unknown"}, {3, "No action required"}}));
    EXPECT_FALSE(Lines(result.DetailsFile).join('\n').contains(QStringLiteral("State :")));
}

TEST_F(PestRecommendations, ARunThatCannotBeMadeStopsWithItsReason)
{
    // A case expects either a trap or a message box. Both null marks the missing rules, whose text
    // contains the temporary folder and so has to be built inside the loop.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        const char *trap;
        const char *box;
    } cases[] = {
        {"no models", [] { Settings().Run.SelectedModels.clear(); },
         "Create Merado Pest Recommendations: No Pest/Diseases to process!?", nullptr},
        {"no area", [] { Settings().Run.Areas.clear(); }, "Create Merado Pest Recommendations: No Area info!?",
         nullptr},
        {"no block", [] { Settings().Run.Areas[0].PerennialID = 99; },
         "Create Merado Pest Recommendations: No Area info record in perennials table!?", nullptr},
        {"no page row", [this] { Exec(QStringLiteral("DELETE FROM MeradoBotrytis")); },
         "Create Merado Pest Recommendations: Botrytis - no work table record!?", nullptr},
        {"rules missing", [this] { Script->LoadResult = 0; }, nullptr, nullptr},
        {"no rule fired", [this] { Script->Fired = 0; }, nullptr, "Unable to execute Knowledge Base"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists gather entries across cases, and the checks below expect exactly one.
        Shell.Messages.clear();
        Shell.Traps.clear();
        const TMeradoRun saved = Settings().Run;
        // Copies the script's contents, not the pointer, so that restoring writes back into the
        // object the session factory holds.
        const auto script = *Script;
        c.arrange();
        TPestRecommendations result;
        EXPECT_FALSE(CreateMeradoPestRecommendations(result));
        if (c.trap) {
            EXPECT_EQ(Shell.TrapTexts(), QStringList{QString::fromLatin1(c.trap)});
        }
        if (c.box) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QString::fromLatin1(c.box));
        }
        if (!c.trap && !c.box) {
            EXPECT_EQ(Shell.TrapTexts(),
                      QStringList{QStringLiteral("Create Merado Pest Recommendations: Create Merado Pest "
                                                 "Recommendations\n\nUnable to Load Clips file...\n\n") +
                                  RulesFolder() + QStringLiteral("merado5.bin")});
        }
        Settings().Run = saved;
        *Script = script;
        // Puts back the row that "no page row" deleted, since the later cases must get past that
        // check. The condition keeps the other cases from adding a second row for the job.
        Exec(QStringLiteral("INSERT INTO MeradoBotrytis (JobNo) SELECT 9 WHERE NOT EXISTS (SELECT 1 FROM "
                            "MeradoBotrytis)"));
    }
}

TEST_F(PestRecommendations, TheRealEngineOnATestRuleImageGivesTheSameResults)
{
    // Takes the scripted session out of play, so the results below have to come from the rules
    // themselves.
    Settings().NewRuleSession = nullptr;
    // Builds the binary image under the name the run loads; it must exist before the call, or the
    // run stops as in the "rules missing" case.
    ASSERT_TRUE(BsaveRuleFile(TestSupport::FixturePath(QStringLiteral("vineyard/merado5.clp")),
                              RulesFolder() + QStringLiteral("merado5.bin")));
    TPestRecommendations result;
    ASSERT_TRUE(CreateMeradoPestRecommendations(result));
    EXPECT_EQ(result.Recommendations,
              (QList<QPair<int, QString>>{{1, "high_risk"}, {2, "P-C"}, {3, "Apply pre infection"},
                                          {4, "Unknown at Unknown"}, {5, "low"}, {6, "Take Action"}}));
    // The facts in the engine's printed form: the index first, the asserted facts, then the rules' own.
    ASSERT_EQ(result.Facts.size(), 54) << result.Facts.join("\n").toStdString();
    // The index in the text equals the position in the list. Entry 0 precedes the 46 asserted
    // facts, which fill 1 to 46, and the rules' own 7 bring the total to 54.
    EXPECT_EQ(result.Facts[1], QStringLiteral("f-1     (bsinfpot medium)"));
    EXPECT_EQ(result.Facts[46], QStringLiteral("f-46    (ausstate sa)"));
    EXPECT_TRUE(Lines(result.ExplanationsFile).contains(QStringLiteral("Rain favours botrytis.")));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}
