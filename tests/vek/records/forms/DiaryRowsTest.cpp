// Diary lines from the record tables: the texts of each kind over the display options, the grid rows with their
// row objects (notes, PABR types, plan numbers), the display table from the diary table's flags of a closed query,
// and the diary grid's layouts, clearing, sorting, job groups and cell styles.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/Initialise.h"

#include <QPainter>

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// Each test runs on freshly built tables and on process-wide state: the units flag, the units
// list, the global area unit object and the farm filter. Whatever SetUp changes there must not
// leak into the next test, so TearDown has to undo it.
class DiaryRows : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // The flag is global and is overwritten on the next line, so its old value has to be saved
        // first for TearDown to put back.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row : {"(2, 'kg', 'Kilograms', 'M', 1000, True)", "(11, 'ha', 'Hectares', 'A', 1, True)",
                                "(31, 'mm', 'Millimetres', 'L', 1, True)", "(40, 'L', 'Litres', 'V', 1, True)",
                                "(41, 'bale', 'Bales', 'O', 1, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        // The list and the area unit object come after the inserts, since both are set up from
        // units that must already be in the table.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        // Unit 40 is the litre row inserted above. It gives the chemical rates their "L", as in
        // "1.5 L/ha".
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 40, PurchUnits = 40 WHERE ConID = %1").arg(CF::ConChem));
        FarmFilter::RefreshFarmFilter();
        ListRefresh::MarkAllListsChanged();
        PABR::ResetPABRContext();
    }
    void TearDown() override
    {
        delete Recs;
        dbRecs::FreeGlobalAreaUnitObject();
        Units::UseMetricUnits = m_metric;
        TVekDataFixture::TearDown();
    }
    // The texts of the first row of a kind's query narrowed to a job.
    TDiaryRecordTexts Texts(const QString &Kind, int Job, int Options)
    {
        // The query object of a kind is shared and stays open after an earlier call, so it is
        // closed before its SQL is replaced. Starting again from DesignSQL keeps the job condition
        // of the last call from piling up.
        TovQuery *q = dbRecs::GetRecs()->Query(Kind);
        dbUtil::SafeCloseDataset(q);
        QString sql = dbRecs::GetRecs()->DesignSQL(Kind);
        // The kind goes to its ID and back to a table name, because the condition must qualify
        // JobNo with the table used in the SQL, which need not be spelled like the kind.
        const QString table = dbRecs::GetTableNameForRecsID(dbRecs::GetRecsIDForTableName(Kind));
        dbUtil::InsertSQLWhere(sql, QStringLiteral("[%1].JobNo = %2").arg(table).arg(Job));
        q->SetSQL(sql);
        q->Open();
        // This check reports an empty result but does not stop the call, so the texts read after
        // it mean nothing once it has failed. The query is left open on its first row for callers
        // that go on reading it.
        EXPECT_FALSE(q->IsEmpty()) << Kind.toStdString();
        return GetDiaryRecordTexts(dbRecs::GetRecsIDForTableName(Kind), q, Options, false);
    }
    bool m_metric = true;
};

TEST_F(DiaryRows, RatesFollowTheDisplayOptionsAndNumberFormats)
{
    // The cases show the two option bits apart: 4 adds the unit, 2 adds the "/ha", 6 adds both and
    // 0 leaves the bare number. Rates round to two decimals and drop trailing zeros, so 2.126
    // gives 2.13, 2 stays "2" and 0.004 becomes "0". 1250 gets no thousands separator.
    const struct {
        double rate;
        int options;
        const char *text;
    } cases[] = {
        {2.5, 6, "2.5 L/ha"},  {2, 6, "2 L/ha"},   {2.126, 6, "2.13 L/ha"},
        {2.5, 4, "2.5 L"},     {2.5, 2, "2.5/ha"}, {2.5, 0, "2.5"},
        {0.004, 6, "0 L/ha"},  {1250, 4, "1250 L"},
    };
    for (const auto &c : cases) {
        Exec(QStringLiteral("UPDATE ChemRecs SET Rate = %1 WHERE JobNo = %2").arg(c.rate).arg(int(CF::JobChemAndMach)));
        EXPECT_EQ(Texts(QStringLiteral("ChemRecs"), CF::JobChemAndMach, c.options).Rate, QLatin1String(c.text))
            << c.rate << " options " << c.options;
    }
}

