// The grower group's barley record on the cropping client: its eight sections (no defoliants, the fertilisers of
// actual records, the grain treatments inside the 170 days after harvest), the record's facts (the months' rain or
// "NR", the QA notes, the latest dates, the previous crop through PrevCropID or the season before), the framed lines
// (the title once per section, boxes as tall as their comments) and an area without a crop row showing nothing of
// the area before it.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/BarleyQA.h"
#include "vek/cropreports/forms/BarleyQAReport.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QDir>

using namespace CroppingFixture;
using namespace BarleyQA;
using FoodQA::TArea;

namespace {

// Both numbers are keys that several rows must share. Store ties the harvest record to the grain
// treatments. Gauge ties a paddock to its monthly rain, and the facts test sets that link itself,
// so until then Top has no gauge.
constexpr int Store = 1, Gauge = 5;

// SetUp adds units, chemicals, sprays and stored-grain treatments to the base client, then copies
// the tables the report reads. A test runs the sections, the record or the printed form over that
// data, and TearDown compares the tables with the copies. A test that writes to a table in
// ReadTables must therefore take that table's copy again.
class BarleyQAReportTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        // The base comes first because the later statements need its rows: the UPDATE of HarvRecs
        // changes a harvest that must already be there.
        TCroppingClientTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 1, True)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (6, 'L', 'Litres', "
                            "'L', 1, True)"));
        // The refresh and the area unit object come after the two unit rows, so that both can find
        // them. The printed rate "2 L/ha" is checked against these names.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        // Each chemical has its own type letter and its own name, so a name found in a section
        // shows how that letter was sorted. All four are applied in unit 6, the litres inserted
        // above.
        for (const auto &[id, name, type] : {std::tuple{821, "Defol D", "D"}, {822, "Herb H", "H"}, {823, "Wet W", "W"},
                                             {824, "Grain Guard", "T"}})
            Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, ApplUnits) VALUES "
                                "(1, %1, '%2', 1, '%3', 6)").arg(id).arg(QLatin1String(name), QLatin1String(type)));
        // The sprays become jobs 800 to 802, clear of the treatments' 810 to 812. Chemical 824
        // gets no spray here, so it can reach the record through the stored grain alone.
        int job = 800;
        for (const int con : {821, 822, 823})
            Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, "
                                "Rate) VALUES (1, %1, %2, '2024', 'A', %3, 0, %4, 2)")
                     .arg(job++).arg(PdkTop).arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 4, 1))).arg(con));
        // Top's wheat was harvested into the store on 6 May 2024; grain treated there on the day, 169 and 170 days on.
        Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm) VALUES (1, %1, 'Silo 1', True)").arg(Store));
        // The store on the harvest record is the link from Top's wheat to the treatments below,
        // which name a store and a season but no paddock.
        Exec(QStringLiteral("UPDATE HarvRecs SET HarvDestID = %1 WHERE PdkID = %2 AND [Year] = '2024'").arg(Store).arg(PdkTop));
        // This must stay equal to the base fixture's harvest date, because the day counts start
        // from it. The facts test expects the same 6 May.
        const TDateTime harvest = SysUtils::EncodeDate(2024, 5, 6);
        // The rate is the day count plus one, so it tells the treatments apart: 0, 169 and 170
        // days give rates 1, 170 and 171. Adding whole days to the date gives 6 May, 22 October
        // and 23 October.
        for (const auto &[j, days] : {std::pair{810, 0}, {811, 169}, {812, 170}}) {
            Exec(QStringLiteral("INSERT INTO InvChemRecs (ClientID, JobNo, HarvDestID, [Year], TheDate) VALUES (1, %1, %2, "
                                "'2024', %3)").arg(j).arg(Store).arg(dbUtil::DateToSQL(harvest + days)));
            Exec(QStringLiteral("INSERT INTO InvChemRecsDet (ClientID, JobNo, ConId, Rate, ApplUnits) VALUES (1, %1, 824, "
                                "%2, 6)").arg(j).arg(days + 1));
        }
        // Three lines of comments on the treatment that is listed.
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 811, 'Fumigated' & Chr(13) & Chr(10) & "
                            "'Sealed' & Chr(13) & Chr(10) & 'Vented')"));
        QRPreview::RegisterPreviewHandler(Recorder);
        // The copies are taken after the last insert, so that the set-up's own rows don't count as
        // changes made by the report.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // The tables are read again while the client is still open, before the base takes it down.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        dbRecs::FreeGlobalAreaUnitObject();
        TCroppingClientTest::TearDown();
    }
    // Runs one section by its title, as SQL plus filter for the area, and gives its rows as
    // "Item|Rate", for example "Herb H|2". The SQL is run directly, so no form or printing is
    // involved.
    QStringList Items(const QString &Title, const TArea &Area)
    {
        for (const FoodQA::TSqlData &s : BuildSections())
            if (s.Title == Title) {
                TovQuery q;
                q.SetDatabaseName(dbUtil::CurrentDataAlias);
                q.SetSQL(FoodQA::SectionSQL(s, Area));
                // The filter is set and switched on before Open, so the loop below meets just the
                // rows of this area.
                q.SetFilter(FoodQA::SectionFilter(Area));
                q.SetFiltered(true);
                q.Open();
                QStringList items;
                for (q.First(); !q.Eof(); q.Next())
                    items << q.FieldByName(QStringLiteral("Item"))->AsString() + QLatin1Char('|') +
                                 q.FieldByName(QStringLiteral("Rate"))->AsString();
                return items;
            }
        // A title that matches no section gives this text instead of an empty list, so a renamed
        // section can't pass for one without rows.
        return {QStringLiteral("no section")};
    }
    const QStringList ReadTables = {QStringLiteral("ChemRecs"), QStringLiteral("HarvRecs"), QStringLiteral("CropStats"),
                                    QStringLiteral("InvChemRecs"), QStringLiteral("MonthTot")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    // Table name to its rows, as they stood at the end of SetUp or when a test last copied them.
    QMap<QString, QStringList> Before;
    const TArea TopWheat{FarmNorth, PdkTop, QStringLiteral("2024"), QStringLiteral("A")};
};

} // namespace

