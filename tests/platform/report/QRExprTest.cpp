// The report expression language against the expression texts the report screens use, as one table.
#include "platform/db/MemTable.h"
#include "platform/report/QRExpr.h"
#include "platform/report/QuickRpt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three records with every field the listed expressions name, including names with blanks.
std::unique_ptr<TMemTable> Records()
{
    // The caller owns the table. Contexts and reports get it as a bare pointer, so it has to
    // outlive them; the tests declare it first, and it is therefore destroyed last.
    auto t = std::make_unique<TMemTable>();
    // This is the qualifier the expressions use. Both Qry.BusinessUnit and qry.Pdk have to find
    // the table, so the name must match without regard to case.
    t->SetName(QStringLiteral("Qry"));
    struct F {
        const char *name;
        TFieldType type;
    };
    // The order here fixes the order of the values in the rows below, which carry no names. A
    // field added in the middle needs a value at the same place in all three records, or the later
    // values land in the wrong fields.
    const F fields[] = {
        {"Farm", ftString},
        {"Pdk", ftString},
        {"PDKID", ftInteger},
        {"CropID", ftInteger},
        {"VarietyID", ftInteger},
        {"Year", ftString},
        {"ClientID", ftInteger},
        {"CropCode", ftString},
        {"JobNo", ftInteger},
        {"ItemName", ftString},
        {"TheDate", ftDateTime},
        {"PdkZoneName", ftString},
        {"Area", ftFloat},
        {"AArea", ftFloat},
        {"Seed", ftFloat},
        {"Arable Area", ftFloat},
        {"Rate", ftFloat},
        {"qty", ftFloat},
        {"totcst", ftFloat},
        {"size", ftFloat},
        {"DSEArea", ftFloat},
        {"TDM", ftFloat},
        {"RowSpacing", ftFloat},
        {"PlantsPerMetre", ftFloat},
        {"VineSpace", ftFloat},
        {"Total DM", ftFloat},
        {"PGR", ftFloat},
        {"Bunch Number per Vine", ftFloat},
        {"Bunch Weight", ftFloat},
        {"PerennialTotalPlants", ftFloat},
        {"ObservationCount", ftInteger},
        {"TotalCosts", ftFloat},
        {"TotYield", ftFloat},
        {"Income", ftFloat},
        {"Net", ftFloat},
        {"SumofTotUnits", ftFloat},
        {"BusinessUnit", ftString},
        {"TotUnits", ftFloat},
        {"WaterVolumeInReportUnits", ftFloat},
        {"QtyInReportUnits", ftFloat},
        {"AreaTreated", ftFloat},
        {"Established", ftFloat},
    };
    // Text fields get a size of 20, the other types 0. The definitions must be complete before
    // CreateTable, and the table created before records are appended.
    for (const F &f : fields)
        t->FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.type == ftString ? 20 : 0);
    t->CreateTable();
    // The third record has 0 in Area, AArea, size and DSEArea and is the only one of farm South.
    // It supplies the zero divisors, leaves Sum(Area) at 30 after all records (10 + 20 + 0), and
    // forms a second farm group whose own total is 0. Changing a value here changes expected texts
    // in the tests below.
    const QVariantList rows[] = {
        {"North", "P1",   11,    5,      7,    "2024", 1,     "W",    100,  "Rust", SysUtils::EncodeDate(2024, 3, 1),
         "Z1",    10.0,   8.0,   100.0,  9.0,  1.5,    1.0,   10.5,   10.0, 5.0,    1500.0,
         3.0,     1.5,    100.0, 1000.0, 20.0, 30.0,   100.0, 1000.0, 3,    1000.0, 30.0,
         3000.0,  2000.0, 20.0,  "East", 5.0,  50.0,   2.0,   10.0,   1.5},
        {"North", "P2",   12,    5,      8,    "2024", 1,     "W",    100,  "Rust", SysUtils::EncodeDate(2024, 3, 2),
         "Z2",    20.0,   16.0,  200.0,  18.0, 2.25,   2.0,   20.25,  30.0, 10.0,   2100.0,
         3.5,     2.0,    120.0, 2000.0, 30.0, 40.0,   120.0, 2000.0, 4,    2000.0, 60.0,
         5000.0,  3000.0, 40.0,  "East", 10.0, 100.0,  4.0,   20.0,   2.5},
        {"South", "P3",  13,  6,      9,    "2025", 2,     "B",    101, "Smut", SysUtils::EncodeDate(2025, 4, 1),
         "Z1",    0.0,   0.0, 50.0,   0.0,  3.0,    3.0,   0.0,    0.0, 0.0,    1800.0,
         4.0,     2.5,   0.0, 3000.0, 40.0, 50.0,   150.0, 3000.0, 5,   500.0,  10.0,
         800.0,   300.0, 0.0, "West", 0.0,  20.0,   1.0,   0.0,    3.0},
    };
    for (const QVariantList &r : rows)
        t->AppendRecord(r);
    return t;
}

