// The monthly spreadsheets on the cropping fixture: the income and expenses of the budget (alone and beside the
// actual records of a window starting mid-month) row by row in the work table, their crosstab, the balances per
// month and in total read back from the PDF, a client file in a folder named with an apostrophe, and a failure
// half-way through the fill; the consumables of plans, recommendations and the budget per month (type headings,
// months outside the calendar year, absolute values, the costs total, the Marrick gate, the missing budget); the
// planned consumables selector's entries and its hand-over of kind and season.
#include "vek/reports/forms/BudgetedMonthly.h"
#include "vek/reports/forms/PlannedConsumables.h"

#include "tests/support/TestSupport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/DatePanel.h"
#include "platform/report/QRExport.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/MonthlySpreadsheets.h"
#include "vek/reports/ReportSelections.h"
#include "tests/vek/support/PinnedClock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace CroppingFixture;
using namespace MonthlySpreadsheets;

const QString Hostile = QStringLiteral("O'Brien's \"Best\" Spray");

// The PDF recorder that first reports what the work table holds while the report is shown.
class TSpyRecorder : public TPdfRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        if (OnPreview)
            OnPreview();
        TPdfRecorder::Preview(Report);
    }
    std::function<void()> OnPreview;
};

class BudgetedMonthlyTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        // The budget's window starts on the 20th of January; an actual spray before it and one after.
        Exec(QStringLiteral("UPDATE PABR SET StartOrReCheckedDate = #1/20/2024# WHERE PABRID = 600"));
        Record(QStringLiteral("ChemRecs"), 0, QStringLiteral("1/10/2024"), 7);
        Record(QStringLiteral("ChemRecs"), 0, QStringLiteral("1/25/2024"), 11);
        // The budget: harvest income in November and fertiliser beyond the window, in February 2025.
        Exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], TheDate, PABRID, UnitPrice, TotUnits) "
                            "VALUES (1, 901, 10, '2024', #11/3/2024#, 600, 300, 100)"));
        Record(QStringLiteral("FertRecs"), 600, QStringLiteral("2/10/2025"), 700);
        // A spray in the window on a paddock the budget does not hold: no actual of the budget's.
        Record(QStringLiteral("ChemRecs"), 0, QStringLiteral("5/6/2024"), 5000, 0, 0, 11);
        QRPreview::RegisterPreviewHandler(Recorder);
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine;
            return int(Errors::trIgnore);
        });
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        Errors::SetPresenter(nullptr);
        InsertHook() = nullptr;
        Registry::Entry<CropReportHooks::THooks>().ShowProductsConsumedReport = nullptr;
        ReportSelections::ResetSelections();
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    void Record(const QString &Table, int PABRID, const QString &Date, double Cost, int ConID = 0, double Rate = 0,
                int PdkID = 10)
    {
        static int job = 800;
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, TotCst%2) "
                            "VALUES (1, %3, %8, '2024', 'A', #%4#, %5, %6%7)")
                 .arg(Table, !ConID ? QString()
                             : Table == QLatin1String("SundRecs") ? QStringLiteral(", ConID, Quantity, Area")
                                                                  : QStringLiteral(", ConID, Rate, Area"))
                 .arg(++job)
                 .arg(Date)
                 .arg(PABRID)
                 .arg(Cost)
                 .arg(ConID ? QStringLiteral(", %1, %2, 10").arg(ConID).arg(Rate) : QString())
                 .arg(PdkID));
    }
    // The IE work table: order, item, year, month, amount.
    QStringList IERows() const
    {
        QStringList rows;
        auto q = dbUtil::OpenWorkQuery(QStringLiteral(
            "SELECT ReportOrder, Item, [Year], MonthNumber, TotCst FROM BudgetedMonthlyIESpreadSheet "
            "WHERE RecsID > 0 ORDER BY ReportOrder, [Year], MonthNumber"));
        for (; !q->Eof(); q->Next())
            rows << QStringLiteral("%1|%2|%3-%4|%5")
                        .arg(q->Field(0)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString())
                        .arg(q->Field(3)->AsInteger())
                        .arg(q->Field(4)->AsFloat());
        return rows;
    }
    int WorkRows(const QString &Table)
    {
        return Scalar(QStringLiteral("SELECT Count(*) FROM ") + Table, QStringLiteral("VekWorkLocal")).toInt();
    }
    QString ClientSum()
    {
        return Scalar(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs")) + u'|' +
               Scalar(QStringLiteral("SELECT Count(*) FROM FertRecs"));
    }
    static QString PdfText(const QString &File)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TSpyRecorder> Recorder = std::make_shared<TSpyRecorder>();
    QStringList Traps;
};