TEST_F(BarleyQAReportTest, TheSectionsLeaveOutDefoliantsAndTakeTheTreatmentsAfterHarvest)
{
    const std::vector<FoodQA::TSqlData> sections = BuildSections();
    // The check stops the test on another count, because sections[5] and back() are read further
    // down.
    ASSERT_EQ(sections.size(), 8u);
    // The rows of all the sections are put together, so a defoliant would be found even if it had
    // slipped into another section.
    QStringList all;
    for (const auto &s : sections)
        all << Items(s.Title, TopWheat);
    EXPECT_TRUE(all.filter(QStringLiteral("Defol D")).isEmpty()) << all.join(',').toStdString();
    EXPECT_EQ(Items(QStringLiteral("Herbicides"), TopWheat), QStringList{QStringLiteral("Herb H|2")});
    // Contains is used here because this section may list other rows beside the wetter; the
    // herbicides must match exactly.
    EXPECT_TRUE(Items(QStringLiteral("Other Chemicals"), TopWheat).contains(QStringLiteral("Wet W|2")));
    EXPECT_EQ(sections[5].OperationID, 1003);
    // The fertiliser of the actual records only (the fixture's recommendation of 70 is left out).
    EXPECT_EQ(Items(QStringLiteral("Fertilisers"), TopWheat), QStringList{QStringLiteral("Urea|80")});
    // On the harvest's day: not yet; 169 days on: listed; 170 days on: too late.
    EXPECT_EQ(Items(QStringLiteral("Grain Treatments"), TopWheat), QStringList{QStringLiteral("Grain Guard|170")});
    EXPECT_EQ(sections.back().OperationName, QStringLiteral("Grain Treatments"));
}