TQRExprContext Context(TDataSet *ds)
{
    // Fixed answers stand in for a running report: PAGENUMBER gives 3 and REPORTTITLE gives
    // Yields. COLUMNNUMBER gets no entry here, and the table below expects 1 for it.
    TQRExprContext c;
    c.DataSet = ds;
    c.PageNumber = [] { return 3; };
    c.ReportTitle = [] { return QStringLiteral("Yields"); };
    return c;
}

// The expression's printed value at a record, after the aggregates took in the records up to it.
QString ValueAt(TDataSet &ds, const QString &expression, const QString &mask, int row)
{
    // A new evaluator for each call keeps the totals of one case out of the next. The table is
    // shared between the cases, so it has to be rewound with First.
    TQREvaluator e;
    e.Prepare(expression, Context(&ds));
    ds.First();
    // Update takes in the record the table stands on, so it must run before Next. For row 3 the
    // loop takes in records 1 and 2 and the call after it record 3: Sum(Area) becomes 10 + 20 + 0
    // = 30, while plain fields read record 3. For row 1 the loop does not run at all.
    for (int r = 1; r < row; ++r) {
        e.Update();
        ds.Next();
    }
    e.Update();
    return e.Value().Format(mask);
}

} // namespace

// Comparing printed texts instead of numbers checks evaluation, null handling and mask formatting
// in one go.
TEST(ReportExpressions, TheTextsOfTheReportScreens)
{
    // The expected texts hold dates such as 1/03/2024 and decimal points, which depend on the
    // format settings, so these are set before any value is formatted.
    TestSupport::PinFormatSettings();
    auto ds = Records();
    // Some results traced: Sum([Area]*TotUnits)/Sum(TotUnits) is (10*5 + 20*10 + 0*0) / (5 + 10 +
    // 0) = 250 / 15 = 16.667. SUM(Qry.WaterVolumeInReportUnits / Qry.Area) is 50/10 + 100/20 = 10,
    // because the third quotient, 20/0, is null and adds nothing. if(AArea <> 0,Sum([Area]),0)
    // tests the current record but sums those so far, hence 30 at record 2 and 0 at record 3.
    struct Case {
        // Plus joins texts, and a number or date next to a text is turned into text: qry.ClientID
        // + qry.Farm begins 1North. Two numbers would be added, so joining them takes Str: 11 and
        // 5 give 115, not 16.
        const char *expression;
        // Semicolons split a mask into sections for positive, negative and zero values. The
        // rounded value decides: 30 * 100 * 1000 / 1000000 / 3200 is about 0.0009, which one
        // decimal rounds to zero, so the single blank of the third section prints. A null, such as
        // 10 / 0, prints as empty text even with such a mask, so an expected blank and an expected
        // empty text are different results.
        const char *mask;
        int row; // the record the value is read at, after the aggregates took in records 1 to row
        const char *expected;
    } cases[] = {
        // Group expressions.
        {"Qry.BusinessUnit", "", 3, "West"},
        {"Str(Qry.PDKID) + Str(qry.CropID)", "", 1, "115"},
        {"Str(Qry.PDKID) + Str(qry.VarietyID)", "", 2, "128"},
        {"qry.TheDate + qry.Pdk + qry.PdkZoneName", "", 1, "1/03/2024P1Z1"},
        {"qry.Pdk + qry.PdkZoneName + qry.TheDate", "", 2, "P2Z22/03/2024"},
        {"qry.ClientID + qry.Farm + qry.Pdk + qry.Year + qry.CropCode + qry.TheDate + qry.JobNo + qry.ItemName", "", 1,
         "1NorthP12024W1/03/2024100Rust"},
        {"Pdk + Farm", "", 1, "P1North"},
        {"Farm + Farm + Pdk", "", 3, "SouthSouthP3"},
        {"Pdk+' '+Year", "", 3, "P3 2025"},
        // Column templates with "$" made into the bracketed field name.
        {"Sum([Area])", "", 3, "30"},
        {"sum( [Area] ) ", "", 3, "30"},
        {"if(AArea <> 0,Sum([Area]),0)", "", 2, "30"},
        {"if(AArea <> 0,Sum([Area]),0)", "", 3, "0"},
        {"IF(Sum(TotUnits) > 0, (Sum([Area]*TotUnits)/Sum(TotUnits)), 0)", "####0.000; ; ", 3, "16.667"},
        {"Sum([Area])", "#########;-#########; ", 3, "30"},
        // Footer and summary totals.
        {"sum(Seed)/Sum([Arable Area])", "######.0;-#####.0; ", 3, "13.0"},
        {"Sum(qry.qty)", "#########.###", 3, "6"},
        {"Sum(qry.totcst)", "$#########.00; ; ", 3, "$30.75"},
        {"sum(totcst)", "", 3, "30.75"},
        {"Sum(AArea)", "#####.0; ; ", 3, "24.0"},
        {"SUM(Qry.VineSpace)", "", 3, "220"},
        {"Sum(qry.AREA * qry.Total DM) / Sum(qry.Area)", "#########.0;;", 3, "1666.7"},
        {"Average(qry.PGR)", "", 3, "30"},
        {"SUM(qry.ObservationCount)", "", 3, "12"},
        {"Sum(Area)", "", 3, "30"},
        {"Sum(TotalCosts)", "$#########;-$#########; ", 3, "$3500"},
        {"Sum(TotYield)/Sum(Area)", "########.##; ; ", 3, "3.33"},
        {"Sum(SumOfTotUnits)/Sum(Area)", "", 3, "2"},
        {"(Sum(Income)-Sum(TotalCosts))/Sum(Area)", "########.00;-########.00; ", 3, "176.67"},
        {"Sum(Net) / sum(Area)", "######.00;-######.00; ", 3, "176.67"},
        {"SUM(Qry.WaterVolumeInReportUnits / Qry.Area)", "", 3, "10"},
        {"SUM(Qry.QtyInReportUnits / Qry.AreaTreated)", "", 3, "0.4"},
        {"if(sum(size) > 0,Sum(Area) * 100 / sum(size),0)", "###,###,###.0 %; ; ", 3, "75.0 %"},
        {"if(size > 0,Area * 100 / size,0)", "###,###,###.0 %; ; ", 1, "100.0 %"},
        {"if(size > 0,Area * 100 / size,0)", "###,###,###.0 %; ; ", 3, " "},
        {"FormatNumeric('#########.#', sum(DSEArea * TDM) / sum(DSEArea))", "", 3, "1900"},
        {"FormatNumeric('#,##0.0;; ', Sum(Established))", "", 3, "7.0"},
        // Detail values.
        {"FORMATNUMERIC('#,###.##', Area) + ' Ha'", "", 2, "20 Ha"},
        {"FORMATNUMERIC('#,##0.00', Rate)", "", 2, "2.25"},
        {"FormatNumeric('#########0.00', Rate)", "", 1, "1.50"},
        {"STR(RowSpacing) + ' x ' + STR(PlantsPerMetre)", "", 2, "3.5 x 2"},
        {"[Bunch Number per Vine] * [Bunch Weight] * [PerennialTotalPlants] / 1000000", "#########.#; ; ", 1, "3"},
        {"[Bunch Number per Vine] * [Bunch Weight] * [PerennialTotalPlants] / 1000000 / 3200", "#########.#; ; ", 1,
         " "},
        // Division by zero prints blank; masks with negative and one-blank zero sections.
        {"TotYield / Area", "########.##; ; ", 3, ""},
        {"TotYield / Area", "", 3, ""},
        {"0 - Sum(Area)", "########.00;-########.00; ", 3, "-30.00"},
        {"Sum(Area) - 30", "#,##0.0; ; ", 3, " "},
        // Report functions and the rest of the language.
        {"PAGENUMBER", "", 1, "3"},
        {"REPORTTITLE + ' ' + STR(COLUMNNUMBER)", "", 1, "Yields 1"},
        {"Count", "", 3, "3"},
        {"COUNT()", "", 2, "2"},
        {"MIN(Rate) + MAX(Rate)", "", 3, "4.5"},
        {"AVG(Rate)", "0.000", 3, "2.250"},
        {"NOT (Area > 15) AND (Farm = 'North') OR FALSE", "", 1, "True"},
        {"(Area >= 20) and (qry.farm <> 'North')", "", 2, "False"},
        {"'it''s' + ' ' + farm", "", 1, "it's North"},
        {"-Rate * 2 + 1.5e1", "", 1, "12"},
        {"TheDate + 1", "dd/mm/yyyy", 1, "02/03/2024"},
    };
    for (const Case &c : cases) {
        // All cases share one check, so the trace is what tells which expression failed; the loop
        // then goes on with the rest.
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(ValueAt(*ds, QString::fromUtf8(c.expression), QString::fromUtf8(c.mask), c.row),
                  QString::fromUtf8(c.expected));
    }
}