TEST_F(BudgetedMonthlyTest, IncomeAndExpensesOfTheBudgetBesideTheActualRecords)
{
    const TBudget budget = ReadBudget(BudgetID);
    FillIncomeAndExpenses(BudgetID, true, budget.Start, budget.End, ClientDataFile(), false);
    // Actuals ("b") from the 20th of January to the end of December: the sprays of 25 January and 6 May, each base
    // record of 6 May; the budget ("a") without a date condition, fertiliser of February 2025 included.
    EXPECT_EQ(IERows(), (QStringList{
                            "A08a|Harvest Delivery|2024-11|30000", "A08b|Harvest Delivery|2024-5|27000",
                            "A12b|Fodder Production|2024-5|1000", "A13b|Hay Production|2024-5|1000",
                            "A14b|Straw Production|2024-5|1000", "E04a|Chemical Applications|2024-5|-200",
                            "E04b|Chemical Applications|2024-1|-11", "E04b|Chemical Applications|2024-5|-120",
                            "E05b|Irrigation|2024-5|-15", "E06a|Fertiliser Applications|2025-2|-700",
                            "E06b|Fertiliser Applications|2024-5|-60", "E07b|Manual Tasks|2024-5|-25",
                            "E10b|Seeding and Planting|2024-5|-45", "E11b|Machinery Operations|2024-5|-60",
                            "E15b|Sundries Consumed|2024-5|-10"}));
    // The headings and a placeholder for each of the twelve months from January.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM BudgetedMonthlyIESpreadSheet WHERE RecsID < 0"),
                     QStringLiteral("VekWorkLocal")),
              QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(Balance(QStringLiteral("2024"), 5, true), -200);
    EXPECT_DOUBLE_EQ(Balance(QStringLiteral("2024"), 5, false), 27000 + 3000 - 120 - 15 - 60 - 25 - 45 - 60 - 10);

    // The crosstab: one column per month of the window and the budget's February, then the total.
    auto q = dbUtil::OpenBoundQuery(IncomeAndExpensesSQL(), {}, dbUtil::CurrentWorkAlias);
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("2024_%1").arg(m, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("2025_02") << QStringLiteral("Total");
    EXPECT_EQ(MonthColumns(*q), expected);
    QStringList orders;
    for (; !q->Eof(); q->Next())
        orders << q->FieldByName(QStringLiteral("ReportOrder"))->AsString();
    EXPECT_EQ(orders.first(), QStringLiteral("A00"));
    EXPECT_EQ(orders.mid(1, 2), (QStringList{"A08a", "A08b"}));
    EXPECT_EQ(orders.last(), QStringLiteral("Z00"));

    // The budget alone: no actual rows and no totals heading.
    FillIncomeAndExpenses(BudgetID, false, budget.Start, budget.End, ClientDataFile(), true);
    EXPECT_EQ(IERows(), (QStringList{"A08a|Harvest Delivery|2024-11|30000", "E04a|Chemical Applications|2024-5|-200",
                                     "E06a|Fertiliser Applications|2025-2|-700"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM BudgetedMonthlyIESpreadSheet WHERE RecsID = -3"),
                     QStringLiteral("VekWorkLocal")),
              QStringLiteral("0"));
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();

    // A budget saved without a start date: the twelve months to its end; without an end either, its season.
    Exec(QStringLiteral("UPDATE PABR SET StartOrReCheckedDate = 0, EndDate = #2/28/2027# WHERE PABRID = 600"));
    EXPECT_EQ(ReadBudget(BudgetID).Start, SysUtils::EncodeDate(2026, 3, 1));
    Exec(QStringLiteral("UPDATE PABR SET EndDate = 0 WHERE PABRID = 600"));
    EXPECT_EQ(ReadBudget(BudgetID).Start, SysUtils::EncodeDate(2024, 1, 1));
    EXPECT_EQ(ReadBudget(BudgetID).End, SysUtils::EncodeDate(2024, 12, 31));
}

// Figures print in whole dollars and are added up as printed: two months' sprays of $10.60 each are $11 a month and
// $22 in all, not the $21 of the unrounded sum, so the balances, the total and a workbook's SUM agree. What the
// budget holds without a date (its paddocks' insurance) is named, since no month can show it.
TEST_F(BudgetedMonthlyTest, TheMonthsAreWholeDollarsThatAddUpAndTheUndatedCostsAreNamed)
{
    Record(QStringLiteral("ChemRecs"), 0, QStringLiteral("2/12/2024"), 10.6);
    Record(QStringLiteral("ChemRecs"), 0, QStringLiteral("3/12/2024"), 10.6);
    const TBudget budget = ReadBudget(BudgetID);
    FillIncomeAndExpenses(BudgetID, true, budget.Start, budget.End, ClientDataFile(), false);
    const QStringList rows = IERows();
    EXPECT_TRUE(rows.contains(QStringLiteral("E04b|Chemical Applications|2024-2|-11"))) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("E04b|Chemical Applications|2024-3|-11"))) << rows.join(u'\n').toStdString();
    for (const QString &row : rows)
        EXPECT_EQ(row.section(u'|', 3).toDouble(), std::round(row.section(u'|', 3).toDouble())) << row.toStdString();
    EXPECT_EQ(UndatedBudgetItems(BudgetID), QString());
    Exec(QStringLiteral("UPDATE FPYStats_Budget SET InsCst = 500 WHERE BudgetID = 600 AND PdkID = 10"));
    EXPECT_EQ(UndatedBudgetItems(BudgetID), QStringLiteral("insurance $500.00"));
}

