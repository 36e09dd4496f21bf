// The hay, fodder and straw page and its writer on the cropping fixture (Top's wheat sown on 40 units at 400, its
// summary of 60; Creek's wheat without a sowing record; the Vines' perennial shiraz): the row's figures, the hay cut
// splitting a sown crop, packages, monitoring and harvest types on the records, the fodder question, the layouts,
// the lock-up colour and the quantity handed to the cost pages.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/HarvPanelCalc.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/panels/HarvOtherPanel.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadOperations.h"
#include "vek/base/Scafold.h"

#include <QAction>

namespace CF = CroppingFixture;

namespace {

// Names the database for rows still being entered (HarvRecsOtherWork, HarvRecsMonWork). ExecValues
// calls without it write to the records' own database, so leaving it off would send a work row to
// the wrong place.
const QString Work = QStringLiteral("VekWorkLocal");

// Widens the access of the page's entry, exit and save steps so a test can call them in the
// wizard's place. No behaviour is overridden, so what runs is the page's own code.
class TProbeHarvOtherPage : public THarvOtherPanelForm {
public:
    using THarvOtherPanelForm::PanelEntry;
    using THarvOtherPanelForm::PanelExit;
    using THarvOtherPanelForm::PanelNew;
    using THarvOtherPanelForm::SaveRecords;
    using THarvOtherPanelForm::THarvOtherPanelForm;
};

// Tests work at two levels: Post() runs the writer alone on rows put straight into the work table,
// while TProbeHarvOtherPage runs the page, with its field events, without a wizard. Both take the
// job from the shared WizardData(), so areas must be added before either is started.
class HarvOtherTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        // Unit 3 must exist before the refresh below, which rebuilds the units list from the
        // table; the package and the displayed "70 t" both depend on it.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (3, "
                            "'t', 'Tonnes', 'M', 1000, True, False)"));
        Units::RefreshUnitsList();
        // One bale holds 20 of unit 3. The writer stores quantities in units, not packages, so 5
        // bales at 100 a bale become 100 units at 100 / 20 = 5, and the income of 500 stays the
        // same.
        Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES "
                            "(5, 'Round bale', 'rb', 20, 3, True)"));
        // A cost of 400 over 40 area units is 10 for each, so a split shows at once in the
        // figures: 30 units carry 300 and 10 units carry 100.
        Exec(QStringLiteral("UPDATE CropRecs SET Area = 40, WorkedArea = 40, TotCst = 400 WHERE JobNo = %1")
                 .arg(CF::JobSowing));
        TWizardData &d = WizardData();
        d.TheDate = 45453;
        // A fresh job number lets Records() pick out just what this test's post wrote, apart from
        // the fixture's own jobs.
        d.JobNo = Formulae::GetNextPrimaryID();
    }
    void TearDown() override
    {
        // Operation may point to an object on a test's stack, and a failed ASSERT leaves the test
        // before its own reset, so the pointer is cleared here as well.
        WizardData().Operation = nullptr;
        // The command table outlives the test, so the handler that the fodder test registers is
        // replaced by an empty one; otherwise a later test could run its inserts.
        Scafold::RegisterMenuCommand(QStringLiteral("Crops1"), {});
        Units::DestroyUnitsList();
        THarvestJobFixture::TearDown();
    }
    // One row of 5 round bales at 100 a bale of Mace wheat, with two readings under key 901.
    static void EnterBaleRow()
    {
        // Work rows hold the figures as typed, in packages: 5 bales at 100. Key 901 ties the row
        // to its two readings below, and the writer has to carry them over to the key of the saved
        // record.
        ExecValues(
            QStringLiteral("INSERT INTO HarvRecsOtherWork (VarietyId, CropId, PackID, TotUnits, UnitPrice, "
                           "Income, HarvRecsKey, HarvDestID, Applied) VALUES (51, 5, 5, 5, 100, 500, 901, 3, 0)"),
            Work);
        ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (901, 1, "
                                  "14), (901, 2, 9)"),
                   Work);
    }
    static bool Post(int Activity)
    {
        // The query is owned here and only lent to the writer, which reads every area and the job
        // number from WizardData(). With ooReRaise a failure to open surfaces as an exception
        // instead of an empty result.
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsOtherWork"), dbUtil::ooReRaise);
        return PanelPost::PostHarvRecsOtherData(rows.get(), Activity);
    }
    static QStringList Records()
    {
        // The last column tests the key for null: -1 means the record has no HarvRecsKey and so
        // can own no readings, 0 means it has one. Null values in other columns print as "-".
        return QueryRows(QStringLiteral("SELECT PdkID, CropCode, HarvType, Area, TotUnits, UnitPrice, PackID, "
                                        "VarietyId, HarvDestID, HarvRecsKey IS NULL FROM HarvRecsOther WHERE JobNo = "
                                        "%1 ORDER BY PdkID")
                             .arg(WizardData().JobNo));
    }
    static QStringList Sowings()
    {
        // JobNo is compared with the sowing job instead of being printed, since a split record
        // gets a number not known beforehand: -1 marks the original sowing, 0 a copy under another
        // job.
        return QueryRows(QStringLiteral("SELECT CropCode, Area, WorkedArea, TotCst, JobNo = %1, TheDate, MapID FROM "
                                        "CropRecs WHERE PdkID = 10 ORDER BY CropCode")
                             .arg(int(CF::JobSowing)));
    }
};

