// The report framework on the scaled cropping client of 20,000 jobs (100 paddocks over four seasons):
// - a standard report from a StandardReports row listing the client's consumables records (the consumables total)
//   with two group levels (farm, paddock) and three totals (paddock, farm, report), prepared as the preview would
//   prepare it, against its bare query (the same SQL opened and stepped through with TovQuery); the same at a
//   tenth of the paddocks (2,000 jobs). Goal: the ratio at 20,000 at most 1.2 times the ratio at 2,000 (nothing per
//   row that grows with the client).
// - every recommendation between two dates (the actual chemical, fertiliser, sowing, sundry, machinery and manual
//   jobs of the scaled client made recommendations: about 10,000 jobs over the four seasons), prepared as the
//   preview would, against its bare query; the same over a tenth of the span. Goal: the ratio at the whole span at
//   most 1.2 times the ratio at the tenth.
// - the paddock gross margins ranked by net per area with the general overheads spread over the paddocks (every
//   paddock-season of the four seasons, the overhead item carrying a total in each), prepared as the preview
//   would, against its bare query; the same over a tenth of the paddocks. Goal: the ratio at the whole client at
//   most 1.2 times the ratio at the tenth (the client's area and each season's overheads are read once a report).
// - the monthly income and expenses spreadsheet of the client's budget against its actual records (the budget's
//   window a calendar year of the scaled seasons), prepared as the preview would, against its bare work: the
//   eleven sources' inserts of both passes across the attached client file into the emptied work table, then the
//   crosstab opened and stepped through. Goal: at most 1.5 (the report adds a few headings, the placeholders and
//   the balance sums per month), and the ratio at 20,000 jobs at most 1.2 times the ratio on a client of 2,000 jobs
//   (REPORTS_BENCH_PADDOCKS=5: five paddocks beyond the base five instead of 97).
// - a chart of ten line series of 1,000 points rendered into an image through the chart layer, against a bare
//   QPainter drawing the same polylines into the same image. Goal: at most 1.5.
// - the favourite reports window over 1,000 favourites of two users (500 each, users sharing client datasets) made
//   and filled, against reading the favourites of the client register bare. Goal: at most 3 (the window builds a
//   tree node per favourite of the user).
//
// - the job details sheet of one job holding records of every kind (the base jobs of the scaled client gathered
//   into one), built and prepared as the preview would, against the bare UNION ALL over the record tables that
//   finds the job's kinds. Goal: at most 40 (a query per section, about a dozen sections, each prepared).
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target reports_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/reports/reports_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "platform/charts/Chart.h"
#include "platform/db/DB.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/reports/PaddockGrossMargins.h"
#include "vek/reports/Recommendations.h"
#include "vek/reports/MonthlySpreadsheets.h"
#include "vek/reports/forms/BudgetedMonthly.h"
#include "vek/reports/forms/FavoriteReps.h"
#include "vek/reports/forms/JobDetails.h"
#include "vek/reports/forms/PdkGrossMargin.h"
#include "vek/reports/forms/RecommendationReport.h"
#include "vek/reports/forms/StdReport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {

// Prepares each report as the preview does, without a window; counts the pages.
class TPreparingPreview : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare({});
        Pages = int(Report.PreparedPages().Pages.size());
    }
    int Pages = 0;
};

const char *const kDefinition =
    "INSERT INTO StandardReports (Report, Caption, Orientation, ColHead, QRGroup2, PdkGroup, Details, PdkFooter, "
    "Footer, Summary) VALUES ('qrep_BenchConsumables', '\"Consumables Used\"', 0, "
    "'B,,,,,,0,20\nL,Product,10,150\nL,Season,170,60\nL,Quantity,240,80,,1\nL,Cost,330,80,,1', "
    "'G,Farm\nD,Farm,10,300,,,94', 'G,Pdk\nD,Pdk,30,300', "
    "'B,,,,,,0,18\nD,Consumable,10,150\nD,Year,170,60\nD,Qty,240,80,\"#,##0.00\",1\nD,TotCst,330,80,\"#,##0.00\",1', "
    "'B\nL,,,,,,,,true,QRLabel21\nE,SUM(TotCst),330,80,\"#,##0.00\",1', "
    "'B\nL,,,,,,,,true,QRLabel23\nL,,70,300,,,94\nE,SUM(TotCst),330,80,\"#,##0.00\",1', "
    "'B\nL,,,,,,,,true,Total\nE,SUM(TotCst),330,80,\"#,##0.00\",1')";