TEST_F(BudgetedMonthlyTest, AClientFolderNamedWithAnApostropheAndAFailureHalfWay)
{
    // The client file read from a folder whose name holds a quote.
    const QString folder = Dir() + QStringLiteral("/Pat's data");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(ClientFile(), folder + QStringLiteral("/vek.db")));
    const TBudget budget = ReadBudget(BudgetID);
    FillIncomeAndExpenses(BudgetID, true, budget.Start, budget.End, ClientDataFile(), false);
    const QStringList rows = IERows();
    FillIncomeAndExpenses(BudgetID, true, budget.Start, budget.End, folder + QStringLiteral("/vek.db"), false);
    EXPECT_EQ(IERows(), rows);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u'\n').toStdString();

    // The fourth insert (the irrigation's budget pass) fails: the trap names the table, the rows before it stay
    // for the preview, and the run empties the work table afterwards.
    const QString before = ClientSum();
    InsertHook() = [](int Insert) {
        if (Insert == 4)
            throw Exception(QStringLiteral("injected"));
    };
    int previewed = -1;
    Recorder->OnPreview = [&] { previewed = WorkRows(QStringLiteral("BudgetedMonthlyIESpreadSheet")); };
    BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(BudgetID, true);
    EXPECT_EQ(Traps, QStringList{"TBudgetedMonthlyIESpreadSheetForm.FillWorkTable() - IrriRecs"});
    // Headings (3), twelve placeholders, the chemical actuals (2) and budget (1), the irrigation's actual (1).
    EXPECT_EQ(previewed, 3 + 12 + 2 + 1 + 1);
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyIESpreadSheet")), 0);
    EXPECT_EQ(ClientSum(), before);

    // The second consumable row fails alike.
    Traps.clear();
    InsertHook() = [](int Insert) {
        if (Insert == 2)
            throw Exception(QStringLiteral("injected"));
    };
    Record(QStringLiteral("SundRecs"), -1, QStringLiteral("5/20/2024"), 10, ConSundry, 4);
    BudgetedMonthly::PreviewConsumablesByMonth(-1, true, ckPlanned, 2024);
    EXPECT_EQ(Traps, QStringList{"TBudgetedMonthlyConsumablesForm.FillWorkTable() - "});
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyConsumablesSpreadSheet")), 0);
}