TEST_F(DiaryRows, KindTextsOfEveryKind)
{
    // Irrigation keeps four decimals where a chemical rate keeps two, so 12.34567 must come out as
    // 12.3457.
    Exec(QStringLiteral("UPDATE IrriRecs SET AppRate = 12.34567"));
    // With no area to divide by, the harvest rate falls back on the total quantity: 90 units,
    // shown as "90 bale" once the crop's harvest unit is set to 41 below.
    Exec(QStringLiteral("UPDATE HarvRecs SET Area = 0, TotUnits = 90"));
    Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 41"));
    Exec(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, 1, 'Bore')"));
    // Where there is an area, the two cost texts agree through it: 10 ha at $12.00 make $120.00,
    // and 60 ha at $0.55 make $33.00. Unlike rates, money is written with a thousands separator.
    const struct {
        const char *kind;
        int job;
        const char *item, *area, *rate, *crop, *perArea, *total;
    } cases[] = {
        {"ChemRecs", CF::JobChemAndMach, "Glyphosate", "10", "1.5 L/ha", "Wheat Mace", "$12.00", "$120.00"},
        {"IrriRecs", CF::JobIrri, "Bore", "10", "12.3457 mm.", "Wheat Mace", "$1.50", "$15.00"},
        {"ManuRecs", CF::JobManual, "", "10", "2 Hrs", "Wheat Mace", "$2.50", "$25.00"},
        {"MachRecs", CF::JobNoCrop, "", "60", "3 Hrs", "(no crop)", "$0.55", "$33.00"},
        // A harvest of area 0 without a package: one blank for the area, two for the cost per area.
        {"HarvRecs", CF::JobHarvest, "", " ", "90 bale", "Wheat", "  ", "$27,000.00"},
        {"HayRecs", CF::JobHay, "", "10", "20 bale", "Wheat (Hay)", "$100.00", "$1,000.00"},
        {"FoddRecs", CF::JobFodder, "", "10", "20 bale", "Wheat (Fodder)", "$100.00", "$1,000.00"},
        {"StrawRecs", CF::JobStraw, "", "10", "20 bale", "Wheat (Straw)", "$100.00", "$1,000.00"},
        {"SundRecs", CF::JobSundries, "Twine", "10", "4", "Wheat Mace", "$1.00", "$10.00"},
        // Pasture has no cost columns: a zero cost per area and no total.
        {"PastureRecs", CF::JobPasture, "Food On Offer", "10", "1800kg/ha PGR:25", "Wheat Mace", "$0.00", ""},
    };
    for (const auto &c : cases) {
        // ddoCosts is not among these options, yet the cost texts are expected: this function
        // fills them regardless of that option.
        const TDiaryRecordTexts t = Texts(QLatin1String(c.kind), c.job, ddoPerArea | ddoUnits);
        const std::string k = c.kind;
        EXPECT_EQ(t.Item, QLatin1String(c.item)) << k;
        EXPECT_EQ(t.Area, QLatin1String(c.area)) << k;
        EXPECT_EQ(t.Rate, QLatin1String(c.rate)) << k;
        EXPECT_EQ(t.Crop, QLatin1String(c.crop)) << k;
        EXPECT_EQ(t.CostPerArea, QLatin1String(c.perArea)) << k;
        EXPECT_EQ(t.TotalCost, QLatin1String(c.total)) << k;
    }
    // Written to a display table, harvest costs stay empty.
    TovQuery *harvest = dbRecs::GetRecs()->Query(QStringLiteral("HarvRecs"));
    // The harvest query is used just as the loop left it, open on a row, so this call depends on
    // the loop having run. The last argument marks the texts as meant for a display table.
    const TDiaryRecordTexts forTable = GetDiaryRecordTexts(7, harvest, ddoUnits, true);
    EXPECT_TRUE(forTable.TotalCost.isEmpty() && forTable.CostPerArea.isEmpty());
    EXPECT_EQ(Texts(QStringLiteral("ChemRecs"), CF::JobChemAndMach, 0).SeasonShare, QStringLiteral("100%"));
}

