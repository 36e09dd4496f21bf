// The harvest delivery reports on the cropping client: the selector's step 2 lists by entry, the standard reports
// with a column per chosen monitoring item and its quantity-weighted mean, and the destination listings that total
// the delivered quantities in one common unit (tonnes and kilograms in kilograms; bales with tonnes, or a crop
// without a harvest unit, as not available with the page note). Plans never appear; no report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/HarvestReports.h"
#include "vek/cropreports/forms/HarvestReportForms.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/StandardReports.h"
#include "vek/reports/forms/StdReport.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

using namespace CroppingFixture;

namespace {

// The unit ids must equal the UnitID values that SetUp writes out as text in its Units rows: 2 for
// kilograms, 3 for tonnes and 30 for bales. Changing one side alone would leave a crop's
// HarvestUnit pointing at a unit that is not in the table.
constexpr int Kg = 2, Tonne = 3, Bale = 30, CropHay = 75, CropOats = 76, VarietyHay = 751, VarietyOats = 761,
              VarietyBaudin = 601;
// The destination ids do not follow the alphabet (Stock Feeders is 82, Oat Buyer 83), and neither
// do the item ids (Protein 1, Moisture 2). The list checks can therefore tell sorting by name from
// sorting by id.
constexpr int GrainCo = 81, StockFeeders = 82, OatBuyer = 83, Protein = 1, Moisture = 2, Screenings = 3;

// Gives each test the same seven deliveries, six actual and one of a plan, with a recorder
// registered as the preview handler. The expected totals, means and revenues in the tests are
// worked out from exactly these rows, so adding or changing a delivery shifts figures in several
// tests at once.
class HarvestReportsTest : public TCroppingClientTest {
protected:
    // Builds the data in dependency order: seed, units, crops and varieties, sowings,
    // destinations, monitoring items, then the deliveries that refer to them all. The snapshot
    // comes last so that it holds the finished state.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        LoadSeed(QStringLiteral("StandardReportsHarvestAndStaff.xml"));
        // Clears the harvest records that earlier set-up may have left, so that the totals rest
        // only on the deliveries added below.
        Exec(QStringLiteral("DELETE FROM HarvRecs"));
        // Scale is relative within a Type: 1000000 for a tonne over 1000 for a kilogram makes 1 t
        // = 1000 kg. The bale has a Type of its own, so its scale of 1 has no relation to the
        // weights, which is what the not available cases depend on.
        for (const char *row : {"(2, 'kg', 'kilograms', 'M', 1000, True, False, False)",
                                "(3, 't', 'tonnes', 'M', 1000000, True, False, False)",
                                "(30, 'bale', 'bales', 'B', 1, True, False, False)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") + QLatin1String(row));
        Units::UseMetricUnits = true;
        // Reloads the units after the rows were inserted by plain SQL, so that the list the
        // reports work with contains them.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = %1 WHERE CropID = %2").arg(Tonne).arg(CropWheat));
        Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = %1 WHERE CropID = %2").arg(Kg).arg(CropBarley));
        // The oats get harvest unit 0, which stands for a crop without one; the hay gets bales.
        // These two crops supply the quantities that cannot be brought to kilograms.
        for (const auto &[crop, variety, name, unit] : {std::tuple{CropHay, VarietyHay, "Hay", Bale},
                                                        {CropOats, VarietyOats, "Oats", 0}}) {
            Exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, HarvestUnit) VALUES (1, %1, '%2', %3)")
                     .arg(crop).arg(QLatin1String(name)).arg(unit));
            Exec(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, %1, %2, "
                                "'Common')").arg(variety).arg(crop));
        }
        // The crop list offers crops sown: the hay, the oats and Baudin barley too.
        Exec(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, %1, %2, "
                            "'Baudin')").arg(VarietyBaudin).arg(CropBarley));
        // PABRID 0 marks these sowings as actual, in contrast to the plan's BudgetID. All three
        // are on the creek paddock, though some of the deliveries of these crops come from the top
        // one.
        for (const auto &[code, crop, variety] : {std::tuple{"H", CropHay, VarietyHay}, {"O", CropOats, VarietyOats},
                                                  {"M", CropBarley, VarietyBaudin}})
            Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PABRID) "
                                "VALUES (1, %1, '2024', '%2', %3, %4, 10, 0)")
                     .arg(PdkCreek).arg(QLatin1String(code)).arg(crop).arg(variety));
        for (const auto &[id, name] : {std::pair{GrainCo, "GrainCo"}, {StockFeeders, "Stock Feeders"}, {OatBuyer, "Oat Buyer"}})
            Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
                                "(1, %1, '%2', 0, 0)").arg(id).arg(QLatin1String(name)));
        // The short name is the first four letters of the item, giving Prot, Mois and Scre. The
        // tests look for these as column headings, so renaming an item changes the expected
        // headings too.
        for (const auto &[id, item] : {std::pair{Protein, "Protein"}, {Moisture, "Moisture"}, {Screenings, "Screenings"}})
            Exec(QStringLiteral("INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item, ShortName) VALUES (1, %1, '%2', "
                                "'%3')").arg(id).arg(QLatin1String(item)).arg(QLatin1String(item).left(4)));
        // GrainCo: 10 t and 20 t of wheat with protein and moisture, 5000 kg of barley without monitoring; Stock
        // Feeders: 40 bales of hay and 2 t of wheat; the oat buyer 3 loads of a crop without harvest unit; a
        // plan's 999 t never.
        Delivery(8001, PdkTop, CropWheat, VarietyMace, GrainCo, 10, QStringLiteral("APW"), 300, 1, 0, {{Protein, 11}, {Moisture, 10}});
        // One load with two monitoring values. It must still come out as a single row with two
        // filled columns, which the query test checks through this receipt, R8002.
        Delivery(8002, PdkCreek, CropWheat, VarietyMace, GrainCo, 20, QStringLiteral("H2"), 320, 3, 0, {{Protein, 12.5}, {Moisture, 9}});
        Delivery(8003, PdkCreek, CropBarley, VarietyBaudin, GrainCo, 5000, QStringLiteral("F1"), 0.25, 5, 0, {});
        Delivery(8004, PdkTop, CropHay, VarietyHay, StockFeeders, 40, QStringLiteral("AH"), 80, 6, 0, {});
        Delivery(8005, PdkCreek, CropWheat, VarietyMace, StockFeeders, 2, QStringLiteral("FEED"), 200, 7, 0, {{Protein, 9}});
        Delivery(8006, PdkTop, CropOats, VarietyOats, OatBuyer, 3, QStringLiteral("OA1"), 250, 8, 0, {});
        // BudgetID makes this a plan's record. Its quantity and price are both 999, a figure found
        // in no other delivery, so a plan that slips into a report shows up in a plain text
        // search.
        Delivery(8007, PdkTop, CropWheat, VarietyMace, GrainCo, 999, QStringLiteral("APW"), 999, 9, BudgetID, {{Protein, 99}});
        // From here on each preview goes to the recorder, which the tests read for the number of
        // calls, the printed texts and, where a file name is set, the PDF.
        QRPreview::RegisterPreviewHandler(Recorder);
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // Runs even when an ASSERT has ended a test early, so both the check for unchanged data and
    // the clearing of global state belong here and not at the end of the tests.
    void TearDown() override
    {
        // The comparison has to come before the base class tears down, while the client data can
        // still be queried.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // The handler, the selections and the units list are global and would otherwise carry over
        // into the next test.
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        Units::DestroyUnitsList();
        TCroppingClientTest::TearDown();
    }
    // Adds one delivery of 2024 in December, with Key as both job number and record key and "R"
    // plus Key as the receipt, so 8001 prints as R8001. The crop code is 'A' whatever the crop;
    // the crop is told by CropID and VarietyID. PABRID is 0 for an actual delivery.
    void Delivery(int Key, int Pdk, int Crop, int Variety, int Dest, double Quantity, const QString &Class, double Price,
                  int Day, int PABRID, std::initializer_list<std::pair<int, double>> Values)
    {
        // The parameter :K occurs twice in the statement and is bound once. The date is put into
        // the text by DateToSQL through %1 instead of being bound.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, "
                                            "VarietyID, HarvDestID, PABRID, HarvRecsKey, Receipt, Class, TotUnits, "
                                            "UnitPrice, TheDate) VALUES (1, :K, :P, '2024', 'A', :C, :V, :D, :B, :K, "
                                            ":R, :L, :Q, :U, %1)")
                                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 12, Day))),
                             {{QStringLiteral("K"), Key}, {QStringLiteral("P"), Pdk}, {QStringLiteral("C"), Crop},
                              {QStringLiteral("V"), Variety}, {QStringLiteral("D"), Dest}, {QStringLiteral("B"), PABRID},
                              {QStringLiteral("R"), QStringLiteral("R%1").arg(Key)}, {QStringLiteral("L"), Class},
                              {QStringLiteral("Q"), Quantity}, {QStringLiteral("U"), Price}});
        // An empty list writes no HarvRecsMon row at all. Such a load, like the barley of 8003, is
        // kept in a report only if the query does not demand a monitoring row.
        for (const auto &[item, value] : Values)
            Exec(QStringLiteral("INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, %1, "
                                "%2, %3)").arg(Key).arg(item).arg(value));
    }
    // Chooses the entries of List whose texts are given (every other one unchosen).
    static void Choose(QListWidget *List, const QStringList &Texts)
    {
        // A text that matches no entry is passed over silently, so a misspelt name, or a list
        // still showing the other kind of entries, leaves nothing chosen. Callers switch the
        // report entry first and choose afterwards.
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Texts.contains(List->item(i)->text()));
    }
    // Returns the texts in the order shown, so comparing with an expected list checks the sorting
    // as well as the contents.
    static QStringList Entries(const QListWidget *List)
    {
        QStringList entries;
        for (int i = 0; i < List->count(); ++i)
            entries << List->item(i)->text();
        return entries;
    }
    // The year is chosen only after the form is shown, since Choose can select only what is
    // already in the list. The choice of 2024 is also what appears at the end of the expected
    // report titles.
    std::unique_ptr<THarvestReportsForm> Selector()
    {
        auto form = T_ReportSelector::Create<THarvestReportsForm>();
        form->show();
        Choose(form->YearList, {QStringLiteral("2024")});
        return form;
    }
    // Joins the printed texts with a bar, so that neighbouring texts can be searched for together:
    // "35000|kg" is a total directly followed by its unit. Recorder->Texts.contains, by contrast,
    // wants one whole text.
    QString Text() const { return Recorder->Texts.join(u'|'); }
    // The tables compared before and after each test. A test that has to change one of them itself
    // must renew its entry in Before.
    const QStringList ReadTables = {QStringLiteral("HarvRecs"), QStringLiteral("HarvRecsMon"), QStringLiteral("CropNames")};
    // Calls keeps counting through a test, while Texts holds the latest preview only; the tests
    // rely on both, for instance when a heading of the first run must be absent from the second.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace

