// The spray records, the application record sheet and the softness scorecard on the cropping client: a job
// sprayed on three areas with two chemicals, four targets, two batches, one machine with two operators and a
// weather reading, read back through each report's query, band texts and PDF against the fixture's arithmetic.
// No report writes client data.

#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/ChemApplications.h"
#include "vek/cropreports/SprayRecords.h"
#include "vek/cropreports/forms/ChemSelector.h"
#include "vek/cropreports/forms/SprayRecordForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace CroppingFixture;
using namespace ChemApplications;
using namespace SprayRecords;

namespace {

// Seeds one sprayed job into a test client, runs the spray report code over it and compares the
// results with figures worked out by hand. The fixture fills the tables and registers a recorder
// as preview handler, so each preview leaves its rows, texts, title and optional PDF to be read
// back. Some tests go through the SQL builders and preview forms, others call the line-building
// helpers with literal values. The ids here tie the seeded tables together, and TearDown checks
// that the tables the reports read are unchanged.
constexpr int Job = 70, Spray = 470, Batch = 5, TargetHelio = 990;

// GoogleTest builds a new instance for each test, so every test starts with its own recorder,
// snapshot and seeded job. The report selections, preview handler and runners live outside the
// instance, and TearDown has to put them back.
class SprayRecordsTest : public TCroppingClientTest {
protected:
    // Adds job 70 on top of the base fixture. Everything the job needs must be written before the
    // snapshot at the end, because TearDown takes any later difference in those tables for a write
    // by a report.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        LoadSeed(QStringLiteral("StandardReportsChemicals.xml"));
        const QString date = dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 7, 1));
        // Job 70 on Top's barley (10), Creek's wheat (15) and Top's wheat (20): the glyphosate at 1.5 in two
        // batches of 40 and 60 %, the insecticide at 0.5 unbatched.
        const struct {
            int PdkID;
            const char *CropCode;
            double Area;
            int Key, ConID;
            double Rate;
        } rows[] = {{PdkTop, "B", 10, 7001, ConChem, 1.5},   {PdkTop, "B", 10, 7002, ConInsect, 0.5},
                    {PdkTop, "A", 20, 7003, ConChem, 1.5},   {PdkTop, "A", 20, 7004, ConInsect, 0.5},
                    {PdkCreek, "A", 15, 7005, ConChem, 1.5}, {PdkCreek, "A", 15, 7006, ConInsect, 0.5}};
        // Each area gets one row per product, and the three areas add up to 10 + 20 + 15 = 45, the
        // figure the job totals are built on. BatchID stays 0 for the insecticide, which makes it
        // the unbatched product of the record sheet test.
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                                "ConID, Rate, Cost, TotCst, YrPercent, ChemRecsKey, SprayID, BatchID, PcWater, "
                                "ConcentrationFactor) VALUES (1, %1, %2, '2024', '%3', %4, %5, 0, %6, %7, 2, 10, 100, "
                                "%8, %9, %10, 0.2, 2)")
                     .arg(Job)
                     .arg(r.PdkID)
                     .arg(QLatin1String(r.CropCode))
                     .arg(r.Area)
                     .arg(date)
                     .arg(r.ConID)
                     .arg(r.Rate)
                     .arg(r.Key)
                     .arg(Spray)
                     .arg(r.ConID == ConChem ? Batch : 0));
        Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, %1, 'Heliothis', 2)")
                 .arg(TargetHelio));
        // Keys 7003, 7004 and 7006 get no target on purpose of the row count: each still yields
        // one diary row, so the query gives 3 + 1 + 1 + 1 + 1 + 1 = 8. Spelling out std::pair in
        // the first element lets the loop deduce the list's type; the bare braces after it convert
        // to that type.
        for (const auto &[key, target] : {std::pair{7001, TargetRyegrass}, {7001, TargetOats}, {7001, TargetHelio},
                                          {7002, TargetRyegrass}, {7005, TargetOats}})
            Exec(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, %1, %2)")
                     .arg(key)
                     .arg(target));
        // The 60 % batch goes in first while the record sheet is expected to list B-40 before
        // B-60, so a report that merely kept the order of insertion would fail.
        for (const auto &[number, share] : {std::pair{"B-60", 60}, {"B-40", 40}})
            Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, BatchPC) VALUES (1, %1, "
                                "%2, '%3', %4)")
                     .arg(Job)
                     .arg(Batch)
                     .arg(QLatin1String(number))
                     .arg(share));
        // ChemRecs rows reach this water rate through SprayID; the 100 comes back as the single WR
        // line of the job.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, GroundSpd) VALUES (1, %1, 100, 12)")
                 .arg(Spray));
        // A TDateTime counts days, so hours are added as fractions: 8.0 / 24 is 08:00 and 9.5 / 24
        // is 09:30. Writing 8.0 keeps the division from being done in integers, which would give
        // 0.
        const TDateTime day = SysUtils::EncodeDate(2024, 7, 1);
        Exec(QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, StartTime, StopTime, Temp, Humidity, "
                            "WindDir, WindStr, DeltaT) VALUES (1, %1, %2, %3, 18, 60, 'NW', 10, 4)")
                 .arg(Spray)
                 .arg(dbUtil::DateTimeToSQL(day + 8.0 / 24), dbUtil::DateTimeToSQL(day + 9.5 / 24)));
        // The machine is recorded on Top's wheat alone, yet the reports are expected to show it
        // for the whole job. Its WorkRecsKey 7100 is what the operator rows below hang on.
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                            "MethodID, Hours, WorkRecsKey, TotCst) VALUES (1, %1, %2, '2024', 'A', 20, %3, 0, 2, 1, "
                            "7100, 10)")
                 .arg(Job)
                 .arg(PdkTop)
                 .arg(date));
        // The operators are inserted in the opposite order to the one expected in the reports,
        // where JoName comes before SamName.
        for (const int labr : {LabrSam, LabrJo})
            Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                                "(1, 7100, %1, 1, 10)")
                     .arg(labr));
        // The blanks around the note are deliberate: the walked job must give it back trimmed.
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, '  Check the drift  ')").arg(Job));
        // Glyphosate's two active ingredients total 3 and 5; the insecticide's one has no index at all.
        const struct {
            int ID;
            const char *Name;
            QVariant Human, Soil, Eco;
            int ConID;
        } actives[] = {{1, "Glyphosate acid", 1, 1, 1, ConChem},
                       {2, "Surfactant", 2, 2, 1, ConChem},
                       {3, "Bugicide", {}, {}, {}, ConInsect}};
        // The index totals are 1 + 1 + 1 = 3 and 2 + 2 + 1 = 5, together the factor 8 of the
        // scorecard's scores. The third ingredient's empty QVariants leave its indexes without a
        // value, and the scorecard is expected not to list it.
        for (const auto &a : actives) {
            // Bound parameters let an empty QVariant arrive as a database null, which text built
            // with arg() could not express without a special case.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Actives (ActiveID, Active, ClientID, HumanSoftnessIndex, "
                                                "SoilWaterSoftnessIndex, EcologicalSoftnessIndex) VALUES (:I, :N, 1, :H, "
                                                ":S, :E)"),
                                 {{QStringLiteral("I"), a.ID}, {QStringLiteral("N"), QLatin1String(a.Name)},
                                  {QStringLiteral("H"), a.Human}, {QStringLiteral("S"), a.Soil}, {QStringLiteral("E"), a.Eco}});
            Exec(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, ClientID, Quantity) VALUES "
                                "(%1, %2, 1, 0.5)")
                     .arg(a.ConID)
                     .arg(a.ID));
        }
        // Consumables is one of the compared tables, so this update has to come before the
        // snapshot below.
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 1, PurchUnits = 1 WHERE ConID IN (%1, %2)").arg(ConChem).arg(ConInsect));
        // From here on previews go to the recorder. The registration outlasts the test object's
        // own use of it, hence the nullptr in TearDown.
        QRPreview::RegisterPreviewHandler(Recorder);
        // With VEK_SHOT_DIR set, the recorder is given a PDF path named after the running test.
        // Tests that assign PdfFile themselves override this, so their output goes to their own
        // directory instead.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Recorder->PdfFile = QDir(shots).filePath(
                QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".pdf"));
        // The full content of each compared table is kept as text rows. A test that writes to one
        // of these tables afterwards must take the snapshot again, as the scorecard test does.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // The comparison runs first, ahead of the resets and the base class's teardown, so it sees the
    // tables as the test left them.
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // These settings outlive the test object. Left in place, a chosen season, a runner or the
        // recorder would carry over into the next test in the same process.
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        ChemSelector::ResetRunners();
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    // The spray diary rows of job 70.
    std::vector<TRow> DiaryRows(const QString &SQL)
    {
        // Runs the given SQL on the local database and returns the rows in query order, which
        // matters because WalkJob and the tests rely on the barley coming first.
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(SQL);
        q.Open();
        std::vector<TRow> rows;
        // The SQL can also return the fixture's other sprays; filtering on the job number here
        // lets the tests count rows for job 70 alone.
        for (const TRow &r : ReadRows(&q))
            if (Str(r, QStringLiteral("JobNo")) == QString::number(Job))
                rows.push_back(r);
        return rows;
    }
    // Builds the diary query either for all sprays or, with TwoDates, for 30 June to 2 July 2024,
    // one day either side of the job. The dates are filled in both cases; the flag selects the
    // kind of query.
    QString SprayRecordSQL(bool TwoDates = false)
    {
        TGenerateInput in;
        in.ReportIndex = SprayRecordIndex;
        in.TwoDates = TwoDates;
        in.FromDate = SysUtils::EncodeDate(2024, 6, 30);
        in.ToDate = SysUtils::EncodeDate(2024, 7, 2);
        return BuildSQL(in).SQL;
    }
    // SetUp and TearDown both loop over this list, so adding a table here is enough to have it
    // checked. Tables not named, such as MachRecs or JobNotes, are not compared.
    const QStringList ReadTables = {QStringLiteral("ChemRecs"), QStringLiteral("ChemRecsSpray"),
                                    QStringLiteral("ChemRecsBatch"), QStringLiteral("ChemRecsTgt"),
                                    QStringLiteral("Consumables"), QStringLiteral("Actives")};
    // Ownership is shared with the preview registration, so a handler still registered cannot be
    // left pointing at a destroyed recorder.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace

// Walks the same eight rows twice, once in the general layout and once in the viticulture one, so
// that the differences between the two show side by side while the shared fields are asserted once
// for both.
TEST_F(SprayRecordsTest, AJobOnThreeAreasListsEachAreaAndChemicalOnceAndTheFirstAreasTargets)
{
    // The order of these rows decides the result: WalkJob takes its targets from the first area,
    // which is Top's barley, so Creek's own target on key 7005 adds no further line.
    const std::vector<TRow> rows = DiaryRows(SprayRecordSQL());
    // Six applications, the barley's glyphosate with three targets and its insecticide with one, the Creek
    // glyphosate's target: eight rows, the barley first.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(Str(rows.front(), QStringLiteral("CropName")), QStringLiteral("Barley"));
    for (const bool viti : {false, true}) {
        // WalkJob moves this index past the rows it uses. Ending at rows.size() shows that all
        // eight rows were taken as one job, with none left to start a second.
        size_t at = 0;
        const TJobRow job = WalkJob(rows, at, viti);
        EXPECT_EQ(at, rows.size());
        EXPECT_EQ(job.Crops, (QStringList{QStringLiteral("Barley"), QStringLiteral("Wheat"), QStringLiteral("Wheat")}));
        // The insecticide comes first although its key is the higher one. The two empty strings
        // bring the chemicals up to four lines, the number of target lines.
        EXPECT_EQ(job.Chems, (QStringList{InsectName, QStringLiteral("Glyphosate"), QString(), QString()}));
        EXPECT_EQ(job.Notes, QStringLiteral("Check the drift"));
        EXPECT_EQ(job.WR, QStringList{QStringLiteral("100")});
        // The viticulture layout names the paddocks without their areas, leaves the total
        // quantities empty and blanks the glyphosate's Ryegrass because the insecticide has
        // already listed it. The general layout repeats that target and adds the area in brackets.
        if (viti) {
            EXPECT_EQ(job.Pdks, (QStringList{QStringLiteral("Top"), QStringLiteral("Creek"), QStringLiteral("Top")}));
            // A target already listed keeps its line blank.
            EXPECT_EQ(job.Targets, (QStringList{QStringLiteral("Ryegrass"), QStringLiteral("Heliothis"), QString(),
                                                QStringLiteral("Wild oats")}));
            EXPECT_TRUE(job.TotalChem.isEmpty());
        } else {
            EXPECT_EQ(job.Pdks, (QStringList{QStringLiteral("Top    [10]"), QStringLiteral("Creek    [15]"),
                                             QStringLiteral("Top    [20]")}));
            EXPECT_EQ(job.Targets, (QStringList{QStringLiteral("Ryegrass"), QStringLiteral("Heliothis"),
                                                QStringLiteral("Ryegrass"), QStringLiteral("Wild oats")}));
            // Rate x the job's 45: 0.5 x 45 and 1.5 x 45 L/ha.
            EXPECT_EQ(job.TotalChem, (QStringList{QStringLiteral("22.5 L/ha"), QStringLiteral("67.5 L/ha"), QString(), QString()}));
            EXPECT_EQ(job.WHP.value(1), QStringLiteral("51234"));
        }
        EXPECT_EQ(job.Rates.value(1), QStringLiteral("1.5 L/ha"));
        EXPECT_EQ(job.Units.value(1), QStringLiteral("0.2 L/ha"));
        EXPECT_EQ(job.CF.value(1), QStringLiteral("2"));
    }
    // An empty target reads "NA".
    std::vector<TRow> one = {rows.front()};
    // Blanking this one entry is enough for WalkJob to see an empty target. The hex escape ends
    // after 01 because the following 't' is not a hex digit; a text starting with a to f would be
    // swallowed into it.
    one.front().insert(QStringLiteral("Target\x01text"), QString());
    size_t at = 0;
    EXPECT_EQ(WalkJob(one, at, false).Targets, QStringList{QStringLiteral("NA")});
}