TEST_F(DiaryRows, HarvestPackagesMixesValvesAndPestStages)
{
    // Half a unit goes into each bag, with unit 2 being the kilogram. The 90 harvested units
    // therefore become 90 / 0.5 = 180 bags, and the bag size is repeated in brackets.
    Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID) VALUES (4, 'Tonne bag', "
                        "'bag', 0.5, 2)"));
    Exec(QStringLiteral("UPDATE HarvRecs SET PackID = 4, Area = 0, TotUnits = 90, Receipt = 'R12'"));
    // The blanks around the name are deliberate test data: the expected "R12 / Silo" holds only if
    // the destination is trimmed before it is joined to the receipt.
    Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 1, ' Silo ')"));
    const TDiaryRecordTexts h = Texts(QStringLiteral("HarvRecs"), CF::JobHarvest, ddoUnits);
    EXPECT_EQ(h.Item, QStringLiteral("R12 / Silo"));
    EXPECT_EQ(h.Rate, QStringLiteral("180 bag (0.5 kg)"));
    EXPECT_EQ(h.CostPerArea, QStringLiteral("$150.00/U")); // 27,000 over 180 bags
    // Without the units option no package text, so the zero area gives blanks.
    EXPECT_EQ(Texts(QStringLiteral("HarvRecs"), CF::JobHarvest, 0).CostPerArea, QStringLiteral("  "));

    // A fertiliser that belongs to a mix shows the mix name in brackets after its own name.
    Exec(QStringLiteral("INSERT INTO FertMixes (ClientID, MixID, MixName) VALUES (1, 3, 'Starter')"));
    Exec(QStringLiteral("UPDATE FertRecs SET MixID = 3 WHERE JobNo = %1").arg(int(CF::JobFert)));
    EXPECT_EQ(Texts(QStringLiteral("FertRecs"), CF::JobFert, 0).Item, QStringLiteral("Urea (Starter)"));

    Exec(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, 1, 'Bore')"));
    // As with the destination, the padded valve name must be trimmed to give "Bore (V6)".
    Exec(QStringLiteral("INSERT INTO Valves (ClientID, ValveID, Valve) VALUES (1, 6, ' V6 ')"));
    Exec(QStringLiteral("UPDATE IrriRecs SET ValveID = 6"));
    EXPECT_EQ(Texts(QStringLiteral("IrriRecs"), CF::JobIrri, 0).Item, QStringLiteral("Bore (V6)"));
}