// Refusal has to come from Prepare itself, since these cases call neither Update nor Value.
TEST(ReportExpressions, UnknownNamesAndFunctionsAreRefusedNamingTheExpression)
{
    auto ds = Records();
    const struct {
        const char *expression;
        // The message quotes the whole expression, then gives the cause. An unknown name keeps its
        // qualifier, as in Qry.Nonesuch, but loses its brackets, as in No Such Field.
        const char *message;
    } cases[] = {
        {"Sum(Nonesuch)", "Error in report expression \"Sum(Nonesuch)\": unknown name \"Nonesuch\""},
        {"Qry.Nonesuch + 1", "Error in report expression \"Qry.Nonesuch + 1\": unknown name \"Qry.Nonesuch\""},
        {"[No Such Field]", "Error in report expression \"[No Such Field]\": unknown name \"No Such Field\""},
        {"Median(Area)", "Error in report expression \"Median(Area)\": unknown function \"Median\""},
        {"IF(Area > 1, 2)", "Error in report expression \"IF(Area > 1, 2)\": wrong number of arguments for IF"},
        {"Sum(Area", "Error in report expression \"Sum(Area\": \")\" expected"},
        {"'open", "Error in report expression \"'open\": unterminated text"},
        {"Area +", "Error in report expression \"Area +\": the expression ends too early"},
    };
    for (const auto &c : cases) {
        TQREvaluator e;
        EXPECT_EQ(TestSupport::MessageOf([&] { e.Prepare(QString::fromUtf8(c.expression), Context(ds.get())); }),
                  QString::fromUtf8(c.message));
    }
    // An empty expression is allowed and prints blank.
    TQREvaluator empty;
    // Blanks alone count as empty, and Value can be read here without an Update first.
    empty.Prepare(QStringLiteral("  "), Context(ds.get()));
    EXPECT_TRUE(empty.Value().IsNull());
}