// Calls the text helpers with literal values, without a query or a preview, so that missing parts
// and repeated names can be tried one at a time.
TEST_F(SprayRecordsTest, CommentsDateWordingsAndGrowerLines)
{
    // Two readings are merged into one set of lines: the start comes from the first, the stop time
    // and the weather from the last. The last reading's own start of 09:00 therefore shows
    // nowhere, and the line reads 0800 - 0930.
    const TDateTime day = SysUtils::EncodeDate(2024, 7, 1);
    TReading first, last;
    first.Start = day + 8.0 / 24;
    last.Start = day + 9.0 / 24;
    last.Stop = day + 9.5 / 24;
    last.WindStr = QStringLiteral("10");
    last.WindDir = QStringLiteral("NW");
    last.DeltaT = QStringLiteral("4");
    last.Temp = QStringLiteral("18");
    last.Humidity = QStringLiteral("60");
    EXPECT_EQ(SprayWeatherLines({first, last}, QStringLiteral("km/h")),
              (QStringList{QStringLiteral("Start/Finish : 0800 - 0930"), QStringLiteral("Wind : 10 km/h NW"),
                           QStringLiteral("DeltaT : 4"), QStringLiteral("Weather : 18\u00BA 60%rh")}));
    // A reading without a stop time, wind or weather.
    EXPECT_EQ(SprayWeatherLines({first}, QStringLiteral("km/h")), QStringList{QStringLiteral("Start/Finish : 0800")});
    // No readings at all give no lines, not even an empty Start/Finish.
    EXPECT_TRUE(SprayWeatherLines({}, QStringLiteral("km/h")).isEmpty());
    QStringList comments;
    // The helper appends to the list it is given and skips what is already there: the second call
    // repeats both the machine and SamName and adds nothing. The third has a machine name of one
    // blank and adds no machine line.
    AddMachineAndOperatorLines(comments, QStringLiteral("Boom spray"), {JoName, SamName});
    AddMachineAndOperatorLines(comments, QStringLiteral("Boom spray"), {SamName});
    AddMachineAndOperatorLines(comments, QStringLiteral(" "), {SamName});
    EXPECT_EQ(comments, (QStringList{QStringLiteral("Machine : Boom spray"), QStringLiteral("Operator : ") + JoName,
                                     QStringLiteral("Operator : ") + SamName}));

    // The text 9999 stands for all seasons and any other value is taken as the season itself,
    // trimmed of its leading blank. With the flag true the text is a date range, and its capital
    // From is lowered to fit into the sentence.
    EXPECT_EQ(DateWording(QStringLiteral("9999"), false), QStringLiteral("For sprays applied for All Seasons"));
    EXPECT_EQ(DateWording(QStringLiteral(" 2024"), false), QStringLiteral("For sprays applied for 2024 Season"));
    EXPECT_EQ(DateWording(QStringLiteral(" From 30/06/2024 to 2/07/2024"), true),
              QStringLiteral("For sprays applied from 30/06/2024 to 2/07/2024"));

    // The address parts are joined by a comma, state and postcode by two blanks, phone and fax by
    // a slash, and the name is trimmed.
    EXPECT_EQ(GrowerLines(QStringLiteral(" Red Gum "), QStringLiteral("1 Mill Rd"), QStringLiteral("Box 2"),
                          QStringLiteral("SA"), QStringLiteral("5000"), QStringLiteral("8888"), QStringLiteral("9999")),
              (QStringList{QStringLiteral("Red Gum"), QStringLiteral("1 Mill Rd, Box 2"), QStringLiteral("SA  5000"),
                           QStringLiteral("Ph. 8888 / Fax 9999")}));
    // Where one part of a pair is missing its separator goes too, so Box 2, 5000 and Fax 9999
    // stand alone. The name line is kept even when empty, which holds the other lines in their
    // places.
    EXPECT_EQ(GrowerLines(QString(), QString(), QStringLiteral("Box 2"), QString(), QStringLiteral("5000"), QString(),
                          QStringLiteral("9999")),
              (QStringList{QString(), QStringLiteral("Box 2"), QStringLiteral("5000"), QStringLiteral("Fax 9999")}));
}