TEST_F(DiaryRows, GridRowsCarryRowObjectsAndPlanNumbers)
{
    TStringGrid grid;
    // The object name decides which column layout the grid gets, so it must be set before
    // ClearDiaryGrid lays out the columns.
    grid.setObjectName(QStringLiteral("RecList"));
    ClearDiaryGrid(&grid, true, true);
    // The %s takes the place of the table name, so the same condition can serve the chemical and
    // the machinery call.
    const QString where = QStringLiteral("%s.TheDate = ") + dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, 6));
    AddDiaryRowsFromRecordTable(QStringLiteral("ChemRecs"), where, {}, true, true,
                                PABR::koActuals | PABR::koPlans, ddoPerArea | ddoUnits | ddoCosts | ddoPlanNumbers,
                                nullptr, &grid);
    // The second call appends to the rows of the first instead of replacing them. Only
    // ClearDiaryGrid empties the grid.
    AddDiaryRowsFromRecordTable(QStringLiteral("MachRecs"), where, {}, true, true, PABR::koActuals, ddoCosts, nullptr,
                                &grid);
    // The first row is reused; the plan, the actual chemical job and the machinery row of the same job.
    ASSERT_EQ(grid.RowCount(), 4);
    // Rows are listed in grid order. Notes belong to the job, so the chemical and the machinery
    // row of one job both have them, while the plan has none. The image follows the kind of
    // record: 1 for both chemical rows, 12 for machinery. Only the plan has a plan number, with a
    // blank on each side.
    const struct {
        int job, pabrType, image;
        bool notes;
        const char *item, *plan;
    } rows[] = {{CF::JobChemAndMach, 0, 1, true, "Glyphosate", ""},
                {CF::JobPlan, 2, 1, false, "Glyphosate", " 1 "},
                {CF::JobChemAndMach, 0, 12, true, "", ""}};
    for (int r = 1; r <= 3; ++r) {
        const TDiaryGridRowInfo *info = DiaryRowInfo(&grid, r);
        // This has to be an ASSERT, because the lines below dereference the pointer.
        ASSERT_NE(info, nullptr);
        const auto &e = rows[r - 1];
        EXPECT_EQ(info->JobNo, e.job) << r;
        EXPECT_EQ(info->PabrType, e.pabrType) << r;
        EXPECT_EQ(info->ImageNo, e.image) << r;
        EXPECT_EQ(info->HasNotes, e.notes) << r;
        EXPECT_EQ(grid.Cells(3, r), QLatin1String(e.item)) << r;
        EXPECT_EQ(grid.Cells(8, r), QLatin1String(e.plan)) << r;
        EXPECT_EQ(grid.Cells(1, r), QStringLiteral("Top : North")) << r;
        EXPECT_EQ(info->PeriodNo, 5);
        // The row object points at the shared query of its kind and not at one of its own, so
        // closing or reopening that query affects every row made from it.
        EXPECT_EQ(info->DataSet, dbRecs::GetRecs()->Query(info->QueryName));
        EXPECT_TRUE(info->DataSet->Active()); // left open for the row objects
    }
    EXPECT_EQ(grid.Cells(6, 1), QStringLiteral("$12.00"));
    EXPECT_EQ(grid.Cells(7, 1), QStringLiteral("$120.00"));

    // A farm the filter leaves out gives no rows; an excluded kind is skipped.
    Exec(QStringLiteral("INSERT INTO FarmFilter (ExcludedFarmID) VALUES (1)"));
    // The filter has to be refreshed after the insert for the exclusion to take effect. The
    // assertion below confirms this, so that an empty grid can be put down to the filter.
    FarmFilter::RefreshFarmFilter();
    ClearDiaryGrid(&grid, false, false);
    ASSERT_FALSE(FarmFilter::IsFarmIncluded(QStringLiteral("North")));
    AddDiaryRowsFromRecordTable(QStringLiteral("ChemRecs"), where, {}, true, true, PABR::koActuals, 0, nullptr, &grid);
    // A cleared grid keeps one blank row, so "no rows added" shows as row 1 having no row object
    // and not as a smaller row count.
    EXPECT_EQ(DiaryRowInfo(&grid, 1), nullptr);
    dbRecs::TRecsIDSet excluded;
    // Bit 3 stands for the chemical records, the kind asked for in the calls below.
    excluded.set(3);
    AddDiaryRowsFromRecordTable(QStringLiteral("ChemRecs"), where, excluded, true, false, PABR::koActuals, 0, nullptr,
                                &grid);
    EXPECT_EQ(DiaryRowInfo(&grid, 1), nullptr);
    // With both flags off the record comes back, although its farm is still filtered out and its
    // kind is still in the excluded set.
    AddDiaryRowsFromRecordTable(QStringLiteral("ChemRecs"), where, excluded, false, false, PABR::koActuals, 0, nullptr,
                                &grid);
    EXPECT_NE(DiaryRowInfo(&grid, 1), nullptr);
    // Clearing frees the row objects, so it is done before the grid goes out of scope.
    ClearDiaryGrid(&grid, false, false);
}

