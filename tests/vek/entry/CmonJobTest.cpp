// The monitoring pages on a job of two wheat areas: each activity's work table and kind of record, written for the
// first area only; the observer, inspection and growth stage carried on; the empty-item refusal; the columns each
// activity shows; the yield estimates' prefill of a viticulture-only dataset; and the job editor's round trip.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/entry/CmonPost.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/entry/panels/CmonPanel.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace CF = CroppingFixture;

namespace {

// Drives the monitoring page directly, without the wizard around it. TProbeCmonPage makes the
// page's entry, new and save steps callable from a test, and CmonJobTest prepares the lists, the
// job number and the two areas that the page works from. A test calls PanelNew, then PanelEntry,
// posts rows into NewRecs, which land in the activity's local work table, and where storage
// matters calls SaveRecords, which moves them to CMonRecs. The job in WizardData, the units list
// and two settings are shared state that outlives a page, so TearDown puts them back.
class TProbeCmonPage : public TCmonPanelForm {
public:
    using TCmonPanelForm::PanelEntry;
    using TCmonPanelForm::PanelNew;
    using TCmonPanelForm::SaveRecords;
    using TCmonPanelForm::TCmonPanelForm;
};

class CmonJobTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        // ItemType tells the two targets apart: 41 is type 1 and 42 is type 2. The pest page later
        // offers only 41 and gives pest stages only to it.
        ExecValues(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, 41, "
                                  "'Aphids', 1), (1, 42, 'Ryegrass', 2)"));
        ExecValues(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (7, 'Plant height'), (-101, "
                                  "'Bunch weight'), (-102, 'Bunches per vine'), (-103, 'Berries per bunch')"));
        // The wheat's pest is the aphid; its monitoring items, as those of a viticulture-only dataset (crop -999).
        ExecValues(
            QStringLiteral("INSERT INTO PestList (ClientID, PestID, CropID) VALUES (1, 41, %1)").arg(CF::CropWheat));
        // The same four items go in under both crops, eight rows in all, so a page finds them
        // whether it looks under the wheat or under -999.
        for (int crop : {CF::CropWheat, -999})
            ExecValues(QStringLiteral("INSERT INTO CMonItems (ClientID, ItemID, CropID) VALUES (1, 7, %1), (1, -101, "
                                      "%1), (1, -102, %1), (1, -103, %1)")
                           .arg(crop));
        TWizardData &d = WizardData();
        // The job's day is later than the days of the readings that the yield estimates test
        // inserts (45400 to 45430), so those count as earlier readings.
        d.TheDate = 45453;
        // SaveRecords stores rows under this number, and the tests find them again by it. It stays
        // the same for all pages of one test.
        d.JobNo = Formulae::GetNextPrimaryID();
        // The order matters: Top is added first and is therefore the first area, which is why the
        // stored rows are expected under paddock 10 and none under Creek.
        AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
    }
    void TearDown() override
    {
        // The units list, the viticulture flag and the Wendmoor switch are changed by single tests
        // but reset here, because a failed ASSERT leaves a test early and would carry the change
        // into the next one.
        Units::DestroyUnitsList();
        PadWizGlobals::ViticultureOnlyDataset = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        THarvestJobFixture::TearDown();
    }
    // Adds a row through the page's own dataset, not by SQL, so that whatever the page does on a
    // new or posted record also happens here. A null Reading stays empty in the row. Only the item
    // and reading are set, so any other value found in the row came from the page.
    static void Row(TCmonPanelForm &Page, const QVariant &Item, const QVariant &Reading)
    {
        TovQuery *rows = Page.NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("ProblemID"))->SetValue(Item);
        rows->FieldByName(QStringLiteral("Reading"))->SetValue(Reading);
        rows->Post();
    }
};