TEST_F(SprayRecordsTest, TheSprayRecordsPrintTheJobRowOnTheFarmsPage)
{
    // The general record with weather, header and notes, on the two dates around the job.
    SprayRecordForms::PreviewPesticideApplicationRecord(QStringLiteral(" From 30/06/2024 to 2/07/2024"),
                                                        SprayRecordSQL(true), true, true, true, true);
    // Both checks are ASSERT because front() below needs a row to exist.
    ASSERT_EQ(Recorder->Calls, 1);
    ASSERT_EQ(Recorder->Rows.size(), 1u); // job 70 alone in those dates
    // A reference into the recorder, to be used before the next preview, which replaces the
    // recorded rows.
    const auto &row = Recorder->Rows.front();
    EXPECT_EQ(row.value(QStringLiteral("Chems")).split(u'\n').mid(0, 2), (QStringList{InsectName, QStringLiteral("Glyphosate")}));
    EXPECT_TRUE(row.value(QStringLiteral("TotalChem")).contains(QStringLiteral("67.5 L/ha")));
    const QStringList comments = row.value(QStringLiteral("Comments")).split(u'\n');
    EXPECT_EQ(comments.value(0), QStringLiteral("Start/Finish : 0800 - 0930"));
    EXPECT_TRUE(comments.contains(QStringLiteral("Weather : 18\u00BA 60%rh"))) << comments.join('|').toStdString();
    // The comments run from the weather lines to the machine and its operators, so the last three
    // lines are checked by counting back from the end, whatever number of weather lines precede
    // them.
    EXPECT_EQ(comments.mid(comments.size() - 3),
              (QStringList{QStringLiteral("Machine : Boom spray"), QStringLiteral("Operator : ") + JoName,
                           QStringLiteral("Operator : ") + SamName}));
    for (const QString &text : {QStringLiteral("PESTICIDE APPLICATION RECORDS"), QStringLiteral("Farm :"),
                                QStringLiteral("North"), QStringLiteral("Check the drift"),
                                QStringLiteral("For sprays applied from 30/06/2024 to 2/07/2024"),
                                QStringLiteral("Red & Gum Creek")})
        EXPECT_TRUE(Recorder->Texts.contains(text)) << text.toStdString() << Recorder->Texts.join('|').toStdString();

    // The grower's name twice: the trading name and the grower details.
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Red & Gum Creek")), 2);
    // The viticulture record on all seasons, without header, weather or notes: one page per farm, no grower block.
    auto pages = std::make_shared<TRecordingPreview>();
    // Takes the recorder's place for one preview, so the texts can be read band by band and the
    // pages counted. The recorder is registered again below before its fields are used.
    QRPreview::RegisterPreviewHandler(pages);
    SprayRecordForms::PreviewViticultureSprayRecord(QStringLiteral("9999"), SprayRecordSQL(), false, false, false, false);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("PageHeaderChild1")).isEmpty());
    EXPECT_FALSE(pages->BandTexts(QStringLiteral("PdkFooter")).contains(QStringLiteral("Check the drift")));
    // Job 70's farm North, and the Vines' South, each on a page of its own.
    EXPECT_EQ(pages->BandTexts(QStringLiteral("QRGroup2")).count(QStringLiteral("Vineyard :")), 2);
    ASSERT_EQ(pages->Pages.Pages.size(), 2u);
    QRPreview::RegisterPreviewHandler(Recorder);
    // Compared with the previous viticulture call only the second flag changes, and with it the
    // grower details appear.
    SprayRecordForms::PreviewViticultureSprayRecord(QStringLiteral("9999"), SprayRecordSQL(), false, true, false, false);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Spray application record"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("For sprays applied for All Seasons")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("stick grower identification")));
    // The grower details on each farm's page, refilled at its start.
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Red & Gum Creek")), 4);
    // A client without a register row: the grower labels hidden, the sticker placeholders shown.
    auto form = T_StdListingForm::Create<TCropChemSprayDiary>(true);
    // Filled first for a client that has a register row and then for 999, which has none, so the
    // same form must switch its labels from one state to the other.
    form->FillGrowerDetails(ClientID);
    EXPECT_TRUE(form->lblGrower[0]->Enabled());
    EXPECT_FALSE(form->lblSticker1->Enabled());
    form->FillGrowerDetails(999);
    EXPECT_FALSE(form->lblGrower[0]->Enabled());
    EXPECT_TRUE(form->lblSticker1->Enabled() && form->lblSticker2->Enabled());
    // These checks return to the viticulture preview above; filling the form's labels in between
    // started no preview of its own.
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Check the drift")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Vineyard :")));
    // All seasons bring in other sprays as well, so the job is found by its paddocks. Top followed
    // directly by Creek also confirms that this layout prints no areas in brackets.
    const auto job = std::find_if(Recorder->Rows.begin(), Recorder->Rows.end(), [](const auto &r) {
        return r.value(QStringLiteral("Pdks")).startsWith(QLatin1String("Top\nCreek"));
    });
    ASSERT_NE(job, Recorder->Rows.end());
    // Switching the weather off removes the time and weather lines from the comments but leaves
    // the machine and operators.
    EXPECT_FALSE(job->value(QStringLiteral("Comments")).contains(QStringLiteral("Start/Finish")));
    EXPECT_TRUE(job->value(QStringLiteral("Comments")).contains(QStringLiteral("Machine : Boom spray")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Reads the two layouts back from the written PDF instead of from the recorder, which shows that
// the texts really reach the page, and compares the pages with stored images.
TEST_F(SprayRecordsTest, TheGeneralRecordReadsBackFromThePDF)
{
    // Set before the preview, because the file is written while the preview runs. It replaces any
    // path SetUp took from the environment.
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("spray.pdf"));
    SprayRecordForms::PreviewPesticideApplicationRecord(QStringLiteral(" From 30/06/2024 to 2/07/2024"),
                                                        SprayRecordSQL(true), true, true, true, false);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages.front().join(u'\n');
    // The extracted text has a single blank in Creek [15], where the recorded row holds four.
    for (const QString &text : {QStringLiteral("Glyphosate"), QStringLiteral("67.5 L/ha"), QStringLiteral("22.5"),
                                QStringLiteral("Creek [15]"), QStringLiteral("Heliothis"),
                                QStringLiteral("Weather : 18\u00BA 60%rh")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    // The page against its control image (the printing time in the footer differs).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("chem-spray-record-general.png"), 0.01));
    // The viticulture form's page of job 70's farm.
    SprayRecordForms::PreviewViticultureSprayRecord(QStringLiteral(" 2024"), SprayRecordSQL(), true, true, false, true);
    // The second preview was written to the same path, so the file now holds the viticulture pages
    // alone: two, one per farm, where the general record had one.
    const std::vector<QStringList> viti = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(viti.size(), 2u);
    for (const QString &text : {QStringLiteral("Spray application record"), QStringLiteral("Vineyard :"),
                                QStringLiteral("For sprays applied for 2024 Season"), QStringLiteral("Growth"),
                                QStringLiteral("Winery")})
        EXPECT_TRUE(viti.front().join(u'\n').contains(text)) << text.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("chem-spray-record-viticulture.png"), 0.01));
}

// Follows the job onto the record sheet, where a product takes one line per batch, and then checks
// when the chosen season decides whether the job is listed.
TEST_F(SprayRecordsTest, TheRecordSheetSplitsTheJobTotalByBatch)
{
    TGenerateInput in;
    in.ReportIndex = RecordSheetIndex;
    // This text is built before any season is chosen and is used again below with another season.
    // The choice therefore takes effect when the preview runs, not when the SQL is built.
    const QString sql = FinishSQL(BuildSQL(in).SQL, DispatchOf(0, false, RecordSheetIndex), 0, false, 0, 0);
    // Only the 2024 season chosen, and only the chemicals of job 70 (the fixture's other sprays are single rows).
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("sheet.pdf"));
    SprayRecordForms::PreviewChemicalApplicationRecordSheet(QStringLiteral("9999"), sql, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Chemical Application Record Report : Grouped by Job Date"));
    // The batch number identifies the job's row, since the other sprays of 2024 are listed as
    // well.
    const auto row = std::find_if(Recorder->Rows.begin(), Recorder->Rows.end(), [](const auto &r) {
        return r.value(QStringLiteral("BatchNos")).contains(QLatin1String("B-40"));
    });
    ASSERT_NE(row, Recorder->Rows.end());
    // The glyphosate's job total 1.5 x 45 = 67.5: 40 % and 60 % of it, each at the same rate; the unbatched
    // insecticide's total quantity is the job's over its three areas, 0.5 x 45 (not its first listed row's 7.5).
    EXPECT_EQ(row->value(QStringLiteral("Rates")).split(u'\n'), (QStringList{QStringLiteral("0.5"), QStringLiteral("1.5"),
                                                                         QStringLiteral("1.5")}));
    // Line by line: 0.5 x 45 = 22.5 for the insecticide, then 67.5 x 0.4 = 27 and 67.5 x 0.6 =
    // 40.5 for the glyphosate. The two batch lines add up to the product's job total again.
    EXPECT_EQ(row->value(QStringLiteral("Qty")).split(u'\n'), (QStringList{QStringLiteral("22.5"), QStringLiteral("27"),
                                                                       QStringLiteral("40.5")}));
    // The unbatched insecticide keeps an empty line, so that each batch number stands beside its
    // own rate and quantity.
    EXPECT_EQ(row->value(QStringLiteral("BatchNos")).split(u'\n'),
              (QStringList{QString(), QStringLiteral("B-40"), QStringLiteral("B-60")}));
    EXPECT_EQ(row->value(QStringLiteral("Operators")).split(u'\n'), (QStringList{JoName, SamName}));
    // The machine level with its first operator.
    EXPECT_EQ(row->value(QStringLiteral("Methods")).split(u'\n'), (QStringList{QStringLiteral("Boom spray"), QString()}));
    // The sheet lists Creek's wheat first, unlike the spray record, which starts with the barley.
    // Creek's one target is Wild oats, from key 7005, so it stands alone here.
    EXPECT_EQ(row->value(QStringLiteral("Targets")), QStringLiteral("Wild oats"));
    // The expected lines take the unit from the program's setting rather than a fixed text, so the
    // test holds for whichever area unit is in force.
    const QString unit = Global::GetAreaUnitShortName();
    // Barley has no variety, and the blank that would separate one remains: three blanks before
    // the dash instead of two.
    EXPECT_EQ(row->value(QStringLiteral("memAreas")).split(u'\n'),
              (QStringList{QStringLiteral("North Creek : Wheat Mace  - 15%1 (A)").arg(unit),
                           QStringLiteral("North Top : Barley   - 10%1 (B)").arg(unit),
                           QStringLiteral("North Top : Wheat Mace  - 20%1 (A)").arg(unit)}));
    EXPECT_EQ(row->value(QStringLiteral("lblWindDir")), QStringLiteral("NW"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Monday 1 July 2024  08:00 - 09:30")))
        << Recorder->Texts.join('|').toStdString();
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    // The job may fall on any page of the sheet, so all pages are joined before searching.
    QString all;
    for (const QStringList &p : pages)
        all += p.join(u'\n');
    for (const QString &text : {QStringLiteral("B-40"), QStringLiteral("27"), QStringLiteral("40.5")})
        EXPECT_TRUE(all.contains(text)) << text.toStdString();
    // Page numbers start at 1, so pages.size() picks the last page for the image comparison.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, int(pages.size()), 50),
                                           QStringLiteral("chem-record-sheet.png"), 0.01));
    // Keeps the previews below from writing over sheet.pdf.
    Recorder->PdfFile.clear();

    // A season not chosen leaves the job out whatever its paddocks; over two dates the season plays no part.
    ReportSelections::SelectedYears().Clear();
    ReportSelections::SelectedYears().Add(QStringLiteral("2023"));
    // Captures by reference and looks at the recorder's current rows, so each call judges the
    // latest preview.
    auto listed = [&] {
        return std::any_of(Recorder->Rows.begin(), Recorder->Rows.end(), [](const auto &r) {
            return r.value(QStringLiteral("BatchNos")).contains(QLatin1String("B-40"));
        });
    };
    SprayRecordForms::PreviewChemicalApplicationRecordSheet(QStringLiteral("9999"), sql, false);
    EXPECT_FALSE(listed());
    // From and to are the same day as the job, which shows that both ends of the range are
    // included.
    in.TwoDates = true;
    in.FromDate = SysUtils::EncodeDate(2024, 7, 1);
    in.ToDate = SysUtils::EncodeDate(2024, 7, 1);
    const TGenerated dates = BuildSQL(in);
    // No season is chosen any more, yet the job must be listed: the two dates alone decide.
    ReportSelections::SelectedYears().Clear();
    // The suffix produced with the SQL supplies the date wording that ends the title. The flag for
    // two dates is given both to FinishSQL and to the preview, and the two have to agree.
    SprayRecordForms::PreviewChemicalApplicationRecordSheet(
        dates.Suffix, FinishSQL(dates.SQL, DispatchOf(0, false, RecordSheetIndex), 0, true, 0, 0), true);
    EXPECT_TRUE(listed());
    EXPECT_EQ(Recorder->Rows.size(), 1u);
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" Between 1/07/2024 and 1/07/2024"))) << Recorder->Title.toStdString();
}

