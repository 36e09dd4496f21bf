// The irrigation advice of one soil moisture reading: the input guards, the facts given to the rules, the
// conclusions read back from "irrconcl.ini", the current folder, and a run of the real engine on test rules.
#include "tests/support/TestSupport.h"
#include "tests/vek/vineyard/MeradoFixture.h"
#include "platform/rtl/TextFiles.h"
#include "vek/vineyard/MeradoIrrigation.h"

using namespace MeradoWeatherAndModels;

namespace {

// Runs the advice against a scripted rule session. Write decides what conclusion file the session
// leaves, Advise makes the call, and Script and Log stay in reach of the test to steer the session
// and look at it afterwards.
class IrrigationAdvice : public TMeradoFixture {
protected:
    void SetUp() override
    {
        TMeradoFixture::SetUp();
        // TensionUsedIndex counts from 0, so index 1 picks TensionAtDepth2 with 33.7. Crop row 5
        // is updated, not inserted, as the base fixture already holds it. Stages 20, 2 and 35 are
        // there for the guard cases.
        for (const char *sql : {
                 "INSERT INTO PdkStats (PdkID, Pdk, GaugeID) VALUES (3, 'Block A', 1)",
                 "UPDATE PerennialCrops SET TensionLimit = 45, EndUse = 1, AttrFrostControl = True, "
                 "AttrWaterLimited = False, AttrSandyProfile = True WHERE AutoRecID = 5",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (41, 'Stage 20', 20)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (42, 'Stage 2', 2)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (43, 'Stage 35', 35)",
                 "INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, TensionAtDepth1, "
                 "TensionAtDepth2, TensionAtDepth3, TensionUsedIndex, SurfaceIsDry) VALUES (70, 3, '2007', 'A', "
                 "#1/10/2007#, 12.9, 33.7, 80, 1, True)",
             })
            Exec(QLatin1String(sql));
        // Script and Log are shared pointers because a session is created by the tested code on
        // each call and is gone when the test looks at the log.
        Script = std::make_shared<TScriptedRuleSession::TScript>();
        Log = std::make_shared<TScriptedRuleSession::TLog>();
        // The factory holds copies of the two pointers. Tests may change what Script points to at
        // any time, but giving the member another object would not reach the sessions.
        Settings().NewRuleSession = [s = Script, l = Log] { return std::make_unique<TScriptedRuleSession>(s, l); };
        // The default conclusion, so a test that only calls Advise gets a tension of 20.
        Write(QStringLiteral("[Irrigation]\nirrec=rec20k\n"));
    }
    // What the scripted rules write, by the relative name the real rules use.
    void Write(const QString &Text)
    {
        // The text is captured by value because the function runs later, inside the session. It
        // notes the current folder first, then writes by a relative name, so the file lands
        // wherever the tested code has moved to.
        Script->OnRun = [this, Text] {
            RunFolder = QDir::currentPath();
            TextFiles::WriteAllText(QStringLiteral("irrconcl.ini"), Text);
        };
    }
    // The defaults describe a call that passes every guard: growth stage 40 maps to stage number
    // 12, which does have advice.
    void Advise(int GrowthID = 40, const QString &Paddock = QStringLiteral("Block A"),
                const QString &Season = QStringLiteral("2007"))
    {
        // Both outputs start as "old", so a call that returns early without clearing them is
        // noticed. The fixed arguments are crop row 5, paddock 3 and reading 70.
        Tension = Recommendation = QStringLiteral("old");
        GetMeradoIrrigationRecommendation(5, 3, Paddock, Season, GrowthID, 70, Tension, Recommendation);
    }
    // Takes the expected sentence from the tested unit itself, so the cases check which limit is
    // chosen. The wording is pinned once, by the literal for 20 at the end of the conclusions
    // test.
    static QString R(const char *Limit) { return IrrigationLimitText(QLatin1String(Limit)); }