std::shared_ptr<TPreparingPreview> &Preview()
{
    static std::shared_ptr<TPreparingPreview> preview = [] {
        const int paddocks = qEnvironmentVariableIsSet("REPORTS_BENCH_PADDOCKS")
                                 ? qEnvironmentVariableIntValue("REPORTS_BENCH_PADDOCKS")
                                 : 97;
        MakeBenchProgram({paddocks, 2, 50});
        MultiClient::RegisterContext();
        ReportSelections::ResetSelections();
        dbUtil::ExecQueriesSQL(QString::fromUtf8(kDefinition));
        auto made = std::make_shared<TPreparingPreview>();
        QRPreview::RegisterPreviewHandler(made);
        return made;
    }();
    return preview;
}

// The records of every paddock, or of a tenth of them.
QString ListingSQL(bool Tenth)
{
    return QStringLiteral("SELECT ConsumablesTotal.* FROM ConsumablesTotal WHERE (ConsumablesTotal.ClientID = 1)%1 "
                          "ORDER BY ConsumablesTotal.Farm, ConsumablesTotal.Pdk, ConsumablesTotal.TheDate")
        .arg(Tenth ? QStringLiteral(" AND ((ConsumablesTotal.PdkID Mod 10) = 0)")
                   : QString());
}

void BM_StandardReport(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *Preview();
    const QString sql = ListingSQL(Tenth);
    for (auto _ : state)
        StdReport::ShowStandardReport(QStringLiteral("qrep_BenchConsumables"), QString(), sql, QString(), true,
                                      StandardReports::sroNone);
    state.counters["pages"] = preview.Pages;
}