TEST_F(DiaryRows, RecommendationGridTakesDatesAndHeaderType)
{
    TStringGrid grid;
    // The name is in lower case on purpose, as the layout must be found whatever the case. It
    // yields ten columns even though both layout flags are false.
    grid.setObjectName(QStringLiteral("recommendationsgrid"));
    ClearDiaryGrid(&grid, false, false);
    EXPECT_EQ(grid.ColCount(), 10);
    // The empty condition sets no date limit, so the recommendation is found by its type alone.
    AddDiaryRowsFromRecordTable(QStringLiteral("FertRecs"), QString(), {}, false, false, PABR::koRecommendations, 0,
                                nullptr, &grid);
    const TDiaryGridRowInfo *info = DiaryRowInfo(&grid, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->JobNo, CF::JobRecommendation);
    EXPECT_EQ(info->PabrType, PABR::ptRecommendation);
    EXPECT_EQ(info->PABRName, QStringLiteral("00001 - 00001"));
    EXPECT_TRUE(info->HasRecheckDate);
    EXPECT_EQ(grid.Cells(2, 1), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(grid.Cells(3, 1), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 6, 30)));
    EXPECT_EQ(grid.Cells(4, 1), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 6, 1)));
    // The item sits in column 7 here, against column 3 in the ordinary list, because this layout
    // puts more columns in front of it.
    EXPECT_EQ(grid.Cells(7, 1), QStringLiteral("Urea"));
    ClearDiaryGrid(&grid, false, false);
}

TEST_F(DiaryRows, DisplayTableFromTheFlagsOfAClosedQuery)
{
    ValidatePAD(CF::ClientID, 0, 0);
    // One job's notes, one row per record the flags name; budgets have none.
    BuildPADiaryReportTable(QString(), {}, false, true, PABR::koActuals | PABR::koPlans, false);
    // Errors trapped during the build end up as texts and would not stop the test, so they are
    // checked first and printed if there are any.
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    const QString report = QStringLiteral("VekWorkLocal");
    const int actualsAndPlans = Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport"), report).toInt();
    EXPECT_GE(actualsAndPlans, 18);
    // A budget is neither an actual nor a plan, and those are the only two types asked for.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport WHERE JobNo = %1").arg(int(CF::JobBudget)), report),
              QStringLiteral("0"));
    // The job has a chemical and a machinery record, and each of the two rows repeats the job's
    // notes.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport WHERE JobNo = %1 AND Notes = 'Sprayed before rain'")
                         .arg(int(CF::JobChemAndMach)),
                     report),
              QStringLiteral("2"));
    // The * is the wildcard of this SQL. The pattern singles out the chemical row of the job's
    // two, so the query has one definite answer.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Rate FROM PaDiaryReport WHERE JobNo = %1 AND Activity LIKE 'Chem*'")
                         .arg(int(CF::JobChemAndMach)),
                     report),
              QStringLiteral("1.5 L/ha"));
    // The table stores the cost as a plain number with four decimals, where the grid shows the
    // same value as "$12.00".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CostHa FROM PaDiaryReport WHERE JobNo = %1 AND Activity LIKE 'Chem*'")
                         .arg(int(CF::JobChemAndMach)),
                     report),
              QStringLiteral("12.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PaDiaryReport WHERE JobNo = %1").arg(int(CF::JobPlan)), report),
              QStringLiteral("REDG - 00001"));
    // Rebuilt, not added to; recommendations only are the one fertiliser row.
    BuildPADiaryReportTable(QString(), {}, false, false, PABR::koRecommendations, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PaDiaryReport"), report), QStringLiteral("1"));
    // The build works on the shared diary query and must leave it closed again.
    EXPECT_FALSE(dbRecs::GetRecs()->Query(QStringLiteral("PADiary"))->Active());
}