// Rows are quantity, yield, price and income, in that order. Each case changes one figure and
// checks which of the others follow, over an area of 20.
TEST_F(HarvOtherTest, RowFiguresFollowTheTypedValue)
{
    using namespace HarvPanelCalc;
    struct TCase {
        const char *Name;
        TOtherRow Row;
        int Change; // 0 price or yield, 1 quantity, 2 income
        TOtherRow Expected;
    } cases[] = {
        {"yield gives quantity", {0, 3.5, 10, 0}, 0, {70, 3.5, 10, 700}},
        {"typed quantity gives yield", {70.4, 3.5, 10, 0}, 1, {70.4, 3.52, 10, 704}},
        {"a price change keeps a quantity of the same whole units", {70.4, 3.52, 12, 0}, 0, {70.4, 3.52, 12, 844.8}},
        {"a yield of other whole units sets it", {70.4, 4, 12, 0}, 0, {80, 4, 12, 960}},
        {"income gives price", {70, 3.5, 10, 777}, 2, {70, 3.5, 11.1, 777}},
        {"income without a quantity gives no price", {0, 0, 10, 50}, 2, {0, 0, 0, 50}},
    };
    for (const TCase &c : cases) {
        // Income needs no area, since it only sets the price: 777 / 70 = 11.1. For the others the
        // quantity decides: 3.52 * 20 = 70.4 has the same whole units as the typed 70.4, which is
        // kept, while 4 * 20 = 80 replaces it.
        const TOtherRow r = c.Change == 0   ? OtherPriceOrYieldChanged(c.Row, 20)
                            : c.Change == 1 ? OtherUnitsChanged(c.Row, 20)
                                            : OtherIncomeChanged(c.Row);
        EXPECT_DOUBLE_EQ(r.TotUnits, c.Expected.TotUnits) << c.Name;
        EXPECT_DOUBLE_EQ(r.YieldPer, c.Expected.YieldPer) << c.Name;
        EXPECT_DOUBLE_EQ(r.UnitPrice, c.Expected.UnitPrice) << c.Name;
        EXPECT_DOUBLE_EQ(r.Income, c.Expected.Income) << c.Name;
    }
    // With no area there is nothing to divide by, so the yield becomes 0 instead of infinity.
    EXPECT_DOUBLE_EQ(OtherUnitsChanged({70, 0, 10, 0}, 0).YieldPer, 0);
}

// Top has 40 units of crop but only 10 are worked, which is what makes the writer split the
// sowing.
TEST_F(HarvOtherTest, HayCutOnPartOfASownCropSplitsIt)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 10);
    EnterBaleRow();
    ASSERT_TRUE(Post(THarvOtherPanelForm::HayActivity)) << Shell.TrapTexts().join(u'\n').toStdString();
    // The uncut 30 keep code A with 75 % of the cost; a copy of 10 with 25 % goes under the first free code, C.
    const QStringList sown = Sowings();
    // An ASSERT, because the next two lines index the list and would read past its end if no split
    // had been made.
    ASSERT_EQ(sown.size(), 2);
    EXPECT_EQ(sown[0], QStringLiteral("A|30|30|300|-1|6/05/2024|-"));
    EXPECT_EQ(sown[1], QStringLiteral("C|10|10|100|0|6/05/2024|0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, Area, CropID, VarietyID, HarvType, SeedCost FROM CropStats "
                                       "WHERE PdkID = 10 AND Year = '2024' ORDER BY CropCode")),
              (QStringList{"A|30|5|51|-|300", "B|30|6|-|-|-", "C|10|5|51|H|100"}));
    // The hay under the new code: 5 bales of 20 are 100 units at 5, the readings copied under the record's key.
    EXPECT_EQ(Records(), QStringList{"10|C|H|10|100|5|5|51|3|0"});
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT m.HarvMonID, m.MonItemValue FROM HarvRecsMon m INNER JOIN HarvRecsOther r "
                                 "ON r.HarvRecsKey = m.HarvRecsKey WHERE r.JobNo = %1 ORDER BY m.HarvMonID")
                      .arg(WizardData().JobNo)),
        (QStringList{"1|14", "2|9"}));
}