// Every activity writes its rows for the first area only, under its kind; an empty reading is stored as 0.
TEST_F(CmonJobTest, EachActivityWritesItsKindForTheFirstAreaOnly)
{
    struct TCase {
        int Activity;
        const char *WorkTable;
        int Type;
    };
    // Activities 18, 20 and 29 share one work table, so only the kind (0, 3 or 4) keeps their rows
    // apart once they are stored. Pests and weeds have a table of their own.
    for (const TCase &c : {TCase{18, "CmonRecsWork", 0},
                           {6, "PestRecsWork", 1},
                           {17, "WeedRecsWork", 2},
                           {20, "CmonRecsWork", 3},
                           {29, "CmonRecsWork", 4}}) {
        EXPECT_EQ(TCmonPanelForm::WorkTableForActivity(c.Activity), QLatin1String(c.WorkTable));
        EXPECT_EQ(CmonPost::CmonTypeForActivity(c.Activity), c.Type);
        TProbeCmonPage page(c.Activity);
        page.PanelNew();
        page.PanelEntry();
        // The same two items are used for every activity, whether or not its list offers them;
        // what is tested here is the storing, not the choice of items.
        Row(page, 41, 12.5);
        Row(page, 42, QVariant());
        page.SaveRecords();
        // All five rounds store under one job number, so the filter on CmonType picks out this
        // round's rows. Exactly two rows for two areas shows that Creek received none.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, CropCode, ProblemID, Reading FROM CMonRecs WHERE JobNo = "
                                           "%1 AND CmonType = %2 ORDER BY ProblemID")
                                .arg(WizardData().JobNo)
                                .arg(c.Type)),
                  (QStringList{"10|A|41|12.5", "10|A|42|0"}))
            << c.Activity;
        // Saving must leave the work table empty, or the rows of activity 18 would be saved again
        // by activity 20, which uses the same table.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.WorkTable)),
                         QStringLiteral("VekWorkLocal")),
                  "0");
    }
    // An activity that is not a monitoring one has no kind and raises an exception instead of
    // falling back to 0, which is a real kind.
    EXPECT_THROW(CmonPost::CmonTypeForActivity(3), Exception);
}

// The observer, inspection and growth stage of a posted row start the next row and the next page of the job.
TEST_F(CmonJobTest, ObserverInspectionAndGrowthStageCarryOn)
{
    {
        // The page lives only in this block. It is gone before the pest page is built, so the
        // carried values have to be kept somewhere other than in the page.
        TProbeCmonPage page(18);
        page.PanelNew();
        page.PanelEntry();
        Row(page, 7, 1);
        TovQuery *rows = page.NewRecs.get();
        // The first row is already posted, so it is opened again to take the three values; its
        // second Post is what hands them on.
        rows->Edit();
        rows->FieldByName(QStringLiteral("LabrID"))->SetAsInteger(3);
        rows->FieldByName(QStringLiteral("Inspection"))->SetAsInteger(2);
        rows->FieldByName(QStringLiteral("GrowthId"))->SetAsInteger(55);
        rows->Post();
        Row(page, 41, 2);
        // Row 41 was given no observer, inspection or growth stage, so 3, 2 and 55 can only come
        // from row 7. The last argument is true for queries on the work tables and is left out for
        // CMonRecs.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ProblemID, LabrID, Inspection, GrowthId FROM CmonRecsWork ORDER BY "
                                           "ProblemID"),
                            true),
                  (QStringList{"7|3|2|55", "41|3|2|55"}));
    }
    // The pest page writes to another work table and the first page was never saved, so the
    // carrying on depends neither on a shared table nor on SaveRecords.
    TProbeCmonPage pests(6);
    pests.PanelNew();
    pests.PanelEntry();
    Row(pests, 41, 4);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID, Inspection, GrowthId FROM PestRecsWork"), true),
              QStringList{"3|2|55"});
}

// Refusing the row takes two things: a message for the user and an EAbort out of Post. The abort
// keeps the dataset in insert state, so the reading already typed is not lost and the user can add
// the item.
TEST_F(CmonJobTest, ARowWithoutAnItemIsRefusedAndStaysBeingTyped)
{
    TProbeCmonPage page(6);
    page.PanelNew();
    page.PanelEntry();
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    rows->FieldByName(QStringLiteral("Reading"))->SetAsFloat(3);
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(rows->State(), dsInsert);
    ASSERT_EQ(Shell.Messages.size(), 1);
    // The text names the record by the activity's title and the field by its label, not by the
    // column name ProblemID.
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("A Disease and Pest Counts record is not valid unless the "
                                                          "field \"Observation or Item\" has a value"));
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Problem"));
    // The row can't be posted, so it is dropped before the page is destroyed.
    rows->Cancel();
}