// Checks the selector alone, without running a report: the entries, the step titles, and what the
// item list offers for each kind of entry.
TEST_F(HarvestReportsTest, TheSelectorOffersMonitoringItemsOrDestinationsByEntry)
{
    auto form = Selector();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Harvest Reports"));
    QStringList reports;
    for (int i = 0; i < form->cbReportList->count(); ++i)
        reports << form->cbReportList->itemText(i);
    // The order matters beyond this check, because the tests pick a report by its index: 1 for
    // grades, 2 for paddocks, 3 for destinations and 4 for destination with grade.
    EXPECT_EQ(reports, (QStringList{QStringLiteral("Harvest Deliveries : Grouped By Crops"),
                                    QStringLiteral("Harvest Deliveries : Grouped By Grades"),
                                    QStringLiteral("Harvest Deliveries : Grouped By Paddocks"),
                                    QStringLiteral("Harvest Deliveries : Grouped By Destinations"),
                                    QStringLiteral("Harvest Deliveries : Grouped By Destination/Grade")}));
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 Select Monitoring Items "));
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Crop Selection "));
    EXPECT_EQ(Entries(form->AvailableItems),
              (QStringList{QStringLiteral("Moisture"), QStringLiteral("Protein"), QStringLiteral("Screenings")}));
    // The hay is offered because SetUp added a sowing for it; an entry reads as crop, colon,
    // variety.
    EXPECT_TRUE(Entries(form->AvailableAreas).contains(QStringLiteral("Hay: Common")));
    // Only when VEK_SHOT_DIR is set is a picture of the form saved. Nothing is compared with it,
    // so the test's result does not depend on it.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("harvest-selector.png")));
    // A choice survives a change to another monitoring entry; the destination entries list the destinations.
    Choose(form->AvailableItems, {QStringLiteral("Protein")});
    form->cbReportList->setCurrentIndex(2);
    EXPECT_EQ(form->TheStory->text(), QStringLiteral("This report lists harvest deliveries showing harvest monitoring "
                                                     "items The report groups records by their originating paddock. "));
    // Paddocks, like crops, is a monitoring entry, so the item list keeps its Protein selection.
    // Moving on to index 3 replaces the contents with destinations.
    ASSERT_EQ(form->AvailableItems->selectedItems().size(), 1);
    form->cbReportList->setCurrentIndex(3);
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 Select Harvest Destinations "));
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{QStringLiteral("GrainCo"), QStringLiteral("Oat Buyer"),
                                                          QStringLiteral("Stock Feeders")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Runs two of the monitoring entries from the same form and checks that columns and means follow
// the items chosen at the time of each run.
TEST_F(HarvestReportsTest, TheStandardReportsShowAColumnAndAWeightedMeanForEachChosenItem)
{
    auto form = Selector();
    Choose(form->AvailableItems, {QStringLiteral("Protein"), QStringLiteral("Moisture")});
    // The file name must be set before the click, because the recorder writes the PDF during the
    // preview. The test reads the file back further down.
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("harvest.pdf"));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Harvest Deliveries : Grouped By Crops 2024")));
    // Headings are the short names; Screenings was not chosen and has no column.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Prot"))) << Text().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Mois"))) << Text().toStdString();
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Scre")));
    // Wheat's protein weighted by quantity: (10 x 11 + 20 x 12.5 + 2 x 9) / 32; moisture (10 x 10 + 20 x 9) / 32
    // (the load without moisture counts 0); barley has no values.
    const double protein = (10 * 11 + 20 * 12.5 + 2 * 9) / 32.0, moisture = (10 * 10 + 20 * 9) / 32.0;
    // Protein comes to 378 / 32 = 11.8125 and moisture to 280 / 32 = 8.75; leaving the 2 t without
    // moisture out of the divisor would give 9.33 instead. 12.5 and 11 are values of single loads.
    // Formatting with the report's own mask keeps rounding from causing a difference.
    for (const double v : {protein, moisture, 12.5, 11.0})
        EXPECT_TRUE(Recorder->Texts.contains(SysUtils::FormatFloat(HarvestReports::MonitoringMask, v)))
            << v << "\n" << Text().toStdString();
    // Searches the joined text, so the plan's figure is found even as part of a longer text.
    EXPECT_FALSE(Text().contains(QStringLiteral("999")));
    // Reads the PDF itself, so the mean must have been drawn on the first page and not merely
    // handed to a report control.
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages.front().join('\n').contains(SysUtils::FormatFloat(HarvestReports::MonitoringMask, protein)));

    // Moisture alone: no protein column; by grades, the classes group.
    Choose(form->AvailableItems, {QStringLiteral("Moisture")});
    // The grades entry also works with monitoring items, so the choice of Moisture made just
    // before is still in force when the report runs.
    form->cbReportList->setCurrentIndex(1);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Harvest Deliveries : Grouped By Grades 2024")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Prot")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Mois")));
    for (const char *cls : {"APW", "H2", "F1", "AH"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(cls))) << cls;
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Runs the destination listing for several choices of destination on one form, then checks a
// printed page, then the listing by class in summary style.
TEST_F(HarvestReportsTest, DestinationsTotalInTheSmallerUnitOrShowNotAvailableWithThePageNote)
{
    auto form = Selector();
    // This has to precede the choice of destinations: until the entry changes, the item list holds
    // monitoring items and Choose would find none of the names.
    form->cbReportList->setCurrentIndex(3);
    // One choice of destinations with the totals expected in printing order and whether the page
    // note must appear.
    struct Case {
        QStringList Destinations;
        QStringList Totals; // the destinations' totals, then the report's
        bool Note;
    };
    // GrainCo's 10 t and 20 t are 30000 kg, and with 5000 kg of barley make 35000. Stock Feeders
    // mixes 40 bales with 2 t. In the last case GrainCo keeps its own total, while the report's
    // total is lost because one destination under it has none.
    const Case cases[] = {
        // Tonnes and kilograms: kilograms, for the destination and the report.
        {{QStringLiteral("GrainCo")}, {QStringLiteral("35000|kg"), QStringLiteral("35000|kg")}, false},
        // Bales with tonnes, then a crop without harvest unit: not available, and so is the report.
        {{QStringLiteral("Stock Feeders")}, {QStringLiteral("* n/a"), QStringLiteral("* n/a")}, true},
        {{QStringLiteral("Oat Buyer")}, {QStringLiteral("* n/a"), QStringLiteral("* n/a")}, true},
        {{QStringLiteral("GrainCo"), QStringLiteral("Stock Feeders")},
         {QStringLiteral("35000|kg"), QStringLiteral("* n/a"), QStringLiteral("* n/a")}, true},
    };
    int calls = 0;
    for (const Case &c : cases) {
        Choose(form->AvailableItems, c.Destinations);
        form->btDoItClick();
        // The counter rises with each case, which proves that the click produced a new preview and
        // that the texts are not those of the case before.
        ASSERT_EQ(Recorder->Calls, ++calls);
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Harvest Summary Report : Listed By Destinations & Crops 2024")));
        const QString text = Text();
        // Each search starts behind the previous hit, so two equal totals need two separate
        // occurrences and their order counts. If a total is not found, at is -1 and the maximum
        // keeps the search position from falling back to the start.
        int from = 0;
        for (const QString &total : c.Totals) {
            const int at = int(text.indexOf(total, from));
            EXPECT_GE(at, 0) << c.Destinations.join(',').toStdString() << ": " << total.toStdString() << "\n"
                             << text.toStdString();
            from = std::max(from, at + 1);
        }
        // Checks both directions: the note must be there when a total is not available, and must
        // be absent when all quantities convert.
        EXPECT_EQ(text.contains(QStringLiteral("* = Unable to convert all Harvest quantities to a base Unit")), c.Note)
            << c.Destinations.join(',').toStdString();
        // R8007 is the receipt of the plan's delivery to GrainCo, so the first and last cases
        // would reveal it.
        EXPECT_FALSE(text.contains(QStringLiteral("R8007")));
    }
    // The crop totals in their own units, a crop per group.
    Choose(form->AvailableItems, {QStringLiteral("GrainCo")});
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("destinations.pdf"));
    // With VEK_SHOT_DIR set the PDF goes to that directory instead of the test's own, and the
    // checks below read it from there.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("harvest-destinations.pdf"));
    form->btDoItClick();
    const QString page = ReportTest::PdfPageTexts(Recorder->PdfFile).front().join('\n');
    // The crop totals stay in the crop's unit with two decimals, 30.00 for wheat in tonnes and
    // 5,000.00 for barley in kilograms. The converted total is printed without a thousands
    // separator.
    for (const char *t : {"Destination :", "GrainCo", "Crop :", "Wheat", "30.00", "5,000.00", "Destination Total :",
                          "35000", "Report Total :"})
        EXPECT_TRUE(page.contains(QLatin1String(t))) << t << "\n" << page.toStdString();
    // Compares the rendered first page with the stored control picture at a tolerance of 0.01,
    // which catches shifts of layout that the text checks cannot.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("harvest-destinations.png"), 0.01));
    // Keeps the summary run below from writing over the PDF just checked.
    Recorder->PdfFile.clear();

    // By class: the revenue of every group; the summary style keeps the totals only.
    form->cbReportList->setCurrentIndex(4);
    // Item 1 is the summary style. The receipt R8001 serves as the sign of a detail line and must
    // be gone, while GrainCo remains chosen from the run before.
    form->FullorSummary->SetItemIndex(1);
    form->btDoItClick();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Harvest Summary Report : Listed By Destinations & Harvest Classes 2024")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("R8001")));
    // 10 x 300 + 20 x 320 + 5000 x 0.25.
    for (const double v : {3000.0, 6400.0, 1250.0, 10650.0})
        EXPECT_TRUE(Recorder->Texts.contains(SysUtils::FormatFloat(QStringLiteral("#,##0.00"), v))) << v << "\n"
                                                                                                   << Text().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("35000")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Looks at the text of the query first and then opens it, since a column placed in only some of