// Two reasons not to split, in one post: Top is cut whole (40 of 40), and the Vines are cut in
// part (5 of 15) but carry a perennial crop. Both records therefore keep code A.
TEST_F(HarvOtherTest, WholeOrPerennialCropsAreNeverSplit)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 40);
    AddArea(CF::PdkVines, QStringLiteral("Vines"), 15, 5);
    EnterBaleRow();
    ASSERT_TRUE(Post(THarvOtherPanelForm::HayActivity)) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Sowings(), QStringList{"A|40|40|400|-1|6/05/2024|-"});
    EXPECT_EQ(Records(), (QStringList{"10|A|H|40|100|5|5|51|3|0", "13|A|H|5|100|5|5|51|3|0"}));
    // A split would have added a second statistics row for the Vines, so a count of 1 shows that
    // none was made.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = 13 AND Year = '2024'")), "1");
}

// The failing post comes first and must leave nothing behind, because the straw post that follows
// uses the same job, areas and work rows, and its records are compared as a whole.
TEST_F(HarvOtherTest, HayWithoutASowingRecordFailsAndStrawIsNeverSplitNorMonitored)
{
    AddArea(CF::PdkCreek, QStringLiteral("Creek"), 40, 10);
    EnterBaleRow();
    EXPECT_FALSE(Post(THarvOtherPanelForm::HayActivity));
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList{"HarvOtherPanel.ovWizardPanel1Post(): Seeding record for crop not found?!"});
    EXPECT_TRUE(Records().isEmpty());

    // Straw on the same area: whole, its own code, no key; a whole-paddock area goes as "@".
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 10);
    // Items follow the order of the AddArea calls: Creek is 0, Top is 1.
    WizardData().AreaList->Items(1)->CropCode = QStringLiteral("#");
    // The mode is global, so it is put back before the result is asserted; a failing ASSERT
    // returns at once and would otherwise leave 0 set for later tests.
    const int allocation = std::exchange(Version::PaddockCostsAllocationMode, 0);
    const bool saved = Post(THarvOtherPanelForm::StrawActivity);
    Version::PaddockCostsAllocationMode = allocation;
    ASSERT_TRUE(saved);
    EXPECT_EQ(Records(), (QStringList{"10|@|S|10|100|5|5|51|3|-1", "11|A|S|10|100|5|5|51|3|-1"}));
    EXPECT_EQ(Sowings(), QStringList{"A|40|40|400|-1|6/05/2024|-"});
    // The work table still holds two readings for key 901, so the count of 0 shows that the straw
    // post passed them over, not that there were none to copy.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon")), "0");
    // 5 is none of the activities the page handles, and it is refused with an exception instead of
    // being given some default id.
    EXPECT_THROW(PanelPost::HarvOtherRecsID(5), Exception);
    EXPECT_EQ(PanelPost::HarvOtherType(THarvOtherPanelForm::FodderActivity), QStringLiteral("F"));
}