// Weeds hide the crop items and the pest stages; yield estimates the mixes and the pest stages; contaminants name
// their item column; only a pest count's item that is a pest target has pest stages. Wendmoor orders the counts
// before the observer.
TEST_F(CmonJobTest, TheColumnsEachActivityShows)
{
    // Lists the fields in the order seen on screen: v is a position in the header, and
    // logicalIndex turns it into the column shown there. Going by column number alone would miss
    // columns that have been moved.
    const auto shown = [](TCmonPanelForm &Page) {
        QStringList fields;
        QHeaderView *header = Page.Selections->horizontalHeader();
        for (int v = 0; v < Page.Selections->ColumnCount(); ++v)
            fields << Page.Selections->ColumnField(header->logicalIndex(v))->FieldName();
        return fields.join(QLatin1Char(','));
    };
    {
        TProbeCmonPage pests(6);
        pests.PanelNew();
        pests.PanelEntry();
        EXPECT_EQ(pests.DialogTitle->text(), QStringLiteral("Disease and Pest Counts"));
        EXPECT_EQ(shown(pests), "ProblemID,Reading,GrowthId,PestStageID,LabrID,ObservationCount,Inspection,Comment");
        QStringList offered;
        // Ryegrass is missing from the list although it is in TargetsList; only the aphid is tied
        // to the wheat in PestList.
        for (const auto &item : pests.Selections->PickList(QStringLiteral("ProblemID")))
            offered << item.Text;
        EXPECT_EQ(offered, QStringList{"Aphids"});
        EXPECT_TRUE(pests.ItemHasPestStages(41));
        EXPECT_FALSE(pests.ItemHasPestStages(42));
        EXPECT_EQ(pests.EditCropItems->text(), QStringLiteral("New/Edit Pests..."));
        Row(pests, 41, 1);
        Row(pests, 42, 2);
        // The pest stage cell of the weed row is passed over to the observer.
        const auto column = [&](const char *Name) {
            // Finds a column by its field name, so the checks below don't depend on the column
            // order. The result is -1 when no column shows that field.
            for (int c = 0; c < pests.Selections->ColumnCount(); ++c)
                if (pests.Selections->ColumnField(c)->FieldName() == QLatin1String(Name))
                    return c;
            return -1;
        };
        // Row 1 is the ryegrass, which has no pest stages, so the grid moves on from PestStageID
        // to the next column, LabrID. The same move on row 0, the aphid, stays where it was put.
        pests.Selections->setCurrentIndex(pests.Selections->model()->index(1, column("PestStageID")));
        EXPECT_EQ(pests.Selections->currentIndex().column(), column("LabrID"));
        pests.Selections->setCurrentIndex(pests.Selections->model()->index(0, column("PestStageID")));
        EXPECT_EQ(pests.Selections->currentIndex().column(), column("PestStageID"));
        // Pictures are saved only when VEK_SHOT_DIR is set; the checks don't depend on them.
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
            pests.resize(980, 260);
            pests.grab().save(dir + QStringLiteral("/monitoring-pests.png"));
        }
    }
    TProbeCmonPage weeds(17);
    weeds.PanelNew();
    weeds.PanelEntry();
    EXPECT_FALSE(weeds.EditCropItems->isVisible());
    EXPECT_TRUE(weeds.NewConsumable->isVisible());
    EXPECT_EQ(weeds.NewConsumable->text(), QStringLiteral("New Weed..."));
    EXPECT_FALSE(weeds.NewRecs->FieldByName(QStringLiteral("PestStageID"))->Visible());
    TProbeCmonPage yield(20);
    yield.PanelNew();
    yield.PanelEntry();
    EXPECT_FALSE(yield.NewRecs->FieldByName(QStringLiteral("PestStageID"))->Visible());
    EXPECT_FALSE(yield.SaveAsMix1->isVisible());
    // A menu counts as visible only while it is popped up, so its entry in the parent menu is
    // asked instead.
    EXPECT_FALSE(yield.ChooseMix->menuAction()->isVisible());
    TProbeCmonPage contaminants(29);
    contaminants.PanelNew();
    contaminants.PanelEntry();
    EXPECT_EQ(contaminants.NewRecs->FieldByName(QStringLiteral("ProblemID"))->DisplayLabel(),
              QStringLiteral("Contaminants"));
    // The switch is set before the page is built. The same pest activity then shows
    // ObservationCount and Inspection ahead of LabrID, with GrowthId and PestStageID after it.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    TProbeCmonPage wendmoor(6);
    wendmoor.PanelNew();
    wendmoor.PanelEntry();
    EXPECT_EQ(shown(wendmoor), "ProblemID,Reading,ObservationCount,Inspection,LabrID,GrowthId,PestStageID,Comment");
}