// Tries the sheet's line builders on edge cases that the seeded job does not contain, such as
// overlong names, repeated batches and a machine without an operator.
TEST_F(SprayRecordsTest, RecordSheetLinesCutsBatchesAndOperators)
{
    // Five characters over the limit: the paddock name is cut to 30, while the rest of the line
    // stays whole.
    const QString longName = QString(35, u'P');
    EXPECT_EQ(AreaLine(QStringLiteral("North"), longName, QStringLiteral("Oats"), QStringLiteral("Yarran"),
                       QStringLiteral("(Hay)"), 12.5, QStringLiteral("ha"), QStringLiteral("C")),
              QStringLiteral("North ") + QString(30, u'P') + QStringLiteral(" : Oats Yarran (Hay)  - 12.5ha (C)"));
    // Without crop, variety and use the colon goes as well, leaving the paddock and its area.
    EXPECT_EQ(AreaLine(QStringLiteral("North"), QStringLiteral("Top"), QString(), QString(), QString(), 5,
                       QStringLiteral("ha"), QStringLiteral("#")),
              QStringLiteral("North Top  - 5ha (#)"));
    // A batch number given twice adds nothing; an empty one keeps the row's quantity; a share of 0 too.
    TChemLines lines;
    // Here 2 is the rate, 9 the row's quantity and 50 the job's. X at 30 % gives 50 x 0.3 = 15;
    // the second X is dropped, so its 70 % shows nowhere. The empty number and Y with a share of 0
    // both fall back to 9, which makes three quantities but two batch numbers.
    AddChemicalLines(lines, 2, 9, 50, true, {{QStringLiteral("X"), 30}, {QStringLiteral("X"), 70}, {QString(), 0},
                                             {QStringLiteral("Y"), 0}});
    EXPECT_EQ(lines.Rates, (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(lines.Qty, (QStringList{QStringLiteral("15"), QStringLiteral("9"), QStringLiteral("9")}));
    EXPECT_EQ(lines.BatchNos, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    // Without batches the line's quantity is the product's over the whole job, not its first paddock's.
    TChemLines unbatched;
    AddChemicalLines(unbatched, 1.5, 180, 276.75, false, {});
    EXPECT_EQ(unbatched.Qty, QStringList{QStringLiteral("276.75")});
    // A machine with three operators: its line followed by two blanks; a nameless machine is skipped.
    QStringList methods, operators;
    // The nameless machine is dropped together with its operator. Boom takes three lines, one per
    // operator, with its name on the first. Ute has no operator: it adds a machine line but no
    // operator line, so the lists end up with four and three entries.
    MachinesAndOperators({{QString(), QStringLiteral("Nobody")},
                          {QStringLiteral("Boom"), QStringLiteral("Al")},
                          {QStringLiteral("Boom"), QStringLiteral("Bea")},
                          {QStringLiteral("Boom"), QStringLiteral("Cy")},
                          {QStringLiteral("Ute"), QString()}},
                         methods, operators);
    EXPECT_EQ(methods, (QStringList{QStringLiteral("Boom"), QString(), QString(), QStringLiteral("Ute")}));
    EXPECT_EQ(operators, (QStringList{QStringLiteral("Al"), QStringLiteral("Bea"), QStringLiteral("Cy")}));
}

// Runs the scorecard at its three levels, where the last argument of the preview is 0 for
// paddocks, 1 for farms and 2 for regions. The same sprays are summed each time; what changes is
// the grouping and the area the score is divided by.
TEST_F(SprayRecordsTest, TheScorecardRatesAndScoresByPaddockFarmAndRegion)
{
    // The sprays of 1 and 5 June on Top (30 units each) and one on the Office (5 x 1), without arable area.
    for (const int spray : {400 + JobSprayTop, 400 + JobSprayBarley, 460})
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID) VALUES (1, %1)").arg(spray));
    // Area 5 at rate 1 gives 5 units. The Office matters because it has no arable area, so its
    // score has nothing to be divided by.
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, ConID, "
                        "Rate, Cost, TotCst, YrPercent, SprayID) VALUES (1, 60, %1, '2024', '#', 5, %2, 0, %3, 1, 5, 25, "
                        "100, 460)")
             .arg(PdkOffice)
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 6, 10)))
             .arg(ConChem));
    // The register's postcode of the client, for the region's area.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientBudget SET PostCode = '5000' WHERE ID = :C"),
                         {{QStringLiteral("C"), ClientID}}, QStringLiteral("VEKCBLocal"));
    // The test has just written to ChemRecs and ChemRecsSpray itself. Without a new snapshot
    // TearDown would report those rows as changes made by a report.
    for (const QString &t : ReadTables)
        Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    // Each application counts once: Top 30 + 30 + job 70's 15 + 30 units, rating 5, score 8 x 105; Creek job 70's
    // 22.5, score 180; the Office 5, score 40.
    const QStringList rows = QueryRows(SoftnessSQL(0, 0));
    // One row each for Top, Creek and the Office.
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString();
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    // An empty second argument and level 0: the paddock scorecard over all seasons.
    SprayRecordForms::PreviewSustainableChoiceReport(QStringLiteral("9999"), QString(), 0);
    ASSERT_EQ(pages->Calls, 1);
    const QStringList details = pages->BandTexts(QStringLiteral("Details"));
    EXPECT_TRUE(details.contains(QStringLiteral("Glyphosate acid"))) << details.join('|').toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Surfactant")));
    EXPECT_FALSE(details.contains(QStringLiteral("Bugicide")));
    EXPECT_TRUE(details.contains(QStringLiteral("5")));
    // Top's quantity is 30 + 30 + 10 x 1.5 + 20 x 1.5 = 105 and its score 105 x 8 = 840. Neither
    // the two active ingredients nor the three targets on key 7001 may multiply the quantity.
    EXPECT_TRUE(details.contains(QStringLiteral("105.000")));
    EXPECT_TRUE(details.contains(QStringLiteral("840.00")));
    EXPECT_TRUE(details.contains(QStringLiteral("22.500")));
    EXPECT_TRUE(details.contains(QStringLiteral("40.00")));
    const QStringList heads = pages->BandTexts(QStringLiteral("QRGroup2"));
    EXPECT_TRUE(heads.contains(QStringLiteral("Red & Gum Creek/North/Top"))) << heads.join('|').toStdString();
    EXPECT_TRUE(heads.contains(QStringLiteral("90")));
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("PdkGroup")).contains(QStringLiteral("[2023/24]")));
    // Per area: Top 840 / 90, Creek 180 / 50; the Office without arable area prints none.
    const QStringList areaFooters = pages->BandTexts(QStringLiteral("Footer"));
    // 840 / 90 prints as 9.3 and 180 / 50 as 3.6. The expected text goes through FormatFloat with
    // the same kind of mask, so the rounding and decimal sign match.
    EXPECT_TRUE(areaFooters.contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), 840.0 / 90)))
        << areaFooters.join('|').toStdString();
    EXPECT_TRUE(areaFooters.contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), 180.0 / 50)));
    EXPECT_EQ(areaFooters.filter(QStringLiteral("Total Agrochemical Softness Score")).size(), 3);
    // The pattern picks out footer texts that are a bare number with one decimal. Two of them
    // against three score captions prove that the Office printed no score per area.
    EXPECT_EQ(areaFooters.filter(QRegularExpression(QStringLiteral("^\\d+\\.\\d$"))).size(), 2) << areaFooters.join('|').toStdString();
    // The sum over all three paddocks, 840 + 180 + 40 = 1060.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(QStringLiteral("1060.0")));
    // Farms: North's current paddocks 140; the overheads' none.
    SprayRecordForms::PreviewSustainableChoiceReport(QStringLiteral("9999"), QString(), 1);
    // Top's 90 and Creek's 50 make up the 140.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("QRGroup2")).contains(QStringLiteral("140")));
    // The farm's score is 840 + 180 = 1020, and 1020 / 140 prints as 7.3. The Office's 40 is not
    // part of it.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Footer")).contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), 1020.0 / 140)));
    // Regions: one group without a region name, the area that of the clients at the postcode.
    SprayRecordForms::PreviewSustainableChoiceReport(QStringLiteral("9999"), QString(), 2);
    const QStringList region = pages->BandTexts(QStringLiteral("QRGroup2"));
    EXPECT_EQ(region.filter(QStringLiteral("Unknown Region")).size(), 1) << region.join('|').toStdString();
    // Worked out from the table instead of being written as a number, so the check still holds
    // when the fixture gains or loses paddocks.
    const double current = QueryRows(QStringLiteral("SELECT Sum(AArea) FROM PdkStats WHERE IsCurrent <> 0 AND ClientID = 1"))
                               .value(0)
                               .toDouble();
    EXPECT_TRUE(region.contains(SysUtils::FloatToStr(current))) << region.join('|').toStdString();
    // On the region level the summary is a score per area, while on the paddock level it was the
    // plain total of 1060.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(SysUtils::FormatFloat(QStringLiteral("##########.0"), 1060 / current)));
    // A season is named by the year it ends in, so 2011 becomes [2010/11], just as 2024 gave
    // [2023/24] above.
    EXPECT_EQ(VintageText(QStringLiteral("2011")), QStringLiteral("[2010/11]"));
    // A zero area gives an empty text instead of a division by zero.
    EXPECT_EQ(ScorePerArea(10, 0), QString());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Goes through the selector form itself, from picking a list entry to pressing the button, so that