TEST_F(DiaryRows, OpenDiaryRowOnlyReadsTheDaysKindsThatAreFlagged)
{
    ValidatePAD(CF::ClientID, 0, 0);
    TovQuery *diary = dbRecs::GetRecs()->Query(QStringLiteral("PADiary"));
    // The parameter must be set before the query is opened. It has to name the same day as the
    // condition further down, since the diary row says which kinds to read and the condition says
    // which of their records.
    diary->ParamByName(QStringLiteral("DiaryDate")).SetAsDateTime(SysUtils::EncodeDate(2024, 5, 6));
    diary->Open();
    ASSERT_FALSE(diary->IsEmpty());
    TStringGrid grid;
    grid.setObjectName(QStringLiteral("RecList"));
    ClearDiaryGrid(&grid, false, false);
    const QString where = QStringLiteral("%s.TheDate = ") + dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, 6));
    GeneratePADiaryDisplayTable(diary, where, {}, nullptr, &grid, PABR::koActuals, false, false, ddoUnits);
    // A set, because a day can hold several records of one kind and only the presence of a kind
    // matters.
    QSet<int> kinds;
    // Row 0 holds the headings, and a row without an object is passed over.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = DiaryRowInfo(&grid, r)) {
            kinds.insert(info->RecsID);
            EXPECT_EQ(info->PabrType, PABR::ptActual);
        }
    // Every actual kind of the day but disease assessments, which the rebuild does not flag.
    EXPECT_TRUE(kinds.contains(3) && kinds.contains(10) && kinds.contains(14) && kinds.contains(20));
    EXPECT_FALSE(kinds.contains(21));
    diary->Close();
    ClearDiaryGrid(&grid, false, false);
}

TEST(DiaryGridLayout, HeadingsAndWidthsPerKind)
{
    TStringGrid grid;
    // The widths are shares of the grid width less 2 pixels. 1002 leaves a round 1000, so a share
    // of .21 must give 210.
    grid.resize(1002, 200);
    // The plain list has 6 columns. Costs add 2 and plan numbers add 1, so both together make 9.
    // The first wide column shrinks as columns are added, from .27 down to .21.
    const struct {
        const char *name;
        bool costs, plans;
        int cols;
        const char *last;
        double firstWide;
    } cases[] = {
        {"RecList", true, true, 9, "Plan #", .21},      {"RecList", true, false, 8, "Total ", .22},
        {"RecList", false, true, 7, "Plan #", .25},     {"RecList", false, false, 6, "Rate or Quantity", .27},
        {"RecommendationsGrid", false, false, 10, "Rate or Quantity", .05},
    };
    // One grid serves all the cases, so each pass must also remove columns that the previous
    // layout had and this one lacks.
    for (const auto &c : cases) {
        grid.setObjectName(QLatin1String(c.name));
        SetDiaryGridHeadings(&grid, c.costs, c.plans);
        SetDiaryGridColumnWidths(&grid, c.costs, c.plans);
        EXPECT_EQ(grid.ColCount(), c.cols) << c.name;
        EXPECT_TRUE(grid.Cells(c.cols - 1, 0).startsWith(QLatin1String(c.last))) << grid.Cells(c.cols - 1, 0).toStdString();
        EXPECT_EQ(grid.ColWidths(1), qRound(1000 * c.firstWide)) << c.name;
        EXPECT_EQ(grid.ColWidths(0), 20) << c.name;
    }
    EXPECT_TRUE(IsRecommendationsGrid(&grid));
    grid.setObjectName(QStringLiteral("RECOMMENDATIONSGRID"));
    EXPECT_TRUE(IsRecommendationsGrid(&grid));
    EXPECT_EQ(DiaryGridKind(&grid), dgkRecommendations); // no season view is docked
}

// PABRID also selects the type: -1 makes a plan (2), a positive number a recommendation (1) and 0
// an actual (0). The object is allocated here and handed to a grid, and ClearDiaryGrid frees it
// later.
TDiaryGridRowInfo *Row(int Day, int Job, int Rec, int PABRID = 0, bool Notes = false)
{
    auto *info = new TDiaryGridRowInfo;
    info->TheDate = 45000 + Day;
    info->JobNo = Job;
    info->AutoRecID = Rec;
    info->PABRID = Job == 0 ? 0 : PABRID;
    info->PabrType = PABRID == -1 ? 2 : PABRID > 0 ? 1 : 0;
    info->HasNotes = Notes;
    info->ImageNo = 5;
    return info;
}