// Each edit item of the Tools menu opens its own list: the crop setup at the page of what it edits, the weeds and
// the pest stages lists.
TEST_F(CmonJobTest, EachToolsEditItemOpensItsScreen)
{
    // Item is the object name of the menu action. Screen is the dialog's object name, a space and
    // its title, followed by a colon and the current tab's text when the dialog has tabs.
    const struct {
        int Activity;
        const char *Item, *Screen;
    } cases[] = {
        {6, "EditCropItems", "CropSetupForm Crop Setup: Pests and Diseases"},
        {18, "EditCropItems", "CropSetupForm Crop Setup: Crop Monitoring"},
        {6, "EditGrowthStage", "CropSetupForm Crop Setup: Growth Stages"},
        {18, "EditGrowthStage", "CropSetupForm Crop Setup: Growth Stages"},
        {6, "EditPestStages1", "frmWeedsPastureAndPestStagesList Pests Growth Stages..."},
        {17, "NewConsumable", "frmWeedsPastureAndPestStagesList Weeds and Pasture Species List..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Activity).arg(QLatin1String(c.Item)).toStdString());
        TProbeCmonPage page(c.Activity);
        page.PanelNew();
        page.PanelEntry();
        QString opened;
        // The handler has to be in place before the action is triggered, since a modal dialog
        // holds up the caller until it closes. Rejecting it lets trigger return.
        InNextModal<QDialog>([&opened](QDialog *Screen) {
            opened = Screen->objectName() + QLatin1Char(' ') + Screen->windowTitle();
            if (auto *pages = Screen->findChild<QTabWidget *>())
                opened += QStringLiteral(": ") + pages->tabText(pages->currentIndex());
            Screen->reject();
        });
        auto *item = page.ToolsMenu->findChild<QAction *>(QLatin1String(c.Item));
        ASSERT_TRUE(item);
        item->trigger();
        // If no dialog came up, opened is still empty and the comparison fails.
        EXPECT_EQ(opened, QLatin1String(c.Screen));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// A viticulture-only dataset's yield estimates start from the first area's latest day of readings and a row for
// each estimate item not among them; Finish is available at once.
TEST_F(CmonJobTest, YieldEstimatesStartFromTheLatestReadings)
{
    PadWizGlobals::ViticultureOnlyDataset = true;
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (1, 'g', "
                        "'Grams', 'M', 1, True, False)"));
    // The list is read again after the insert so that the gram is known when the reading is shown
    // as 95g.
    Units::RefreshUnitsList();
    // Top's latest day is 45420, which gives 95 for -101 and 1.2 for -103. The 80 of day 45400 is
    // older and is passed over. Creek's 40 for -102 is later still but belongs to the second area,
    // so -102 starts empty.
    ExecValues(
        QStringLiteral("INSERT INTO CMonVitiSpecificRecs (ClientID, PdkID, Year, CropCode, TheDate, ProblemID, "
                       "Reading, LabrID) VALUES (1, %1, '2024', 'A', 45400, -101, 80, 3), (1, %1, '2024', "
                       "'A', 45420, -101, 95, 3), (1, %1, '2024', 'A', 45420, -103, 1.2, 3), (1, %2, '2024', 'A', "
                       "45430, -102, 40, 3)")
            .arg(CF::PdkTop)
            .arg(CF::PdkCreek));
    // Set to 0 first, so that the 3 checked below must have been counted by the page for rows that
    // nobody typed.
    WizardData().EntryRowCount = 0;
    TProbeCmonPage page(20);
    page.PanelNew();
    page.PanelEntry();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ProblemID, Reading, LabrID FROM CmonRecsWork ORDER BY ProblemID"), true),
              (QStringList{"-103|1.2|3", "-102|-|-", "-101|95|3"}));
    EXPECT_EQ(page.NewRecs->RecordCount(), 3);
    EXPECT_EQ(WizardData().EntryRowCount, 3);
    ASSERT_TRUE(page.NewRecs->Locate(QStringLiteral("ProblemID"), -101));
    EXPECT_EQ(page.NewRecs->FieldByName(QStringLiteral("Reading"))->DisplayText(), QStringLiteral("95g"));
    // What is typed on one row fills the rows that lack it.
    ASSERT_TRUE(page.NewRecs->Locate(QStringLiteral("ProblemID"), -102));
    page.NewRecs->Edit();
    page.NewRecs->FieldByName(QStringLiteral("GrowthId"))->SetAsInteger(55);
    page.NewRecs->FieldByName(QStringLiteral("LabrID"))->SetAsInteger(4);
    page.NewRecs->Post();
    // The growth stage 55 reaches both other rows because theirs was empty. The observer 4 stays
    // on -102 alone, since the others already had 3: filling never overwrites.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT ProblemID, GrowthId, LabrID FROM CmonRecsWork ORDER BY ProblemID"), true),
        (QStringList{"-103|55|3", "-102|55|4", "-101|55|3"}));
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(980, 260);
        page.grab().save(dir + QStringLiteral("/monitoring-yield.png"));
    }
}