// Follows one row through the page: PanelEntry creates it from the first area, the field events
// keep its figures in step, and PanelExit hands the totals to WizardData().
TEST_F(HarvOtherTest, HayPageTakesTheAreasVarietyAndHandsOnItsQuantity)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 20);
    WizardData().AreaList->Items(0)->VarietyID = CF::VarietyMace;
    ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (HarvMonId, Item) VALUES (1, 'Moisture')"));
    ExecValues(QStringLiteral("INSERT INTO HarvMonSel (HarvMonId, CropID) VALUES (1, 5)"));
    // These two units shape the display texts checked below: HarvestUnit gives "70 t", and both
    // together give the yield its "t/t".
    Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3, HarvestUnitPer = 3 WHERE CropID = 5"));
    TProbeHarvOtherPage page(THarvOtherPanelForm::HayActivity);
    page.PanelNew();
    page.PanelEntry();
    // Borrowed from the page, which owns the query; the pointer is good only while the page
    // exists.
    TovQuery *rows = page.NewRecs.get();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("VarietyId"))->AsInteger(), CF::VarietyMace);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CropId"))->AsInteger(), CF::CropWheat);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Monitoring"))->AsString(), QStringLiteral("(space)"));
    // The variety comes from the area, so the user may not change it, and the row set is closed:
    // hay has this one row and no more can be added.
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("VarietyId"))->ReadOnly());
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("LockedUp"))->Visible());
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("DSEHa"))->Visible());
    EXPECT_FALSE(page.RowsOpen);
    // The row's monitoring items, one per item of the crop.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HarvMonId, MonItemValue FROM HarvRecsMonWork WHERE HarvRecsKey = %1")
                            .arg(rows->FieldByName(QStringLiteral("HarvRecsKey"))->AsInteger()),
                        true),
              QStringList{"1|0"});

    // Typed yield over the job's 20: 3.5 gives 70, the price 12 the income; then the quantity goes to the cost pages.
    rows->Edit();
    // Setting a field recalculates the others at once, before any post. The yield then gives 3.5 *
    // 20 = 70, and 70 * 12 = 840 is the income.
    rows->FieldByName(QStringLiteral("UnitPrice"))->SetAsFloat(12);
    rows->FieldByName(QStringLiteral("YieldPer"))->SetAsFloat(3.5);
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 70);
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Income"))->AsFloat(), 840);
    // The reverse direction: a typed income leaves the quantity alone and moves the price, 910 /
    // 70 = 13.
    rows->FieldByName(QStringLiteral("Income"))->SetAsFloat(910);
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("UnitPrice"))->AsFloat(), 13);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TotUnits"))->DisplayText(), QStringLiteral("70 t"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("YieldPer"))->DisplayText(), QStringLiteral("3.5 t/t"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Income"))->DisplayText(), QStringLiteral("$910.00"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("UnitPrice"))->DisplayText(), QStringLiteral("$13.00/t"));
    page.PanelExit();
    const TWizardData &d = WizardData();
    EXPECT_DOUBLE_EQ(d.HarvestUnits, 70);
    EXPECT_EQ(d.CostUnitID, 3);
    // No package was chosen on the row, so the quantity is passed on in plain units: unit 3 and
    // package 0.
    EXPECT_EQ(d.CostPackID, 0);
}