TEST(DiaryGridRows, ClearSortBothWaysAndJobGroups)
{
    TStringGrid grid;
    grid.setObjectName(QStringLiteral("RecList"));
    ClearDiaryGrid(&grid, false, false);
    // Counted before any row object exists, so that the two checks below can show that sorting
    // keeps all five and clearing frees all five.
    const int before = TListObject::LiveCount();
    const std::tuple<int, int, int> keys[] = {{2, 10, 7}, {1, 9, 1}, {2, 10, 3}, {2, 8, 5}, {1, 9, 2}};
    for (const auto &[day, job, rec] : keys) {
        // The blank row left by clearing is filled first. A new row is added only once the last
        // one has an object, otherwise an empty row would stay at the top.
        const int r = Global::GridObject(&grid, DiaryRowObjectCol, grid.RowCount() - 1) ? Global::AddStringGridRow(&grid)
                                                                                       : grid.RowCount() - 1;
        Global::SetGridObject(&grid, DiaryRowObjectCol, r, Row(day, job, rec));
        grid.SetCells(1, r, QStringLiteral("%1/%2").arg(job).arg(rec));
    }
    // The order is read from the cell texts, so it also shows that the cells move together with
    // their row objects.
    auto order = [&grid] {
        QStringList s;
        for (int r = 1; r < grid.RowCount(); ++r)
            s << grid.Cells(1, r);
        return s.join(QLatin1Char(' '));
    };
    // The date counts first, then the job, then the record: job 9 of day 1 comes before job 8 of
    // day 2, and 10/3 before 10/7. The descending sort is the exact reverse.
    SortDiaryGridRows(&grid, true);
    EXPECT_EQ(order(), QStringLiteral("9/1 9/2 8/5 10/3 10/7"));
    // Groups are numbered from the current row order, so this must follow the sort. Rows 1 and 2
    // (job 9) are group 0, row 3 (job 8) is group 1, and rows 4 and 5 (job 10) are group 2.
    NumberDiaryJobGroups(&grid);
    EXPECT_EQ(DiaryJobGroup(&grid, 1), 0);
    EXPECT_EQ(DiaryJobGroup(&grid, 2), 0);
    EXPECT_EQ(DiaryJobGroup(&grid, 3), 1);
    EXPECT_EQ(DiaryJobGroup(&grid, 5), 2);
    SortDiaryGridRows(&grid, false);
    EXPECT_EQ(order(), QStringLiteral("10/7 10/3 8/5 9/2 9/1"));
    EXPECT_EQ(TListObject::LiveCount(), before + 5);
    ClearDiaryGrid(&grid, false, false);
    EXPECT_EQ(TListObject::LiveCount(), before);
    // What remains is the heading row and one blank row.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(DiaryRowInfo(&grid, 1), nullptr);
    EXPECT_TRUE(grid.Cells(1, 1).isEmpty());
    // Sorting a grid without row objects leaves it alone.
    SortDiaryGridRows(&grid, true);
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST(DiaryGridRows, CellStylesAndDelegateRender)
{
    const bool high = Initialise::HighColourDisplay;
    Initialise::HighColourDisplay = true;
    TStringGrid grid;
    grid.setObjectName(QStringLiteral("RecList"));
    grid.resize(600, 120);
    ClearDiaryGrid(&grid, false, false);
    // The three rows are an actual with notes, a plan and a recommendation. Each has its own job,
    // so they fall into groups 0, 1 and 2.
    Global::SetGridObject(&grid, DiaryRowObjectCol, 1, Row(1, 4, 1, 0, true));
    Global::AddStringGridRow(&grid);
    Global::SetGridObject(&grid, DiaryRowObjectCol, 2, Row(1, 5, 2, -1));
    Global::AddStringGridRow(&grid);
    Global::SetGridObject(&grid, DiaryRowObjectCol, 3, Row(1, 6, 3, 500));
    grid.SetCells(3, 3, QStringLiteral("Urea"));
    // The backgrounds depend on these group numbers: even groups are white and odd ones pale blue,
    // so row 3 in group 2 is white again.
    NumberDiaryJobGroups(&grid);
    // Row 3 becomes the current row. It takes the highlight colour only while the grid has the
    // focus, which the last two cases compare, and its blue text stays in both.
    grid.SetRow(3);
    const QColor paleBlue(0xE6, 0xE6, 0xFF);
    const struct {
        int col, row;
        bool focused;
        QColor background, text;
        int alignment;
    } cases[] = {
        {1, 1, true, Qt::white, grid.palette().color(QPalette::Text), daLeft}, // actual, band 0
        {4, 2, true, paleBlue, Qt::red, daRight},                              // plan, band 1, right-aligned column
        {3, 3, false, Qt::white, Qt::blue, daLeft},                            // recommendation, not focused
        {3, 3, true, grid.palette().color(QPalette::Highlight), Qt::blue, daLeft},
    };
    for (const auto &c : cases) {
        const TDiaryCellStyle s = DiaryCellStyle(&grid, c.col, c.row, 0, c.focused);
        EXPECT_TRUE(s.Draw);
        EXPECT_EQ(s.Background, c.background) << c.col << "," << c.row;
        EXPECT_EQ(s.Text, c.text) << c.col << "," << c.row;
        EXPECT_EQ(s.Alignment, c.alignment);
    }
    const TDiaryCellStyle icon = DiaryCellStyle(&grid, 0, 1, 0, true);
    EXPECT_TRUE(icon.NotesFill);
    // Row() sets ImageNo to 5, and the image list index is one less.
    EXPECT_EQ(icon.ActivityImage, 4);

    // The delegate paints the notes colour and the icon into column 0, the band into the other cells.
    TDiaryGridDelegate delegate(DiaryImageList(QStringLiteral("ImageList_CroppingActivities")),
                                DiaryImageList(QStringLiteral("ImageList_PABR")));
    QImage image(40, 20, QImage::Format_ARGB32);
    // Black is none of the expected colours, so a pixel that was never painted cannot pass the
    // first and last pixel checks.
    image.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&image);
        delegate.Paint(&grid, p, 0, 1, QRect(0, 0, 20, 20), 0, true);
        delegate.Paint(&grid, p, 4, 2, QRect(20, 0, 20, 20), 0, true);
    }
    EXPECT_EQ(QColor(image.pixel(19, 19)), QColor(0xFF, 0xE1, 0x88)); // notes fill below the 16-pixel icon
    EXPECT_NE(QColor(image.pixel(8, 8)), QColor(0xFF, 0xE1, 0x88));   // the icon drawn over it
    // This is the corner of the second cell. Row 2 is not the current row, so it shows its band
    // colour although the grid is painted as focused.
    EXPECT_EQ(QColor(image.pixel(39, 19)), paleBlue);
    ClearDiaryGrid(&grid, false, false);
    Initialise::HighColourDisplay = high;
}