TEST_F(BarleyQAReportTest, TheRecordsFactsForACropArea)
{
    // The first reading is made before the gauge, notes and previous crop are written, so it shows
    // what each fact falls back to.
    TRecord r = RecordFor(TopWheat);
    ASSERT_TRUE(r.CropFound);
    // Without a gauge each of the twelve months reads "NR", not zero or blank.
    EXPECT_EQ(r.MonthRain, QStringList(12, QStringLiteral("NR")));
    EXPECT_EQ(r.DateHarvested, SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(r.DateWinrowed, QStringLiteral("N/A"));
    EXPECT_EQ(r.Variety, QStringLiteral("Mace"));
    EXPECT_EQ(r.Generation, QStringLiteral("N/A"));
    EXPECT_EQ(r.DatePurchased, QStringLiteral("N/A"));
    // No previous crop on the sowing: Top's first crop row of 2023.
    EXPECT_TRUE(r.PreviousCrop == QLatin1String("Wheat") || r.PreviousCrop == QLatin1String("Barley")) << r.PreviousCrop.toStdString();
    // The gauge's months, the crop's notes and the sowing's own previous crop.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = %1 WHERE PdkID = %2").arg(Gauge).arg(PdkTop));
    // The twelve totals are all different, so months read in the wrong order would show at the
    // first or the last one.
    Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, MayTot, JunTot, "
                        "JulTot, AugTot, SepTot, OctTot, NovTot, DecTot) VALUES (1, %1, '2024', 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                        "10, 11, 12)").arg(Gauge));
    // The quotation marks inside the note check that it comes back unchanged. AcquirersNotes is
    // the column that feeds GeneralComments.
    Exec(QStringLiteral("INSERT INTO CropQANotes (ClientID, PdkID, [Year], CropCode, WeatherNotes, AcquirersNotes) VALUES "
                        "(1, %1, '2024', 'A', 'Hail in \"March\"', 'Plump grain')").arg(PdkTop));
    Exec(QStringLiteral("UPDATE CropRecs SET PrevCropID = %1 WHERE PdkID = %2 AND [Year] = '2024'").arg(CropBarley).arg(PdkTop));
    // This test has just added a MonthTot row itself, so the copy is taken again; otherwise
    // TearDown would report the row as a change.
    Before[QStringLiteral("MonthTot")] = QueryRows(QStringLiteral("SELECT * FROM MonthTot"));
    // The record is built anew from the tables, so the second reading picks up the rows written
    // since the first.
    r = RecordFor(TopWheat);
    EXPECT_EQ(r.MonthRain.first(), QStringLiteral("1"));
    EXPECT_EQ(r.MonthRain.last(), QStringLiteral("12"));
    EXPECT_EQ(r.WeatherNotes, QStringLiteral("Hail in \"March\""));
    EXPECT_EQ(r.GeneralComments, QStringLiteral("Plump grain"));
    EXPECT_EQ(r.PreviousCrop, QStringLiteral("Barley"));
    EXPECT_EQ(TextOrNotApplicable(QString()), QStringLiteral("N/A"));
}

TEST_F(BarleyQAReportTest, TheRecordPrintsEachAreaAndClearsWhatTheAreaBeforeShowed)
{
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("barley.pdf"));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("barley.pdf"));
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep4>();
    // Crop "Z" has no crop row and comes after the wheat on the same paddock and season. In this
    // order, anything the form kept from the first area would show on the second page.
    form->Areas = {TopWheat, {FarmNorth, PdkTop, QStringLiteral("2024"), QStringLiteral("Z")}};
    form->Sections = BuildSections();
    form->QR.Preview();
    // Both areas go out in one preview, as two pages of the same document.
    ASSERT_EQ(Recorder->Calls, 1);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // The count is asserted because pages[0] and pages[1] are read next.
    ASSERT_EQ(pages.size(), 2u);
    const QString top = pages[0].join('\n'), none = pages[1].join('\n');
    for (const char *text : {"1. VARIETY", "Mace", "2. PARTNER DETAIL", "5. CHEMICAL AND FERTILISER APPLICATIONS",
                             "Herbicides", "Herb H", "Grain Treatments", "Grain Guard", "Fumigated", "6. WEATHER RECORDS",
                             "NR", "7. HARVEST", "8. GENERAL COMMENTS", "I hereby certify", "SIGNED"})
        EXPECT_TRUE(top.contains(QLatin1String(text))) << text << "\n" << top.toStdString();
    // The renderer counts pages from 1, so this is the wheat's page, which is pages[0] in the
    // texts.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("barley-qa-record-page.png"), 0.01));
    // The section's title and the headings once.
    EXPECT_EQ(top.count(QLatin1String("Date Applied")), 1);
    EXPECT_EQ(top.count(QLatin1String("Other Chemicals")), 1);
    EXPECT_TRUE(top.contains(QStringLiteral("2 L/ha"))) << top.toStdString();
    // An area without a crop row: the note, and none of the wheat's facts.
    EXPECT_TRUE(none.contains(QLatin1String("1. VARIETY")));
    // One word each from the variety, the chemicals and the rain, so leftovers from different
    // parts of the record would be caught.
    for (const char *text : {"Mace", "Herb H", "NR"})
        EXPECT_FALSE(none.contains(QLatin1String(text))) << text << "\n" << none.toStdString();
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("No Data Found...? "));
    // The treatment's three lines of comments made its boxes three high; it was the last line printed.
    EXPECT_EQ(form->info->Height(), 60);
    // The date box is as tall as the comments box although its own text is one line: three lines
    // at 20 each make 60, and the row's boxes grow together.
    EXPECT_EQ(form->lblDate->Height(), 60);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(BarleyQAReportTest, NoAreasGiveTheNote)
{
    // With an empty list of areas the call must stop before the preview: no report is recorded,
    // and the user gets exactly one message.
    TStringList areas;
    BarleyQAReport::ShowQXRBarleyQAReport(areas);
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages.first().Text.startsWith(QLatin1String("There were no records found using your Report Options.")));
}
