// The withholding, re-entry and batch use reports on the cropping client with the clock pinned to 10 June 2024:
// the four listings row by row, the effective period (a crop's own period winning, livestock never using one),
// the safe date's last day, repeat suppression, re-entry expiry, the batch reports, the dialogs and their
// enterprise setting, and the reports reached through the program's menus. No report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/WithholdingReports.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/WithholdingForms.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/shell/ScafoldCommands.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace CroppingFixture;
using namespace WithholdingReports;

namespace {

// Months and days only, since the whole fixture lives in 2024. The result is a whole number of
// days (midnight), so tests add fractions for a time of day, as in Hours / 24.
TDateTime Day(int Month, int DayOfMonth)
{
    return SysUtils::EncodeDate(2024, Month, DayOfMonth);
}

// Expected dates go through DateToStr like this so that they follow the session's short date
// format. Writing them out as literals would tie the tests to one locale.
QString D(int Month, int DayOfMonth)
{
    return SysUtils::DateToStr(Day(Month, DayOfMonth));
}

// The tables the reports read, each as its rows.
const QStringList WithholdingReadTables = {
    QStringLiteral("ChemRecs"),       QStringLiteral("ls_MobRecs"),     QStringLiteral("Consumables"),
    QStringLiteral("ConsumablesWHPperCrop"), QStringLiteral("MachRecs"), QStringLiteral("LabrRecs"),
    QStringLiteral("LabrList"),       QStringLiteral("ChemRecsTgt"),    QStringLiteral("TargetsList"),
    QStringLiteral("ChemRecsWeather"), QStringLiteral("CropStats"),     QStringLiteral("PdkStats"),
    QStringLiteral("PlannedJobs"),    QStringLiteral("ChemRecsBatch"),  QStringLiteral("Config")};

// Base fixture for the report tests. A test calls a preview function or clicks a dialog's button,
// the registered Recorder catches the report instead of a window, and the helpers below turn the
// recorded rows into string lists. Google Test builds a new fixture object per test, so call
// counts and messages don't carry over from one test to the next.
class WithholdingTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        // Today is 10 June 2024 unless a test pins another day. The expected rows depend on it:
        // the Vines spray of 20 May with 21 days becomes safe on exactly this day.
        PinToday(Day(6, 10));
        QRPreview::RegisterPreviewHandler(Recorder);
        // With VEK_SHOT_DIR set, each test's last report is kept there as a PDF to look at.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Recorder->PdfFile = QDir(shots).filePath(
                QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".pdf"));
        // The extra seed has to be loaded before the tables are copied into Before. Loaded
        // afterwards, its own rows would count as data written by a report and fail the check in
        // TearDown.
        LoadSeed(QStringLiteral("StandardReportsBatchUsage.xml"));
        for (const QString &t : WithholdingReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // Runs after a failed ASSERT in the test body too. The comparison comes first because it still
    // needs the open client database, and it uses EXPECT so that a difference doesn't skip the
    // resets after it.
    void TearDown() override
    {
        // No report writes client data.
        for (const QString &t : WithholdingReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // The handler, modal runner, clock and grouping flag are global and outlive the fixture.
        // Left in place, they would reach the next test, with a modal runner that may refer to
        // local variables of a finished one.
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<dbUtil::TClock>() = nullptr;
        ReportSelections::GroupByBusinessUnit = false;
        TCroppingClientTest::TearDown();
    }
    // Can be called again within a test to move the day; the new clock replaces the old one, and
    // reports run afterwards use it.
    static void PinToday(TDateTime Today)
    {
        // The added 0.4 makes it 09:36 instead of midnight, so a report that compares dates
        // without dropping the time of day gives a different result here. The day is captured by
        // value because the lambda outlives this call.
        Registry::Entry<dbUtil::TClock>() = [Today] { return Today + 0.4; };
    }
    // The columns of every detail row, "|"-joined.
    QStringList Rows(const QStringList &Printables) const
    {
        QStringList rows;
        for (const auto &r : Recorder->Rows) {
            QStringList cells;
            // A printable that a row doesn't have gives an empty cell instead of being left out,
            // so the number of separators stays fixed and a suppressed repeat shows up as in
            // "||||||Wild oats".
            for (const QString &p : Printables)
                cells << r.value(p);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The last column of the standard reports' detail rows (their printables have no names).
    QStringList Products() const
    {
        QStringList products;
        // Nameless printables share the empty key, with their texts separated by line breaks, so
        // the last piece is the last column. Calling last() is valid even for an empty text,
        // because split then still returns one empty piece.
        for (const auto &r : Recorder->Rows)
            products << r.value(QString()).split(u'\n').last();
        return products;
    }
    // Texts of the messages shown so far in this test. They accumulate over several report runs,
    // so tests compare the running count.
    QStringList Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

    // Shared because the preview handler registration takes the same object. Rows and Title
    // describe the latest report, while Calls keeps counting through the test.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    // Rows of each read table as they stood at the end of SetUp, keyed by table name.
    QMap<QString, QStringList> Before;
};

} // namespace

// Pure date rules, so no database or fixture is needed. Times of day are mixed in on purpose to
// pin down where a day begins and ends.
TEST(WithholdingRules, SafeDateExpiryAndTheLastDayShown)
{
    // 14 days from 1 March: listed on the 14th, gone on the safe date itself.
    const TDateTime applied = SysUtils::EncodeDate(2024, 3, 1);
    // The time of application is dropped before the period is added: 1 March at 0.6 of the day
    // plus 14 days is 15 March at midnight, not that afternoon.
    EXPECT_EQ(SafeDate(applied + 0.6, 14), SysUtils::EncodeDate(2024, 3, 15));
    // By day, the period must still be running: 14 March at 0.99 is listed and 15 March at 0.01 is
    // not, and a period of 0 isn't listed even on the day of application. By date, today plays no
    // part and any period above 0 passes, so 0.5 is still listed in 2030.
    const struct {
        bool ByDate;
        double Period;
        TDateTime Today;
        bool Listed;
    } cases[] = {{false, 14, SysUtils::EncodeDate(2024, 3, 14) + 0.99, true},
                 {false, 14, SysUtils::EncodeDate(2024, 3, 15) + 0.01, false},
                 {false, 0, applied, false},
                 {true, 0, SysUtils::EncodeDate(2030, 1, 1), false},
                 {true, 0.5, SysUtils::EncodeDate(2030, 1, 1), true}};
    for (const auto &c : cases)
        EXPECT_EQ(PassesWithholdFilter(c.ByDate, applied, c.Period, c.Today), c.Listed)
            << c.ByDate << " " << c.Period << " " << SysUtils::DateToStr(c.Today).toStdString();
    // REI 12 hours: from the end of the day without a stop time, else from the stop time.
    EXPECT_DOUBLE_EQ(REIExpiry(applied + 0.3, false, 0, 12), SysUtils::EncodeDate(2024, 3, 2) + 0.5);
    // A stop at 15:30 on 1 March plus 12 hours crosses midnight and gives 03:30 on 2 March. The
    // interval counts from the stop itself, not from the end of the day.
    EXPECT_DOUBLE_EQ(REIExpiry(applied, true, applied + 15.5 / 24, 12), SysUtils::EncodeDate(2024, 3, 2) + 3.5 / 24);
    // With neither a stop time nor an interval, the expiry is still the midnight that ends the day
    // of application, not the application time.
    EXPECT_DOUBLE_EQ(REIExpiry(applied, false, 0, 0), SysUtils::EncodeDate(2024, 3, 2));
}

TEST(WithholdingRules, DateRangesGoWhereTheTextsExpectThem)
{
    // The query is a union, so one range must go into the WHERE of the livestock half and another
    // into the HAVING of the chemical half. The test checks both by their position in the text.
    const QString sql = WithholdingPeriodsSQL(true, Day(6, 1), Day(6, 10));
    const int where = sql.indexOf(QLatin1String("WHERE (Consumables.WithHold > 0) AND (LS_MobRecs.TheDate >= "));
    // indexOf gives -1 for a missing text, which would pass the "comes before" check that follows.
    // Asserting a position above 0 first rules that out.
    ASSERT_GT(where, 0);
    EXPECT_LT(where, sql.indexOf(QLatin1String("UNION ALL")));
    // The two spaces before AND are part of the generated text, so a change in spacing alone fails
    // this search.
    const int having = sql.indexOf(QLatin1String("HAVING (ChemRecs.PABRID = 0)  AND (ChemRecs.TheDate >= "));
    ASSERT_GT(having, 0);
    EXPECT_LT(having, sql.indexOf(QLatin1String("ORDER BY")));
    // Without a range the text must come back unchanged, so the dates of 0 must not turn into
    // conditions.
    EXPECT_EQ(WithholdingPeriodsSQL(false, 0, 0), WithholdSQL);
    // Batch use: the kind, the actual records and the range as conditions; the sort order of the report.
    const QString batch = BatchUsageSQL(false, true, Day(5, 1), Day(5, 31));
    for (const char *part : {"(IsLivestock <> 0)", "PABRID = 0", "ORDER BY [batchno],[thedate],[farm],[pdk],[crop],[variety],[consumable]"})
        EXPECT_TRUE(batch.contains(QLatin1String(part))) << part << "\n" << batch.toStdString();
    EXPECT_FALSE(BatchUsageSQL(true, false, 0, 0).contains(QLatin1String("TheDate >=")));
}

TEST_F(WithholdingTest, TheCropsOwnPeriodWinsAndLivestockNeverUsesIt)
{
    TWHPLookup lookup;
    lookup.Load(QStringLiteral("VekLocal"));
    // A row for the product and crop replaces the default whether it is shorter, longer or 0;
    // without one the default stands. The lookup itself knows nothing of livestock: ConDrench with
    // CropWheat gives 1, and only the crop 0 carried by livestock rows keeps their default of 28.
    const struct {
        int ConID, CropID;
        double Default, Expected;
    } cases[] = {{ConChem, CropWheat, 14, 14},   // no row for wheat
                 {ConChem, CropBarley, 14, 7},   // shorter than the product's
                 {ConInsect, CropWheat, 21, 0},  // 0 wins too
                 {ConDrench, 0, 28, 28},         // livestock rows carry crop 0
                 {ConDrench, CropWheat, 28, 1},  // the key alone decides
                 {0, CropBarley, 5, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(lookup.EffectivePeriod(c.ConID, c.CropID, c.Default), c.Expected) << c.ConID << "/" << c.CropID;
}

// Each safe date is the application day plus the effective period: 1 June + 14 is 15 June, 5 June
// + 7 is 12 June, 8 June + 3 is 11 June, and 20 May + 28 is 17 June. All lie after the pinned 10
// June.
TEST_F(WithholdingTest, StillWithinTheirPeriodOnTheDay)
{
    WithholdingForms::PreviewWithholdingPeriodsReport(false, 0, 0);
    ASSERT_EQ(Recorder->Calls, 1) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Withholding Periods Report"));
    const QStringList columns = {QStringLiteral("txtPdk"),     QStringLiteral("txtTreatment"),
                                 QStringLiteral("txtAffectedItem"), QStringLiteral("txtTheDate"),
                                 QStringLiteral("txtRptWHP"),  QStringLiteral("txtRptSafeDate"),
                                 QStringLiteral("txtMethod"),  QStringLiteral("txtOperator")};
    // North's sprays, then South's feed and vet groups. The Vines spray is safe today and the Creek spray's wheat
    // period is 0; the vaccine has no period.
    EXPECT_EQ(Rows(columns),
              (QStringList{QStringLiteral("Top|Glyphosate|Wheat|%1|14|%2|Boom spray|%3").arg(D(6, 1), D(6, 15), JoName),
                           QStringLiteral("Top|Glyphosate|Barley|%1|7|%2||").arg(D(6, 5), D(6, 12)),
                           QStringLiteral("Hill|Hay ration|Steers|%1|3|%2||").arg(D(6, 8), D(6, 11)),
                           QStringLiteral("Hill|Drench|Steers|%1|28|%2||%3").arg(D(5, 20), D(6, 17), JoName)}));
    // The type headings are printed outside the detail rows, so they are looked for among all
    // printed texts and not in the columns.
    for (const char *type : {"CHEMICALS", "Supplementary Feeds", "Veterinary Treatments"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(type))) << type;

    // The day before the Vines spray's safe date it is still listed.
    PinToday(Day(6, 9));
    WithholdingForms::PreviewWithholdingPeriodsReport(false, 0, 0);
    EXPECT_TRUE(Rows(columns).contains(QStringLiteral("Vines|%1|Shiraz|%2|21|%3||").arg(InsectName, D(5, 20), D(6, 10))));
}

TEST_F(WithholdingTest, BetweenTwoDatesEveryRecordWithAPeriod)
{
    // The dates are passed later one first on purpose. The title and the rows show that the report
    // puts them in order itself.
    WithholdingForms::PreviewWithholdingPeriodsReport(true, Day(6, 10), Day(6, 1));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Withholding Periods Report: Between %1 and %2").arg(D(6, 1), D(6, 10)));
    // The Creek spray (wheat period 0) goes by the filter, the vaccine (no period) by the query.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTreatment")),
              (QStringList{QStringLiteral("Glyphosate"), QStringLiteral("Glyphosate"), QStringLiteral("Hay ration")}));
}

TEST_F(WithholdingTest, NothingWithinItsPeriodGivesTheNoteAndNoPreview)
{
    // By 1 December every period in the fixture has run out, so both listings come up empty.
    PinToday(Day(12, 1));
    WithholdingForms::PreviewWithholdingPeriodsReport(false, 0, 0);
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(Notes(), QStringList{WithholdingForms::NoRecordsText});
    WithholdingForms::PreviewRestrictedEntryReport(false, false, 0, 0);
    EXPECT_EQ(Recorder->Calls, 0);
    // One note per empty listing, counted over both runs. The count stays at 2 after the detailed
    // report below, which shows no note of its own.
    EXPECT_EQ(Notes().size(), 2);
    // The detailed report previews an empty report instead.
    WithholdingForms::PreviewChemicalWithholdingReport(true, Day(1, 31), Day(1, 1));
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_EQ(Notes().size(), 2);
}

TEST_F(WithholdingTest, TheDetailedReportShowsFurtherTargetsAndOperatorsOnly)
{
    WithholdingForms::PreviewChemicalWithholdingReport(true, Day(6, 10), Day(6, 1));
    ASSERT_EQ(Recorder->Calls, 1);
    // A column is left blank while its value repeats within one spray. Sam's first line prints
    // Ryegrass again because the target above it was Wild oats. The barley spray prints Glyphosate
    // again, although the product is the same, because it is a new record.
    const QStringList columns = {QStringLiteral("txtChemical"),   QStringLiteral("txtTheDate"),
                                 QStringLiteral("txtBatchNo"),    QStringLiteral("txtRptWHP"),
                                 QStringLiteral("txtRptSafeDate"), QStringLiteral("txtLabrName"),
                                 QStringLiteral("txtItemName")};
    // The first spray: two operators by two targets; the barley spray has neither; the Creek spray's period is 0.
    EXPECT_EQ(Rows(columns),
              (QStringList{QStringLiteral("Glyphosate|%1|GLY-01|14|%2|%3|Ryegrass").arg(D(6, 1), D(6, 15), JoName),
                           QStringLiteral("||||||Wild oats"),
                           QStringLiteral("|||||%1|Ryegrass").arg(SamName),
                           QStringLiteral("||||||Wild oats"),
                           QStringLiteral("Glyphosate|%1||7|%2||").arg(D(6, 5), D(6, 12))}));
    // Run again (as Print does): the remembered row starts empty.
    WithholdingForms::PreviewChemicalWithholdingReport(true, Day(6, 10), Day(6, 1));
    EXPECT_EQ(Recorder->Rows.front().value(QStringLiteral("txtChemical")), QStringLiteral("Glyphosate"));
}

TEST_F(WithholdingTest, PreHarvestIntervalsInTheHorticultureEdition)
{
    // Must be set before the dialog generates the report: the same WHP dialog then gives this
    // listing, with its rate and code columns, in place of the detailed one.
    Version::Flags().Horticulture = true;
    TREP_ChemWithholdForm dialog(QStringLiteral("WHP"));
    dialog.btDoIt->click();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Withholding Periods Report"));
    // Crop and variety share one cell, and the slash stays when there is no variety, as in
    // "Barley/". The feed and the drench don't appear here, only the chemical sprays.
    EXPECT_EQ(Rows({QStringLiteral("txtPdk"), QStringLiteral("txtAffectedItem"), QStringLiteral("txtRptSafeDate"),
                    QStringLiteral("lblRateText"), QStringLiteral("txtCACode")}),
              (QStringList{QStringLiteral("Top|Wheat/Mace|%1|1.50 L/ha|51234").arg(D(6, 15)),
                           QStringLiteral("Top|Barley/|%1|1.50 L/ha|51234").arg(D(6, 12))}));
}

TEST_F(WithholdingTest, ReEntryExpiryWithAndWithoutAStopTime)
{
    // The past two days: the Creek spray of 8 June only (no interval: the end of its day).
    WithholdingForms::PreviewRestrictedEntryReport(false, false, 0, 0);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Restricted Entry Interval/ No Entry Report: For sprays applied in the past 48 hours"));
    // In this format nn stands for minutes, because mm is the month.
    const QString format = SysUtils::FormatSettings().ShortDateFormat + QStringLiteral(" hh:nn");
    // Expected expiry text from a day and the hours after its midnight. For example, at(6, 2, 3.5)
    // is 03:30 on 2 June, where a 15:30 stop plus 12 hours ends up.
    const auto at = [&](int Month, int DayOfMonth, double Hours) {
        return SysUtils::FormatDateTime(format, Day(Month, DayOfMonth) + Hours / 24);
    };
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblExpiryText")), QStringList{at(6, 9, 0)});
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Planned Event")));

    // May and June with the planned events: the plan of 6 May is marked, the budget's spray never shows.
    WithholdingForms::PreviewRestrictedEntryReport(true, true, Day(6, 10), Day(5, 1));
    // The 12 hour sprays without a stop time run from the end of their day: 6 May gives 7 May at
    // 12:00. Those without an interval expire at midnight: 20 May gives 21 May at 00:00. The
    // planned and the actual spray of 6 May share a date and expiry, so the X alone tells them
    // apart.
    EXPECT_EQ(Rows({QStringLiteral("txtPdk"), QStringLiteral("txtTheDate"), QStringLiteral("lblExpiryText"),
                    QStringLiteral("lblPlannedText")}),
              (QStringList{QStringLiteral("Top|%1|%2|X").arg(D(5, 6), at(5, 7, 12)),
                           QStringLiteral("Top|%1|%2|").arg(D(5, 6), at(5, 7, 12)),
                           QStringLiteral("Top|%1|%2|").arg(D(6, 1), at(6, 2, 3.5)),
                           QStringLiteral("Top|%1|%2|").arg(D(6, 5), at(6, 6, 12)),
                           QStringLiteral("Creek|%1|%2|").arg(D(6, 8), at(6, 9, 0)),
                           QStringLiteral("Vines|%1|%2|").arg(D(5, 20), at(5, 21, 0))}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Planned Event")));
}

TEST_F(WithholdingTest, BatchUseOfChemicalsAndOfLivestock)
{
    // The same form serves both kinds. The second pass also shows that nothing of the chemical
    // listing remains, because the livestock products must match exactly.
    for (const bool chemicals : {true, false}) {
        TBatchUseForm dialog(chemicals);
        dialog.rbAllRecords->setChecked(true);
        EXPECT_FALSE(dialog.DatePanel1->isEnabled());
        dialog.btDoIt->click();
        EXPECT_EQ(Recorder->Title, chemicals ? QStringLiteral("Chemical Batch Number Usage Report")
                                             : QStringLiteral("Livestock Batch Number Usage Report"));
        EXPECT_EQ(Products(),
                  chemicals ? (QStringList{QStringLiteral("Glyphosate"), InsectName})
                            : (QStringList{QStringLiteral("Drench"), QStringLiteral("Vaccine")}));
        const QStringList batches = {chemicals ? QStringLiteral("GLY-01") : QStringLiteral("DR-7"),
                                     chemicals ? QStringLiteral("INS-3") : QStringLiteral("VAC-2")};
        for (const QString &b : batches)
            EXPECT_TRUE(Recorder->Texts.contains(b)) << b.toStdString();
    }
    // Between two dates: the range in the title, the drench of 20 May alone.
    TBatchUseForm dialog(false);
    // This dialog is new and no option is chosen, so the range must apply by default, unlike in
    // the loop above where all records were selected.
    dialog.DatePanel1->SetFromDate(Day(5, 1));
    dialog.DatePanel1->SetToDate(Day(5, 31));
    dialog.btDoIt->click();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Livestock Batch Number Usage Report %1 - %2").arg(D(5, 1), D(5, 31))));
    EXPECT_EQ(Products(), QStringList{QStringLiteral("Drench")}) << Recorder->Texts.join('|').toStdString()
                                                                 << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(WithholdingTest, TheDialogsInBothModesWithAndWithoutTheEnterprisePanel)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    {
        TREP_ChemWithholdForm whp(QStringLiteral("WHP"));
        EXPECT_EQ(whp.rbAll->text(), QStringLiteral("All Applications still within their Withholding Period."));
        EXPECT_EQ(whp.rbDate->text(), QStringLiteral("Applications between two dates, with a Withholding Period."));
        // isVisibleTo is used because the dialog is never shown here, and isVisible would be false
        // for every child, hidden or not.
        EXPECT_FALSE(whp.cbxIncludePlans->isVisibleTo(&whp));
        EXPECT_FALSE(whp.pnlRegions->isVisibleTo(&whp));
        EXPECT_FALSE(whp.DatePanel1->isEnabled());
        whp.rbDate->setChecked(true);
        EXPECT_TRUE(whp.DatePanel1->isEnabled());
        SaveShot(&whp, QStringLiteral("withholding-chemical-whp.png"));
    }
    // Outside the enterprise edition the setting is neither read nor written.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("ChemWithholdRepsGroupByBU"), false);
    // Set before the dialogs below are constructed, since the business unit panel is expected to
    // be visible without any further step.
    Version::Flags().UseEnterprise = true;
    {
        TREP_ChemWithholdForm rei(QStringLiteral("REI"));
        EXPECT_EQ(rei.windowTitle(), QStringLiteral("Re-Entry Interval"));
        EXPECT_EQ(rei.pnlTitle->text(), QStringLiteral("Re-Entry Interval"));
        EXPECT_EQ(rei.rbAll->text(), QStringLiteral("All Applications within the past 48 hours."));
        EXPECT_EQ(rei.rbDate->text(), QStringLiteral("Applications between two dates, with a Re-Entry Interval."));
        EXPECT_TRUE(rei.cbxIncludePlans->isVisibleTo(&rei));
        EXPECT_TRUE(rei.pnlRegions->isVisibleTo(&rei));
        EXPECT_FALSE(rei.chkClientGrouping->isChecked());
        EXPECT_FALSE(rei.chkClientGrouping->isEnabled());
        // setChecked works on a disabled box, whereas a simulated click would be ignored by Qt.
        // That lets the test change the setting although the box is disabled in this mode.
        rei.chkClientGrouping->setChecked(true);
        SaveShot(&rei, QStringLiteral("withholding-chemical-rei-enterprise.png"));
        // Generate passes the box on; the listing itself never groups by business unit.
        rei.btDoIt->click();
        EXPECT_FALSE(ReportSelections::GroupByBusinessUnit);
    }
    // Read after the dialog's scope has closed, by which time the setting must be stored. The
    // fallback is the opposite of the expected value, so a missing entry can't pass; the check
    // further down uses true for the same reason.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ChemWithholdRepsGroupByBU"), false));
    {
        TREP_WithholdForm plain;
        EXPECT_EQ(plain.pnlTitle->text(), QStringLiteral("Withholding Period Reports"));
        SaveShot(&plain, QStringLiteral("withholding-enterprise.png"));
        TBatchUseForm batch(true);
        EXPECT_EQ(batch.windowTitle(), QStringLiteral("Chemical Batch Number Usage Report"));
        SaveShot(&batch, QStringLiteral("withholding-batch-enterprise.png"));
    }
    Version::Flags().UseEnterprise = false;
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("WithholdRepsGroupByBU"), false);
    {
        // Ticking the box in this edition must leave the stored false as it is, which is checked
        // once both dialogs are gone.
        TREP_WithholdForm plain;
        plain.chkClientGrouping->setChecked(true);
        SaveShot(&plain, QStringLiteral("withholding-plain.png"));
        TBatchUseForm batch(false);
        SaveShot(&batch, QStringLiteral("withholding-batch-livestock.png"));
    }
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WithholdRepsGroupByBU"), true));
}

TEST_F(WithholdingTest, TheMenusOpenTheDialogsAndGenerateExportsThePages)
{
    StartupServices::Connect();
    // The program's preview window is in place now; the recorder stands in for it.
    QRPreview::RegisterPreviewHandler(Recorder);
    const QString pdf = QDir(Dir()).filePath(QStringLiteral("withholding.pdf"));
    // Replaces the file that SetUp may have chosen from VEK_SHOT_DIR, so this test's export goes
    // to its own directory.
    Recorder->PdfFile = pdf;
    QStringList seen;
    // Stands in for the modal loop, which would otherwise block the test. The button is found by
    // its object name, so renaming it would mean no click, no preview and a call count that falls
    // behind. The lambda refers to the local list seen and must not run once this test has ended.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        seen << Form->windowTitle();
        if (auto *generate = Form->findChild<QPushButton *>(QStringLiteral("btDoIt")))
            generate->click();
        return 2;
    });
    const struct {
        const char *Caption, *Screen;
        QVariantList Args;
        const char *Title;
    } commands[] = {
        {"Chemicals && &Drugs Withholding Period Reports...", "ShowWithholdingReports", {}, "Withholding Periods Report"},
        {"&Detailed Chemicals Withholding Reports...", "ShowChemicalIntervalReport", {QStringLiteral("WHP")},
         "Chemical Withholding Periods Report"},
        {"Chemicals Re-Entry Interval Report...", "ShowChemicalIntervalReport", {QStringLiteral("REI")},
         "Restricted Entry Interval/ No Entry Report: For sprays applied in the past 48 hours"},
        {"Chemical Batch Number Usage Report...", "ShowBatchUsageReport", {true}, ""},
        {"Livestock Batch Number Usage Report...", "ShowBatchUsageReport", {false}, ""},
    };
    int calls = 0;
    for (const auto &c : commands) {
        ScafoldCommands::OpenScreenFor(QLatin1String(c.Caption), QLatin1String(c.Screen), c.Args, QStringLiteral("test"));
        // The recorder's count runs on over all commands, so each one must lead to exactly one
        // preview. A command that opens no dialog or previews twice fails at its own step.
        EXPECT_EQ(Recorder->Calls, ++calls) << c.Screen;
        // An empty title in the table means that the title isn't checked for that command, which
        // is the case for the two batch reports.
        if (*c.Title) {
            EXPECT_EQ(Recorder->Title, QLatin1String(c.Title));
        }
    }
    // Order and number both count here. The first two commands open different dialogs that share
    // one window title, while the REI mode has its own.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Report Date Range Selection..."),
                                 QStringLiteral("Report Date Range Selection..."), QStringLiteral("Re-Entry Interval"),
                                 QStringLiteral("Chemical Batch Number Usage Report"),
                                 QStringLiteral("Livestock Batch Number Usage Report")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Connecting the services and opening screens leaves global state beyond what TearDown clears,
    // so it is reset here at the end of the test.
    Registry::Reset();
    ScafoldCommands::ResetScreens();
}

// Checks the exported page itself instead of the recorder's rows, first by its text and then as a
// picture.
TEST_F(WithholdingTest, TheSafeDatesReadBackFromThePDF)
{
    const QString pdf = QDir(Dir()).filePath(QStringLiteral("withholding.pdf"));
    Recorder->PdfFile = pdf;
    WithholdingForms::PreviewWithholdingPeriodsReport(false, 0, 0);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages.front().join(u'\n');
    // 1 June + 14, 5 June + 7 (barley), 8 June + 3, 20 May + 28.
    for (const QString &safe : {D(6, 15), D(6, 12), D(6, 11), D(6, 17)})
        EXPECT_TRUE(text.contains(safe)) << safe.toStdString() << "\n" << text.toStdString();
    // Either text may occur alone; together they would point to the Vines spray, whose period of
    // 21 days from 20 May ends on 10 June.
    EXPECT_FALSE(text.contains(D(6, 10)) && text.contains(QStringLiteral("Vines")));
    const QImage page = ReportTest::RenderPdfPage(pdf, 1, 72);
    // Catches changes in layout that leave the text as it is, so a deliberate change to the page
    // also needs a new control picture.
    EXPECT_TRUE(ReportTest::MatchesControl(page, QStringLiteral("withholding-periods.png"), 0.01));
}