namespace {

// A report over the records grouped by farm whose footer sums once with reset after print and once without.
struct TFarmTotals {
    explicit TFarmTotals(TDataSet *ds)
    {
        report.SetDataSet(ds);
        // The records already stand in farm order (North, North, South), so each farm forms one
        // group and the footer prints twice.
        auto *group = new TQRGroup(&report, QStringLiteral("FarmGroup"));
        group->SetExpression(QStringLiteral("Farm"));
        detail = new TQRBand(&report, rbDetail, QStringLiteral("Details"));
        auto *text = new TQRDBText(detail, QStringLiteral("AreaText"));
        text->SetDataField(QStringLiteral("Area"));
        auto *footer = new TQRBand(&report, rbGroupFooter, QStringLiteral("FarmFooter"));
        group->SetFooterBand(footer);
        perFarm = new TQRExpr(footer, QStringLiteral("PerFarm"));
        perFarm->SetExpression(QStringLiteral("Sum(Area)"));
        perFarm->SetResetAfterPrint(true);
        running = new TQRExpr(footer, QStringLiteral("Running"));
        running->SetExpression(QStringLiteral("Sum(Area)"));
        running->SetLeft(200);
        auto *pdk = new TQRDBText(footer, QStringLiteral("FooterPdk"));
        pdk->SetDataField(QStringLiteral("Pdk"));
        pdk->SetLeft(400);
        auto *summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
        auto *count = new TQRExpr(summary, QStringLiteral("Count"));
        count->SetExpression(QStringLiteral("COUNT"));
    }