// the clauses may read well and yet not run.
TEST_F(HarvestReportsTest, TheHarvestUnitJoinsTheColumnsTheGroupingAndTheSort)
{
    const QString sql = HarvestReports::ReportSQL(HarvestReports::heByDestinations, false, 0, 0);
    // Finds where each clause starts so that the text can be cut there. indexOf gives -1 for a
    // clause that is absent, and the assertion on their order stops the test before such a
    // position is used.
    const int from = int(sql.indexOf(QStringLiteral(" FROM "))), group = int(sql.indexOf(QStringLiteral(" GROUP BY "))),
              order = int(sql.indexOf(QStringLiteral(" ORDER BY "))), pivot = int(sql.indexOf(QStringLiteral(" PIVOT ")));
    ASSERT_TRUE(from > 0 && group > from && order > group && pivot > order) << sql.toStdString();
    // Everything before FROM must end with the unit, the next check cuts before ORDER BY to see
    // the end of the grouping, and the third cuts before PIVOT to see the end of the sort. A
    // selected column that is not aggregated has to be in GROUP BY for the query to run.
    EXPECT_TRUE(sql.left(from).endsWith(QStringLiteral(",CropNames.HarvestUnit"))) << sql.toStdString();
    EXPECT_TRUE(sql.left(order).endsWith(QStringLiteral(", CropNames.HarvestUnit"))) << sql.toStdString();
    EXPECT_TRUE(sql.left(pivot).trimmed().endsWith(QStringLiteral(", CropNames.HarvestUnit"))) << sql.toStdString();
    EXPECT_TRUE(sql.mid(order, pivot - order).startsWith(QStringLiteral(" ORDER BY [HarDsLstAll].[destination]"), Qt::CaseInsensitive))
        << sql.toStdString();
    // The text opens: between the dates one row per actual delivery with its unit, sorted by destination, the
    // loads without monitoring values kept.
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The dates take in 3 to 6 December with both ends included: R8002 is of the 3rd and R8004 of
    // the 6th. R8001 of the 1st and R8005 of the 7th fall outside.
    q->SetSQL(HarvestReports::ReportSQL(HarvestReports::heByDestinations, true, SysUtils::EncodeDate(2024, 12, 3),
                                        SysUtils::EncodeDate(2024, 12, 6)));
    dbUtil::SafeOpenDataset(q.get(), dbUtil::ooReRaise);
    QStringList rows;
    // HarvestUnit comes back as the unit's id: 2 for the barley, 3 for the wheat, 30 for the hay.
    // R8003 and R8004 have no monitoring rows, and R8002 has two yet appears once.
    for (q->First(); !q->Eof(); q->Next())
        rows << q->FieldByName(QStringLiteral("Destination"))->AsString() + u' ' +
                    q->FieldByName(QStringLiteral("Receipt"))->AsString() + u' ' +
                    q->FieldByName(QStringLiteral("HarvestUnit"))->AsString() + u' ' +
                    q->FieldByName(QStringLiteral("TotUnits"))->AsString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("GrainCo R8003 2 5000"), QStringLiteral("GrainCo R8002 3 20"),
                                 QStringLiteral("Stock Feeders R8004 30 40")}));
}