    std::shared_ptr<TScriptedRuleSession::TScript> Script;
    std::shared_ptr<TScriptedRuleSession::TLog> Log;
    // RunFolder is the current folder seen while the rules ran, not the one before or after.
    QString Tension, Recommendation, RunFolder;
};

const QString kNone = QStringLiteral("No recommendation available for these settings.");

} // namespace

TEST_F(IrrigationAdvice, TheFactsGoInTheirOrderAndTheConclusionIsRead)
{
    const QString before = QDir::currentPath();
    Advise();
    // The list comparison fixes the order of the facts as well as their text. The threshold 45 and
    // the flags come from the crop row, the stage from growth stage 40, and the tension 33.7 loses
    // its fraction to give 33 in both of the last two facts.
    EXPECT_EQ(Log->Asserted, (QStringList{"(threspt 45)", "(use late_wine)", "(frost T)", "(waterlimited F)",
                                          "(sandy T)", "(stageno 12)", "(drysurf T)", "(instr both)", "(tens 33)",
                                          "(gb 33)"}));
    // The session is opened before anything else and closed last, with the old facts removed in
    // between.
    EXPECT_EQ(Log->Calls.first(), QStringLiteral("Open"));
    EXPECT_EQ(Log->Calls.last(), QStringLiteral("Close"));
    EXPECT_TRUE(Log->Calls.contains(QStringLiteral("RemoveAllFacts")));
    // Canonical paths remove links and trailing separators, so the folders themselves are compared
    // and not their spelling.
    EXPECT_EQ(QDir(RunFolder).canonicalPath(), QDir(RulesFolder()).canonicalPath());
    // The advice moves the current folder for the run and must put it back, since the whole
    // process shares it.
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(Tension, QStringLiteral("20"));
    EXPECT_EQ(Recommendation, QStringLiteral("Irrigation is NOT necessary until soil water tension reaches 20kPa."));
    // The call also writes the model profile, into the models folder and not the rules folder.
    EXPECT_TRUE(QFileInfo::exists(ModelsFolder() + QStringLiteral("profile.dat")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

TEST_F(IrrigationAdvice, EveryConclusionGivesItsTensionAndSentence)
{
    const QString surface = QStringLiteral(" OR surface dryness is visible.");
    // The conclusion names are matched without regard to case. The 60 case carries the surface
    // clause just as the 30SD case does, the plain 30, 150 and 200 do not. "thres" takes its limit
    // from the Threshold section, leaves the tension empty and shows "?" when the limit is
    // missing. An unlisted name such as rec45k gives no recommendation.
    struct Case {
        const char *file;
        const char *tension;
        QString recommendation;
    } cases[] = {
        {"[Irrigation]\nirrec=recirr\n", "", "Irrigate to field capacity."},
        {"[Irrigation]\nirrec=rec30k\n", "30", R("30")},
        {"[Irrigation]\nirrec=Rec30SD\n", "30", R("30") + surface},
        {"[Irrigation]\nirrec=REC60K\n", "60", R("60") + surface},
        {"[Threshold]\nLimit=45\n[Irrigation]\nirrec=thres\n", "", R("45")},
        {"[Irrigation]\nirrec=thres\n", "", R("?")},
        {"[Irrigation]\nirrec=rec150k\n", "150", R("150")},
        {"[Irrigation]\nirrec=rec200k\n", "200", R("200")},
        {"[Irrigation]\nirrec=rec45k\n", "", kNone},
        {"[Other]\nx=1\n", "", kNone},
    };
    // Each round replaces the scripted file before the call, so no conclusion carries over from
    // the case before.
    for (const Case &c : cases) {
        Write(QLatin1String(c.file));
        Advise();
        EXPECT_EQ(Tension, QLatin1String(c.tension)) << c.file;
        EXPECT_EQ(Recommendation, c.recommendation) << c.file;
    }
    // A run that leaves no file reads "Unknown", and an old file is deleted before the run.
    TextFiles::WriteAllText(RulesFolder() + QStringLiteral("irrconcl.ini"), QStringLiteral("[Irrigation]\nirrec=recirr\n"));
    // Now the run writes nothing. Had the planted file survived, the advice would read "Irrigate
    // to field capacity."
    Script->OnRun = nullptr;
    Advise();
    EXPECT_EQ(Recommendation, kNone);
    EXPECT_EQ(Tension, QString());
    EXPECT_EQ(R("20"), QStringLiteral("Irrigation is NOT necessary until soil water tension reaches 20kPa."));
}

TEST_F(IrrigationAdvice, TheGuardsStopBeforeTheRules)
{
    // The cases cover the range check on both sides: 1500.9 is cut to 1500 and accepted, 1501 is
    // refused, and index 2 picks the third depth with its -1. Stage 35 gets advice only when the
    // block is water-limited, and stage 2 guards against a comparison by the start of the number.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        int growthID;
        QString paddock, season;
        QString recommendation;
        bool rulesRun;
    } cases[] = {
        {"no paddock name", [] {}, 40, "", "2007", "", false},
        {"no season", [] {}, 40, "Block A", "", "", false},
        {"stage 20 has no advice", [] {}, 41, "Block A", "2007", kNone, false},
        {"stage 2 is not stage 20", [] {}, 42, "Block A", "2007", R("20"), true},
        {"a tension of 1500 is taken",
         [this] { Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionAtDepth2 = 1500.9")); }, 40, "Block A",
         "2007", R("20"), true},
        {"1501 is out of range",
         [this] { Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionAtDepth2 = 1501")); }, 40, "Block A", "2007",
         "Tension at Depth out of range. (0 to 1500)", false},
        {"below 0 is out of range",
         [this] { Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionUsedIndex = 2, TensionAtDepth3 = -1")); },
         40, "Block A", "2007", "Tension at Depth out of range. (0 to 1500)", false},
        {"stage 35 needs a water-limited block", [] {}, 43, "Block A", "2007", kNone, false},
        {"stage 35 on a water-limited block runs",
         [this] { Exec(QStringLiteral("UPDATE PerennialCrops SET AttrWaterLimited = True")); }, 43, "Block A", "2007",
         R("20"), true},
    };
    for (const Case &c : cases) {
        // Puts back the index, the second depth and the water limit before each case. The third
        // depth may keep its -1, because index 1 does not read it.
        Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionUsedIndex = 1, TensionAtDepth2 = 33.7"));
        Exec(QStringLiteral("UPDATE PerennialCrops SET AttrWaterLimited = False"));
        c.arrange();
        // The log is shared by all sessions and keeps growing, so an earlier "Run" would otherwise
        // count for this case.
        Log->Calls.clear();
        Advise(c.growthID, c.paddock, c.season);
        EXPECT_EQ(Recommendation, c.recommendation) << c.name;
        // The text alone cannot show whether a guard answered or the rules did, so the log is
        // asked whether the session ran.
        EXPECT_EQ(Log->Calls.contains(QStringLiteral("Run")), c.rulesRun) << c.name;
    }
    // A guard answers through the recommendation text or an empty result, with no message box and
    // no trapped error.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
    // Another index counts no depth: tension 0.
    Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionUsedIndex = 5"));
    Advise();
    // An index outside the three depths is not refused: the tension becomes 0, which lies inside
    // the accepted range, so the rules run with it.
    EXPECT_TRUE(Log->Asserted.contains(QStringLiteral("(tens 0)")));
}

TEST_F(IrrigationAdvice, FailuresGoToTheTrapAndTheFolderComesBack)
{
    // No rule fired: the error box, nothing returned.
    Script->Fired = 0;
    // A run that fires no rule counts as a failure even though the scripted file was written: the
    // box appears and the conclusion is not used.
    Advise();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("Unable to execute Knowledge Base"));
    // Joining the two outputs checks in one step that both are empty.
    EXPECT_EQ(Tension + Recommendation, QString());
    Script->Fired = 1;

    const QString before = QDir::currentPath();
    // In this order, as the deletes add up: each case fails at the first row it lacks.
    struct Case {
        // Each delete stays in force for the cases after it. With reading and paddock both gone
        // the error names the paddock, and with the crop row gone too it names that, so the
        // lookups go crop row, paddock, reading.
        const char *name;
        std::function<void()> arrange;
        QString trap;
    } cases[] = {
        {"rules that fail", [this] { Script->OnRun = [] { throw Exception(QStringLiteral("rules broke")); }; },
         "rules broke"},
        {"no rule file", [this] { Script->LoadResult = 0; }, "Unable to Load Clips file..."},
        {"no reading", [this] { Exec(QStringLiteral("DELETE FROM SoilMoistureRecs")); },
         "No Soil Moisture record in SoilMoistureRecs table!?"},
        {"no paddock", [this] { Exec(QStringLiteral("DELETE FROM PdkStats")); }, "No Pdk record in PdkStats table!?"},
        {"no block", [this] { Exec(QStringLiteral("DELETE FROM PerennialCrops")); }, "No record in perennials table!?"},
    };
    for (const Case &c : cases) {
        // Replaces the throwing function of the first case, and the next line undoes the failed
        // load of the second, so those two faults do not reach later cases.
        Write(QStringLiteral("[Irrigation]\nirrec=rec20k\n"));
        Script->LoadResult = 1;
        Shell.Traps.clear();
        c.arrange();
        Advise();
        // Exactly one trap per failure: the error is reported once and does not leave the
        // function.
        ASSERT_EQ(Shell.Traps.size(), 1) << c.name;
        EXPECT_TRUE(Shell.TrapTexts().first().contains(c.trap)) << c.name << ": " << Shell.TrapTexts().first().toStdString();
        EXPECT_EQ(Shell.Traps.first().Routine, QStringLiteral("Get Merado Irrigation Recommendation")) << c.name;
        EXPECT_EQ(Tension + Recommendation, QString()) << c.name;
        // The folder must come back on the error paths too, including the one where the rules
        // throw in the middle of the run.
        EXPECT_EQ(QDir::currentPath(), before) << c.name;
    }
}

TEST_F(IrrigationAdvice, TheRealEngineWritesItsConclusionIntoTheRulesFolder)
{
    // Without a factory the advice uses the real rule engine.
    Settings().NewRuleSession = nullptr;
    // The engine loads the rules in binary form, so the text rules of the fixture are converted
    // into the rules folder first. Without that file the calls below could not load anything.
    ASSERT_TRUE(BsaveRuleFile(TestSupport::FixturePath(QStringLiteral("vineyard/irri.clp")),
                              RulesFolder() + QStringLiteral("irri.bin")));
    const QString before = QDir::currentPath();
    // The threshold is the crop row's 45. A tension of 50 is above it, so the advice is to
    // irrigate. At 20 a dry surface gives the 30 limit with the surface clause, and a moist
    // surface falls back to the threshold, whose tension output is empty.
    struct Case {
        const char *name;
        const char *update;
        const char *tension;
        QString recommendation;
    } cases[] = {
        {"above the threshold", "TensionAtDepth2 = 50", "", "Irrigate to field capacity."},
        {"dry surface", "TensionAtDepth2 = 20", "30", R("30") + " OR surface dryness is visible."},
        {"moist surface", "TensionAtDepth2 = 20, SurfaceIsDry = False", "", R("45")},
    };
    for (const Case &c : cases) {
        // The updates add up: the surface stays dry from the seed until the last case sets it to
        // False.
        Exec(QStringLiteral("UPDATE SoilMoistureRecs SET ") + QLatin1String(c.update));
        Advise();
        EXPECT_EQ(Tension, QLatin1String(c.tension)) << c.name;
        EXPECT_EQ(Recommendation, c.recommendation) << c.name;
    }
    EXPECT_EQ(QDir::currentPath(), before);
    // The engine writes by relative name, so a conclusion file in the starting folder would mean
    // the run did not take place in the rules folder.
    EXPECT_FALSE(QFileInfo::exists(before + QStringLiteral("/irrconcl.ini")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}