    // Collects texts by the name of the printing component, in page order, so it is useful only
    // after Prepare. A component that printed nothing gives an empty list.
    QStringList Printed(const QString &printable)
    {
        QStringList out;
        for (const TQRPage &p : report.PreparedPages().Pages)
            for (const TQRPageItem &it : p.Items)
                if (it.Printable() == printable)
                    out << it.Text;
        return out;
    }

    TQuickRep report;
    TQRBand *detail;
    TQRExpr *perFarm;
    TQRExpr *running;
};

} // namespace

TEST(ReportExpressions, ResetAfterPrintAndAggregatesWithTheDetailDisabledOrHidden)
{
    auto ds = Records();
    // Variant 0 leaves the detail band as it is, 1 disables it and 2 gives it no height. The
    // totals must be the same in all three, because aggregates take in records whether or not the
    // detail prints.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        TFarmTotals t(ds.get());
        if (variant == 1)
            t.detail->SetEnabled(false);
        if (variant == 2)
            t.detail->SetHeight(0);
        t.report.Prepare();
        EXPECT_EQ(t.Printed(QStringLiteral("PerFarm")), QStringList({"30", "0"}));
        // Without a reset the sum runs on across the groups: 30 after North, then 30 + 0 after
        // South. The resetting one shows South's own 0 instead.
        EXPECT_EQ(t.Printed(QStringLiteral("Running")), QStringList({"30", "30"}));
        EXPECT_EQ(t.Printed(QStringLiteral("Count")), QStringList({"3"}));
        // A footer's field is its own group's last record, not the first of the group after it.
        EXPECT_EQ(t.Printed(QStringLiteral("FooterPdk")), QStringList({"P2", "P3"}));
        EXPECT_EQ(t.Printed(QStringLiteral("AreaText")), variant == 0 ? QStringList({"10", "20", "0"}) : QStringList());
    }
    // A report refuses to prepare with an unknown name, naming the expression, and leaves no pages.
    TFarmTotals bad(ds.get());
    // Setting the misspelt field raises nothing yet; the error is expected from Prepare, which is
    // why only that call is wrapped.
    bad.running->SetExpression(QStringLiteral("Sum(Arae)"));
    EXPECT_EQ(TestSupport::MessageOf([&] { bad.report.Prepare(); }),
              QStringLiteral("Error in report expression \"Sum(Arae)\": unknown name \"Arae\""));
    EXPECT_EQ(bad.report.PreparedPages().PageCount(), 0);
}