void BM_BareQuery(benchmark::State &state, bool Tenth)
{
    Preview();
    const QString sql = ListingSQL(Tenth);
    int rows = 0;
    for (auto _ : state) {
        auto query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_StandardReport20000(benchmark::State &state) { BM_StandardReport(state, false); }
void BM_BareQuery20000(benchmark::State &state) { BM_BareQuery(state, false); }
void BM_StandardReport2000(benchmark::State &state) { BM_StandardReport(state, true); }
void BM_BareQuery2000(benchmark::State &state) { BM_BareQuery(state, true); }
BENCHMARK(BM_StandardReport20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuery20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardReport2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuery2000)->Unit(benchmark::kMillisecond);

// The scaled client's actual jobs of the recommendation views' tables made recommendations, once; the span of all
// their dates, or its first tenth.
std::pair<TDateTime, TDateTime> RecommendationSpan(bool Tenth)
{
    static const std::pair<TDateTime, TDateTime> whole = [] {
        Preview();
        for (const char *table : {"ChemRecs", "FertRecs", "CropRecs", "SundRecs", "MachRecs", "ManuRecs"})
            dbUtil::RunSQL(QStringLiteral("UPDATE %1 SET PABRID = %2 WHERE PABRID = 0")
                               .arg(QLatin1String(table))
                               .arg(CroppingFixture::RecommendationID));
        auto q = dbUtil::OpenQuery(QStringLiteral("SELECT Min(TheDate), Max(TheDate) FROM AllRecommendationsWithCrops2"),
                                   dbUtil::ooReRaise);
        return std::pair<TDateTime, TDateTime>(q->Fields()[0]->AsDateTime(), q->Fields()[1]->AsDateTime());
    }();
    return Tenth ? std::pair(whole.first, whole.first + (whole.second - whole.first) / 10) : whole;
}

void BM_Recommendations(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *Preview();
    const auto [from, to] = RecommendationSpan(Tenth);
    for (auto _ : state)
        RecommendationReport::PreviewRecommendationsBetweenDates(false, true, true, from, to, false, true, true, true);
    state.counters["pages"] = preview.Pages;
}

void BM_BareRecommendations(benchmark::State &state, bool Tenth)
{
    const auto [from, to] = RecommendationSpan(Tenth);
    const QString sql = Recommendations::BetweenDatesSQL(from, to);
    int rows = 0;
    for (auto _ : state) {
        auto query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_RecommendationsAll(benchmark::State &state) { BM_Recommendations(state, false); }
void BM_BareRecommendationsAll(benchmark::State &state) { BM_BareRecommendations(state, false); }
void BM_RecommendationsTenth(benchmark::State &state) { BM_Recommendations(state, true); }
void BM_BareRecommendationsTenth(benchmark::State &state) { BM_BareRecommendations(state, true); }
BENCHMARK(BM_RecommendationsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRecommendationsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecommendationsTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRecommendationsTenth)->Unit(benchmark::kMillisecond);

// The ranked listing's statement, of every paddock or of a tenth of them; the overheads option on and the
// overhead item's totals set, once.
QString GrossMarginSQL(bool Tenth)
{
    static const bool ready = [] {
        Preview();
        ConfigFiler::SetConfigUserName(QStringLiteral("Admin"), true);
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("GeneralOverheads"), true);
        dbUtil::RunSQL(QStringLiteral("UPDATE fpystats SET Total = 1000 WHERE PdkID = %1").arg(CroppingFixture::PdkOffice));
        return true;
    }();
    Q_UNUSED(ready)
    QString sql = PaddockGrossMargins::SourceSQL(PaddockGrossMargins::glRanked, 0);
    if (Tenth)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(FPYStatsBrowse.PdkID Mod 10) = 0"));
    return sql;
}

void BM_GrossMargins(benchmark::State &state, bool Tenth)
{
    TPreparingPreview &preview = *Preview();
    const QString sql = GrossMarginSQL(Tenth);
    for (auto _ : state)
        PdkGrossMargin::PreviewPaddockIncomeRanked(QStringLiteral("9999"), sql, true);
    state.counters["pages"] = preview.Pages;
}

void BM_BareGrossMargins(benchmark::State &state, bool Tenth)
{
    const QString sql = GrossMarginSQL(Tenth);
    int rows = 0;
    for (auto _ : state) {
        auto query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_GrossMarginsAll(benchmark::State &state) { BM_GrossMargins(state, false); }
void BM_BareGrossMarginsAll(benchmark::State &state) { BM_BareGrossMargins(state, false); }
void BM_GrossMarginsTenth(benchmark::State &state) { BM_GrossMargins(state, true); }
void BM_BareGrossMarginsTenth(benchmark::State &state) { BM_BareGrossMargins(state, true); }
BENCHMARK(BM_GrossMarginsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGrossMarginsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrossMarginsTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGrossMarginsTenth)->Unit(benchmark::kMillisecond);

// The budget's monthly spreadsheet against the actual records, and its bare work.
void BM_MonthlySpreadsheet(benchmark::State &state)
{
    Preview();
    for (auto _ : state)
        BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(CroppingFixture::BudgetID, true);
}

void BM_BareMonthlySpreadsheet(benchmark::State &state)
{
    Preview();
    using namespace MonthlySpreadsheets;
    const TBudget budget = ReadBudget(CroppingFixture::BudgetID);
    const QList<TInsert> inserts =
        IncomeAndExpenseInserts(CroppingFixture::BudgetID, true, budget.Start, budget.End, ClientDataFile(), false);
    int rows = 0;
    for (auto _ : state) {
        ClearIncomeAndExpenses();
        for (const TInsert &insert : inserts)
            dbUtil::RunWorkSQL(insert.SQL);
        auto query = dbUtil::OpenBoundQuery(IncomeAndExpensesSQL(), {}, dbUtil::CurrentWorkAlias);
        rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
    }
    ClearIncomeAndExpenses();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MonthlySpreadsheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMonthlySpreadsheet)->Unit(benchmark::kMillisecond);

// 1,000 favourites of two users in ten groups, made once; the window is the first user's.
void MakeFavourites()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    Preview();
    Global::SharedData = true;
    Global::SetWindowsUserNameOverride(QStringLiteral("alice"));
    for (int i = 0; i < 1000; ++i)
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Config ([Domain], UserName, Value1, Value2, Value3, Value4, "
                                            "Value5) VALUES (:D, :U, :G, :I, :N, :C, '0')"),
                             {{QStringLiteral("D"), QStringLiteral("RepFav%1").arg(i % 50)},
                              {QStringLiteral("U"), i % 2 ? QStringLiteral("bob") : QStringLiteral("alice")},
                              {QStringLiteral("G"), QStringLiteral("Group %1").arg(i % 10)},
                              {QStringLiteral("I"), QStringLiteral("Item %1").arg(i % 50)},
                              {QStringLiteral("N"), QStringLiteral("Favourite %1").arg(i)},
                              {QStringLiteral("C"), QString::number(i % 50)}},
                             QStringLiteral("VEKCBLocal"));
}

void BM_FavouritesWindow(benchmark::State &state)
{
    MakeFavourites();
    int nodes = 0;
    for (auto _ : state) {
        TFavoriteReps form(1, 0, QString());
        nodes = form.tvFavourites->topLevelItemCount();
    }
    state.counters["groups"] = nodes;
}

void BM_BareFavourites(benchmark::State &state)
{
    MakeFavourites();
    int rows = 0;
    for (auto _ : state) {
        auto query = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM Config WHERE [Domain] LIKE 'RepFav%'"), {},
                                            QStringLiteral("VEKCBLocal"));
        rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FavouritesWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFavourites)->Unit(benchmark::kMillisecond);

// Ten series of 1,000 points each: smooth curves, apart.
constexpr int kSeries = 10, kPoints = 1000;
double Value(int Series, int Point)
{
    return 50 + Series * 10 + 8 * std::sin(Point / 40.0 + Series);
}

const QSize kImage(1600, 1000);

void BM_ChartLayerLines(benchmark::State &state)
{
    TChart chart;
    for (int s = 0; s < kSeries; ++s) {
        auto *series = chart.Add<TLineSeries>(QStringLiteral("Series%1").arg(s));
        series->Title = QStringLiteral("Series %1").arg(s + 1);
        for (int p = 0; p < kPoints; ++p)
            series->AddXY(p, Value(s, p));
    }
    QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.Draw(painter, QRectF(QPointF(0, 0), kImage));
    }
}

void BM_BarePolylines(benchmark::State &state)
{
    std::vector<QPolygonF> lines(kSeries);
    QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The points scaled into the image each time, as a chart must.
        for (int s = 0; s < kSeries; ++s) {
            QPolygonF &line = lines[s];
            line.resize(kPoints);
            for (int p = 0; p < kPoints; ++p)
                line[p] = QPointF(p * kImage.width() / double(kPoints),
                                  kImage.height() - Value(s, p) * kImage.height() / 160.0);
            painter.setPen(QPen(QColor::fromHsv(s * 36, 200, 200), 2));
            painter.drawPolyline(line);
        }
    }
}
BENCHMARK(BM_ChartLayerLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePolylines)->Unit(benchmark::kMillisecond);

// The base jobs of every kind gathered into one job.
constexpr int kSheetJob = 900001;

void MakeSheetJob()
{
    static const bool made = [] {
        Preview();
        for (const char *table : {"ChemRecs", "IrriRecs", "FertRecs", "ManuRecs", "HarvRecs", "HarvRecsOther", "CropRecs",
                                  "MachRecs", "SundRecs", "CMonRecs", "PastureRecs", "DiseaseAssessmentRecs", "JobNotes"})
            dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET JobNo = %2 WHERE JobNo BETWEEN 1 AND 17")
                                .arg(QLatin1String(table))
                                .arg(kSheetJob));
        return true;
    }();
    static_cast<void>(made);
}