// The selector sets up the item columns and a later report is shown without it. The inner block
// ends the form's life before the second report, so columns that depended on the form or its
// selections would show here.
TEST_F(HarvestReportsTest, TheItemColumnsOutliveTheSelectorThatChoseThem)
{
    {
        auto form = Selector();
        form->cbReportList->setCurrentIndex(2);
        Choose(form->AvailableItems, {QStringLiteral("Protein")});
        form->btDoItClick();
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Harvest Deliveries : Grouped By Paddocks 2024")));
        EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Prot"))) << Text().toStdString();
    }
    // The selector has gone and its selections with it; the columns it set stay for the next report.
    ASSERT_EQ(ReportSelections::SelectedItems().Count(), 0);
    // Calls the standard report directly with a query for another grouping and no selector open.
    // Only the columns left by the first run can supply the Prot heading expected below.
    StdReport::ShowStandardReport(QStringLiteral("qrep_Harvrecs1"), QStringLiteral("Variety;Crop;Year"),
                                  HarvestReports::ReportSQL(HarvestReports::heByCrops, false, 0, 0), QStringLiteral("9999"),
                                  true, StandardReports::sroNone | StandardReports::sroBuildColumns);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Prot"))) << Text().toStdString();
    // Moisture was not chosen in the first run, so its heading here would mean that the columns
    // had been rebuilt from the full list of items.
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Mois")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