// the wiring between entry, SQL and preview is covered as well as the parts.
TEST_F(SprayRecordsTest, GenerateRunsEachNewEntryForReal)
{
    Version::SetCompanyFlag("marrick", true);
    // The flag is global. The guard clears it however the test is left, including by an exception,
    // so that later tests do not run with it set.
    const auto marrickOff = qScopeGuard([] { Version::SetCompanyFlag("marrick", false); });
    // ReportIndex chooses the kind of selector the form opens as, Entry the line in its report
    // list. The title tells which report really ran, since the recorder is shared by all five
    // cases.
    const struct {
        bool ByCrops;
        int ReportIndex, Entry;
        const char *Title;
    } cases[] = {
        {false, SprayRecordIndex, 0, "PESTICIDE APPLICATION RECORD"},
        {false, RecordSheetIndex, 0, "Chemical Application Record Report : Grouped by Job Date"},
        {false, 0, eActives, "Active Ingredients Applied : Grouped by Active Ingredients"},
        {true, 0, eActives, "Crop Active Ingredients Applied : Grouped by Active Ingredients"},
        {false, 0, eSoftness, "Sustainable Choice Report"},
    };
    for (const auto &c : cases) {
        auto form = T_ReportSelector::Create<TREP_Chemicals>(c.ByCrops, c.ReportIndex);
        form->cbReportList->setCurrentIndex(c.Entry);
        // QComboBox sends no change signal when the index is already the current one, which can be
        // so for entry 0. Calling the handler directly brings the form up to date in either case.
        form->cbReportListChange();
        // The recorder counts across the whole loop, so the check is on the difference: one press
        // of the button must give exactly one preview.
        const int before = Recorder->Calls;
        form->btDoItClick();
        EXPECT_EQ(Recorder->Calls, before + 1) << c.Title;
        EXPECT_EQ(Recorder->Title, QLatin1String(c.Title));
    }
    // Checked once after the loop, which covers all five entries: none may have ended in a
    // message.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