void BM_JobDetailsSheet(benchmark::State &state)
{
    MakeSheetJob();
    TPreparingPreview &preview = *Preview();
    for (auto _ : state)
        JobDetails::ShowDiaryJobDetails(kSheetJob);
    state.counters["pages"] = preview.Pages;
}

void BM_BareJobUnion(benchmark::State &state)
{
    MakeSheetJob();
    int rows = 0;
    for (auto _ : state)
        rows = int(TfmViewActivitiesDiaryJob::JobRecordTables(kSheetJob).size());
    state.counters["tables"] = rows;
}

BENCHMARK(BM_JobDetailsSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJobUnion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("standard report / bare query at 20,000 jobs", "BM_StandardReport20000", "BM_BareQuery20000",
                   "1.2 x the ratio at 2,000");
    reporter.Print("standard report / bare query at 2,000 jobs", "BM_StandardReport2000", "BM_BareQuery2000", "-");
    const double big = reporter.RealRatio("BM_StandardReport20000", "BM_BareQuery20000");
    const double small = reporter.RealRatio("BM_StandardReport2000", "BM_BareQuery2000");
    if (big > 0 && small > 0)
        std::printf("ratio growth 20,000 / 2,000 jobs: %.2f wall (target <= 1.2)\n", big / small);
    reporter.Print("recommendations between dates / bare query, whole span", "BM_RecommendationsAll",
                   "BM_BareRecommendationsAll", "1.2 x the ratio at a tenth");
    reporter.Print("recommendations between dates / bare query, a tenth", "BM_RecommendationsTenth",
                   "BM_BareRecommendationsTenth", "-");
    const double all = reporter.RealRatio("BM_RecommendationsAll", "BM_BareRecommendationsAll");
    const double tenth = reporter.RealRatio("BM_RecommendationsTenth", "BM_BareRecommendationsTenth");
    if (all > 0 && tenth > 0)
        std::printf("ratio growth whole span / a tenth: %.2f wall (target <= 1.2)\n", all / tenth);
    reporter.Print("ranked gross margins with overheads / bare query, every paddock", "BM_GrossMarginsAll",
                   "BM_BareGrossMarginsAll", "1.2 x the ratio at a tenth");
    reporter.Print("ranked gross margins with overheads / bare query, a tenth", "BM_GrossMarginsTenth",
                   "BM_BareGrossMarginsTenth", "-");
    const double margins = reporter.RealRatio("BM_GrossMarginsAll", "BM_BareGrossMarginsAll");
    const double marginsTenth = reporter.RealRatio("BM_GrossMarginsTenth", "BM_BareGrossMarginsTenth");
    if (margins > 0 && marginsTenth > 0)
        std::printf("gross margins ratio growth every paddock / a tenth: %.2f wall (target <= 1.2)\n", margins / marginsTenth);
    reporter.Print("monthly spreadsheet versus actuals / its inserts and crosstab", "BM_MonthlySpreadsheet",
                   "BM_BareMonthlySpreadsheet", "1.5");
    reporter.Print("chart of ten 1,000-point lines / bare polylines", "BM_ChartLayerLines", "BM_BarePolylines", "1.5");
    reporter.Print("favourites window over 1,000 rows of two users / the rows read bare", "BM_FavouritesWindow",
                   "BM_BareFavourites", "3");
    reporter.Print("job details sheet of a job of every kind / the bare union of its record tables", "BM_JobDetailsSheet",
                   "BM_BareJobUnion", "40");
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