TEST_F(BudgetedMonthlyTest, TheVersusActualsSpreadsheetPrintsThreeBalancesPerMonth)
{
    Recorder->PdfFile = Dir() + QStringLiteral("/monthly.pdf");
    Recorder->Shot = QStringLiteral("budget-monthly-vs-actuals.png");
    BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(BudgetID, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Orientation, poLandscape);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    // The markers (headings blank): the budget's three rows "B", the eleven actual rows "A", each source's
    // budget row before its actual row.
    const QStringList markers = Column("lblMarker");
    EXPECT_EQ(markers.count(QStringLiteral("B")), 3);
    EXPECT_EQ(markers.count(QStringLiteral("A")), 11);
    EXPECT_EQ(markers.mid(0, 2), (QStringList{"B", "A"}));
    // May: budget -200, actuals 27000 + 3000 - 335, variance their difference; the totals over the months.
    const double actualMay = 27000 + 3000 - 120 - 15 - 60 - 25 - 45 - 60 - 10;
    EXPECT_EQ(Column("BudgetBalanceCol4").value(0), QStringLiteral("-200"));
    EXPECT_EQ(Column("ActualsBalanceCol4").value(0), QString::number(actualMay));
    EXPECT_EQ(Column("VarianceCol4").value(0), QString::number(-200 - actualMay));
    const double budgetTotal = 30000 - 200 - 700, actualTotal = actualMay - 11;
    EXPECT_EQ(Column("BudgetBalanceCol13").value(0), QString::number(budgetTotal));
    EXPECT_EQ(Column("ActualsBalanceCol13").value(0), QString::number(actualTotal));
    EXPECT_EQ(Column("VarianceCol13").value(0), QString::number(budgetTotal - actualTotal));
    // Expenses print without their sign: the budget's chemicals in May.
    EXPECT_TRUE(Column("txtCol4").contains(QStringLiteral("200")));
    EXPECT_FALSE(Column("txtCol4").contains(QStringLiteral("-200")));
    const QString pdf = PdfText(Recorder->PdfFile);
    for (const char *text : {"Paddock Budget vs Actuals - Income and Expenditure by Month - Budget : Budget 2024",
                             "January", "February", "Budget Balance", "Actuals Balance", "Variance"})
        EXPECT_TRUE(pdf.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(pdf.contains(QString::number(actualMay))) << pdf.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("budget-monthly-vs-actuals.png"), 0.01));
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyIESpreadSheet")), 0);

    // The budget alone: the balance row, income less expenses per month.
    BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(BudgetID, false);
    EXPECT_EQ(Column("Total"), QStringList{"Balance"});
    EXPECT_EQ(Column("exprCol4_1"), QStringList{"-200"});
    EXPECT_EQ(Column("exprCol13_1"), QStringList{QString::number(budgetTotal)});
    EXPECT_TRUE(Column("lblMarker").isEmpty());

    // A budget that is not there: nothing previewed.
    Recorder->Calls = 0;
    EXPECT_THROW(BudgetedMonthly::ShowBudgetedMonthlyIESpreadsheet(4242, false), Exception);
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyIESpreadSheet")), 0);
}

class ConsumablesByMonthTest : public BudgetedMonthlyTest {
protected:
    void SetUp() override
    {
        BudgetedMonthlyTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (40, 'L', 'Litres')"));
        Exec(QStringLiteral("UPDATE Consumables SET Type = 2, UnitID = 40 WHERE ConID = 100"));
        Exec(QStringLiteral("UPDATE Consumables SET Type = 1, UnitID = 40 WHERE ConID = 101"));
        Exec(QStringLiteral("UPDATE Consumables SET Type = 4 WHERE ConID = 102"));
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, UnitID) "
                                            "VALUES (1, 120, :N, 2, 40)"),
                             {{QStringLiteral("N"), Hostile}});
        // Plans: the hostile chemical in September at a credit, twine in May. A recommendation of the season in
        // February 2025.
        Record(QStringLiteral("ChemRecs"), -1, QStringLiteral("9/15/2024"), -30, 120, 2);
        Record(QStringLiteral("SundRecs"), -1, QStringLiteral("5/20/2024"), 10, ConSundry, 4);
        Record(QStringLiteral("FertRecs"), RecommendationID, QStringLiteral("2/3/2025"), 35, ConFert, 40);
    }
    QStringList Rows() const
    {
        QStringList rows;
        auto q = dbUtil::OpenWorkQuery(QStringLiteral(
            "SELECT Type, Item, Unit, [Year], MonthNumber, TotCst, Quantity FROM BudgetedMonthlyConsumablesSpreadSheet "
            "WHERE Type IS NOT NULL"));
        for (; !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << q->Field(i)->AsString();
            rows << row.join(u'|');
        }
        return rows;
    }
};