// Two rows of one item stay two rows through the job editor.
TEST_F(CmonJobTest, TwoRowsOfOneItemKeptThroughTheEditor)
{
    {
        TProbeCmonPage page(6);
        page.PanelNew();
        page.PanelEntry();
        // Both rows have item 41, so only the reading, 3 or 5, tells them apart. Merging or
        // matching by item would lose one.
        Row(page, 41, 3);
        Row(page, 41, 5);
        page.SaveRecords();
    }
    WizardData().EditMode = true;
    TProbeCmonPage page(6);
    PadEditJob::TJobPage info;
    // These two values select the pest records, and kind 1 is the one under which activity 6
    // stored them above.
    info.RecsID = PadEditJob::rcPests;
    info.CMonType = 1;
    bool spray = false;
    PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        PadEditJob::BuildRecordSelectSQL(WizardData().JobNo, PadEditJob::rcPests, 1, QString()), dbUtil::ooReRaise);
    PadEditJob::LoadWorkTables(info, q.get(), page.NewRecs.get(), split, spray);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ProblemID, Reading FROM PestRecsWork ORDER BY Reading"), true),
              (QStringList{"41|3", "41|5"}));
    // With the stored rows deleted, the final check can only be met by rows that SaveRecords
    // writes back from the work table.
    Exec(QStringLiteral("DELETE FROM CMonRecs WHERE JobNo = %1").arg(WizardData().JobNo));
    // Closing and opening makes the page's dataset read the work table afresh before entry starts.
    page.NewRecs->Close();
    page.NewRecs->Open();
    page.PanelEntry();
    page.SaveRecords();
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT PdkID, ProblemID, Reading, CmonType FROM CMonRecs WHERE JobNo = %1 ORDER "
                                 "BY Reading")
                      .arg(WizardData().JobNo)),
        (QStringList{"10|41|3|1", "10|41|5|1"}));
}

} // namespace