TEST(DiaryGridRows, CopyGridBandsAlternatePerJob)
{
    // The list carries the state from one call to the next, so one list must be used for the whole
    // run of rows. Job 5 takes band 0 twice, 8 takes 1, 9 takes 0 and 8 takes 1.
    TJobBandList bands;
    QList<int> seen;
    for (int job : {5, 5, 8, 9, 8})
        seen << JobBand(job, bands);
    EXPECT_EQ(seen, (QList<int>{0, 0, 1, 0, 1}));
}

TEST(DiaryRowsHelpers, HarvestTypesAndClone)
{
    QString t;
    // The string is reused over the loop, so the last case also shows that an ID without a harvest
    // type clears the "S" left by the one before.
    const std::pair<int, const char *> types[] = {{11, "F"}, {12, "H"}, {13, "S"}, {7, ""}};
    for (const auto &[id, text] : types) {
        GetHarvTypeForRecsID(id, t);
        EXPECT_EQ(t, QLatin1String(text));
    }
    TDiaryGridRowInfo info;
    info.JobNo = 7;
    info.PlanNo = QStringLiteral("12");
    info.SeedDressingsKey = 3;
    // The clone is a new object that belongs to the caller, hence the unique_ptr. Cloning null
    // gives null.
    std::unique_ptr<TDiaryGridRowInfo> copy(CloneDiaryGridRowInfo(&info));
    EXPECT_EQ(copy->JobNo, 7);
    EXPECT_EQ(copy->PlanNo, QStringLiteral("12"));
    EXPECT_EQ(copy->SeedDressingsKey, 3);
    EXPECT_EQ(CloneDiaryGridRowInfo(nullptr), nullptr);
}

} // namespace