TEST_F(ConsumablesByMonthTest, PlansRecommendationsAndTheBudgetByMonth)
{
    // Plans in the calendar year: a heading per type, then its consumables by month.
    FillConsumables(ckPlanned, -1, 2024, SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31), 1);
    EXPECT_EQ(Rows(), (QStringList{"2||||0|0|0", "2|Glyphosate|L|2024|5|100|15", "2|" + Hostile + "|L|2024|9|-30|20",
                                   "4||||0|0|0", "4|Twine||2024|5|10|4"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM BudgetedMonthlyConsumablesSpreadSheet WHERE Type IS NULL"),
                     QStringLiteral("VekWorkLocal")),
              QStringLiteral("12"));
    // Recommendations of the season whatever their date: February 2025 adds its own column.
    FillConsumables(ckRecommended, -1, 2024, SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31), 1);
    EXPECT_EQ(Rows(), (QStringList{"1||||0|0|0", "1|Urea|L|2024|5|70|800", "1|Urea|L|2025|2|35|400"}));
    auto q = dbUtil::OpenBoundQuery(ConsumablesSQL(false), {}, dbUtil::CurrentWorkAlias);
    EXPECT_EQ(MonthColumns(*q).size(), 14);
    EXPECT_EQ(MonthColumns(*q).value(12), QStringLiteral("2025_02"));
    // One row per consumable across the months, its total over them.
    QStringList totals;
    for (; !q->Eof(); q->Next())
        totals << q->FieldByName(QStringLiteral("Item"))->AsString() + u'=' +
                      q->FieldByName(QStringLiteral("Total"))->AsString();
    EXPECT_EQ(totals, (QStringList{"=0", "=0", "Urea=1200"}));

    // The budget's twelve months from its start.
    Recorder->PdfFile = Dir() + QStringLiteral("/consumables.pdf");
    Recorder->Shot = QStringLiteral("budget-consumables-costs.png");
    BudgetedMonthly::ShowBudgetConsumablesPerMonth(BudgetID);
    EXPECT_EQ(Scafold::ReportBudgetID, BudgetID);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Pages.value(0).contains(
        QStringLiteral("Paddock Budget - Consumables Costs by Month - Budget : Budget 2024")));
    EXPECT_EQ(Column("lblCol0"), QStringList{"Jan"});
    EXPECT_EQ(Column("lblCol11"), QStringList{"Dec"});
    EXPECT_EQ(Column("dbItem"), QStringList{"Glyphosate"});
    EXPECT_EQ(Column("dbType"), QStringList{"Chemical"});
    EXPECT_EQ(Column("txtCol4"), QStringList{"200"});
    EXPECT_EQ(Column("Total"), QStringList{"Total"});
    EXPECT_TRUE(Column("dbUnit").isEmpty());
    EXPECT_TRUE(PdfText(Recorder->PdfFile).contains(QLatin1String("200")));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("budget-consumables-costs.png"), 0.01));
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyConsumablesSpreadSheet")), 0);
}

TEST_F(ConsumablesByMonthTest, QuantitiesPrintWithoutSignAndTheMarrickGate)
{
    Recorder->Shot = QStringLiteral("planned-consumables-quantities.png");
    BudgetedMonthly::PreviewConsumablesByMonth(-1, false, ckPlanned, 2024);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Pages.value(0).contains(
        QStringLiteral("Planned - Consumables Required by Month - Season 2024")));
    EXPECT_EQ(Column("dbItem"), (QStringList{"Glyphosate", Hostile, "Twine"}));
    EXPECT_TRUE(Column("dbUnit").contains(QStringLiteral("L")));
    // September's 20 of the hostile chemical, in its column and its total; no totals row for quantities.
    EXPECT_EQ(Column("txtCol8").count(QStringLiteral("20")), 1);
    EXPECT_TRUE(Column("exprCol0_1").isEmpty());
    // The costs: September's credit of 30 printed without its sign, and the total row.
    BudgetedMonthly::PreviewConsumablesByMonth(-1, true, ckPlanned, 2024);
    EXPECT_EQ(Column("txtCol8").count(QStringLiteral("30")), 1);
    EXPECT_FALSE(Column("txtCol8").contains(QStringLiteral("-30")));
    EXPECT_EQ(Column("exprCol4_1"), QStringList{"110"});

    // With the Marrick client's flag the quantities do nothing; the costs still print.
    Version::SetCompanyFlag("marrick", true);
    Recorder->Calls = 0;
    BudgetedMonthly::PreviewConsumablesByMonth(-1, false, ckPlanned, 2024);
    EXPECT_EQ(Recorder->Calls, 0);
    BudgetedMonthly::PreviewConsumablesByMonth(-1, true, ckPlanned, 2024);
    EXPECT_EQ(Recorder->Calls, 1);
    Version::SetCompanyFlag("marrick", false);

    // A budget that is not there leaves the work table empty.
    EXPECT_THROW(BudgetedMonthly::PreviewConsumablesByMonth(4242, true, ckBudget, 0), Exception);
    EXPECT_EQ(WorkRows(QStringLiteral("BudgetedMonthlyConsumablesSpreadSheet")), 0);
}