// The area has no crop (CropID -1), so the page cannot take a variety from it and needs a fodder
// crop to offer.
TEST_F(HarvOtherTest, FodderAsksForAFodderCropAndPaintsLockedUpRowsGreen)
{
    AddArea(CF::PdkCreek, QStringLiteral("Creek"), 40, 40);
    WizardData().AreaList->Items(0)->CropID = -1;
    // Lives on this test's stack while WizardData() points to it, hence the reset at the end of
    // the test.
    TOperation fodder;
    fodder.OperationID = THarvOtherPanelForm::FodderOperation;
    WizardData().Operation = &fodder;
    TProbeHarvOtherPage page(THarvOtherPanelForm::FodderActivity);
    page.PanelNew();
    // No fodder crop and No: the page is not entered.
    Shell.MessageAnswers = {7};
    // EAbort ends the entry without an error box; the same page object is entered again further
    // down, so a refused entry must leave it usable.
    EXPECT_THROW(page.PanelEntry(), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("You need to configure a Crop with at least one of the following...\n\nCrop Type set to")));

    // Yes opens the crop set-up, where a fodder crop and variety are made: the page opens on it.
    Scafold::RegisterMenuCommand(QStringLiteral("Crops1"), [] {
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Fodder, HarvestUnit) "
                                  "VALUES (1, 81, 'Oats', 'Cereal', True, 3)"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 811, "
                                  "81, 'Wintaroo'), (1, 812, 81, 'Carrolup')"));
    });
    // Cleared so that the count after the second entry covers that entry alone: one question, and
    // none again once the crop exists.
    Shell.Messages.clear();
    Shell.MessageAnswers = {6};
    page.PanelEntry();
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(page.RowsOpen);
    EXPECT_FALSE(page.NewRecs->FieldByName(QStringLiteral("VarietyId"))->ReadOnly());
    EXPECT_TRUE(page.NewRecs->FieldByName(QStringLiteral("LockedUp"))->Visible());
    // Both varieties were inserted while the question was being answered, so the list must be
    // filled after the set-up command returns, not before the question is asked.
    EXPECT_EQ(page.Selections->PickList(QStringLiteral("VarietyId")).size(), 2);

    // Two rows, one locked up from tomorrow; a row without a variety goes on post.
    TovQuery *rows = page.NewRecs.get();
    // The second pair has variety 0 and no lock-up date. Its quantity of 8 does not save it:
    // without a variety the row is dropped, which leaves a RecordCount of 1.
    for (const auto &[variety, lockedUp] : {std::pair{811, SysUtils::Date() + 1}, std::pair{0, 0.0}}) {
        rows->Append();
        rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(variety);
        rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(8);
        if (lockedUp > 0)
            rows->FieldByName(QStringLiteral("LockedUp"))->SetAsDateTime(lockedUp);
        rows->Post();
    }
    ASSERT_EQ(rows->RecordCount(), 1);
    // Only the variety was set; the page looked up its crop, 81, by itself.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CropId"))->AsInteger(), 81);
    rows->Append();
    rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(812);
    // A date already past no longer locks the row, so this one must stay unpainted while the row
    // locked until tomorrow is green.
    rows->FieldByName(QStringLiteral("LockedUp"))->SetAsDateTime(SysUtils::Date() - 1);
    rows->Post();
    EXPECT_TRUE(page.LockedUpRow(0));
    EXPECT_FALSE(page.LockedUpRow(1));
    page.resize(900, 300);
    const QModelIndex cell = page.Selections->model()->index(0, 0);
    EXPECT_EQ(page.Selections->CellAttributes(cell).Brush, QColor(Qt::green));
    EXPECT_NE(page.Selections->CellAttributes(page.Selections->model()->index(1, 0)).Brush, QColor(Qt::green));
    SaveShot(&page, QStringLiteral("harvest-other-fodder.png"));
    WizardData().Operation = nullptr;
}

// The expected text lists the fields in grid order, so a moved column fails the test as well as a
// missing or extra one. Lock-up date and DSEHa appear for fodder only, monitoring for fodder and
// hay but not straw.
TEST_F(HarvOtherTest, EachActivityHasItsLayout)
{
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 20);
    WizardData().AreaList->Items(0)->VarietyID = CF::VarietyMace;
    struct TCase {
        int Activity;
        const char *Columns;
        bool Open;
    } cases[] = {
        {THarvOtherPanelForm::StrawActivity, "VarietyId PackID UnitPrice TotUnits YieldPer Income HarvDestID", false},
        {THarvOtherPanelForm::FodderActivity,
         "VarietyId PackID UnitPrice TotUnits LockedUp DSEHa YieldPer Monitoring Income HarvDestID", true},
        {THarvOtherPanelForm::HayActivity, "VarietyId PackID UnitPrice TotUnits YieldPer Monitoring Income HarvDestID",
         false},
    };
    for (const TCase &c : cases) {
        // A new page for each activity, so no column or button state carries over from the case
        // before.
        TProbeHarvOtherPage page(c.Activity);
        page.PanelNew();
        page.PanelEntry();
        QStringList shown;
        for (int col = 0; col < page.Selections->ColumnCount(); ++col)
            shown << page.Selections->ColumnField(col)->FieldName();
        EXPECT_EQ(shown.join(u' '), QLatin1String(c.Columns)) << c.Activity;
        EXPECT_EQ(page.RowsOpen, c.Open) << c.Activity;
        EXPECT_EQ(page.ClearAll->isVisible(), c.Open) << c.Activity;
        EXPECT_EQ(page.NewConsumable->isVisible(), c.Activity == THarvOtherPanelForm::FodderActivity);
        // The first area has a variety: the row's variety is fixed on every page.
        EXPECT_TRUE(page.NewRecs->FieldByName(QStringLiteral("VarietyId"))->ReadOnly()) << c.Activity;
        EXPECT_EQ(page.NewRecs->RecordCount(), 1) << c.Activity;
    }
    // Constructing a page with an unknown activity is accepted; it is PanelEntry that throws.
    TProbeHarvOtherPage other(5);
    EXPECT_THROW(other.PanelEntry(), Exception);
}

} // namespace