TEST_F(ConsumablesByMonthTest, TheSelectorHandsOnKindAndSeason)
{
    // The selector offers the seasons up to the current one: the fixture's are of the day it was written on.
    const TPinnedClock pinned(SysUtils::EncodeDate(2026, 12, 31) + 0.5);
    QStringList seen;
    QList<QVariantList> products;
    Registry::Entry<CropReportHooks::THooks>().ShowProductsConsumedReport =
        [&](int PABRID, const QString &Name, int Kind, int Season, double, double) {
            products << QVariantList{PABRID, Name, Kind, Season, Scafold::ReportBudgetID};
        };
    int step = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TREP_PlannedConsumables *>(Dialog);
        if (!form)
            return 0;
        seen << form->windowTitle() << form->rgActivityType->Item(form->rgActivityType->ItemIndex())->text()
             << form->cbReportList->currentText() << form->TheStory->text().left(30)
             << (form->grpSelect_1->isEnabled() ? "items" : "no items")
             << (form->GrpReportDateType->isEnabled() ? "dates" : "seasons only");
        if (step++ == 0) {
            SaveShot(form, QStringLiteral("planned-consumables-selector.png"));
            for (int i = 0; i < form->YearList->count(); ++i)
                form->YearList->item(i)->setSelected(form->YearList->item(i)->text() == SeasonNew);
            form->btDoItClick();
            // The list of products needs its chemicals and paddocks and may take two dates.
            form->cbReportList->setCurrentIndex(0);
            form->cbReportListChange();
            seen << (form->grpSelect_1->isEnabled() ? "items" : "no items")
                 << (form->GrpReportDateType->isEnabled() ? "dates" : "seasons only")
                 << QString::number(form->AvailableItems->count());
            form->btDoItClick();
            form->GrpReportDateType->SetItemIndex(1);
            form->GrpReportDateTypeClick();
            form->btDoItClick();
            // The per-month entries force the season type again.
            form->cbReportList->setCurrentIndex(2);
            form->cbReportListChange();
            seen << QString::number(form->GrpReportDateType->ItemIndex());
        } else {
            for (int i = 0; i < form->YearList->count(); ++i)
                form->YearList->item(i)->setSelected(form->YearList->item(i)->text() == SeasonNew);
            form->btDoItClick();
        }
        return 0;
    });
    PlannedConsumables::ShowPlannedConsumablesReports(1, true);
    EXPECT_EQ(seen, (QStringList{"Planned Chemical Applications Reports", "Planned",
                                 "Consumable Quantities Required Per Month", "Show consumable quantities req",
                                 "no items", "seasons only", "items", "dates", "2", "0"}));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Pages.value(0).contains(QStringLiteral("Planned - Consumables Required by Month - Season 2024")));
    // The products required of the season, then between two dates, with the reports' budget of the plans.
    EXPECT_EQ(products, (QList<QVariantList>{{-1, "Unused Report Title", ckPlanned, 2024, -1},
                                             {-1, "Unused Report Title", ckPlanned, 0, -1}}));

    // The recommendations' costs.
    seen.clear();
    PlannedConsumables::ShowPlannedConsumablesReports(2, false);
    EXPECT_EQ(seen.mid(1, 2), (QStringList{"Recommended", "Consumables Costs Per Month"}));
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Column("dbItem"), QStringList{"Urea"});
}

} // namespace
