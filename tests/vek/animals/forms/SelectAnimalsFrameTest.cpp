// The wizard's animal selection frame on a harness page that embeds it as a wizard page does (its sex type, line,
// mob and paddock set, its own handler of the set items calling ShowAnimalsFor and then UpdateSelectedMobs) over a
// prepared wizard state: the menu by operation and sex, the frame's statement, a move (new and edited), a sale
// with and without the cattle-station setting, a mating's two frames, a births job's dams and calves, a purchase
// with tag-file weights and prices, the mob counts, the tools, the stop button and the copies the entries hold.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSelection.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;
using LivestockFixture::MobEwes;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkTop;

// A wizard page as the real ones embed the frame.
class THarnessPage : public QWidget {
public:
    // Sex type, line, mob and paddock are set before anything is loaded, because the frame's
    // statement and its menu depend on them. Zero stands for a value the test leaves unset.
    explicit THarnessPage(TSexType Sex, int SAID = 0, int MobID = 0, int PdkID = 0)
    {
        resize(420, 360);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Select the animals for the job"), this));
        Frame = new TFrameSelectAnimals(this);
        layout->addWidget(Frame, 1);
        Frame->SetFrameSexType(Sex);
        Frame->FrameSAID = SAID;
        Frame->FrameMobID = MobID;
        Frame->FramePdkID = PdkID;
        // Triggering a set item ends here, so one click in a test both loads the animals and
        // recounts the mobs. The handler holds the page's address, and the page has to live as
        // long as the frame can call it.
        Frame->OnShowAnimalsItem = [this](QAction *Item) {
            Frame->ShowAnimalsFor(Item, false);
            Refresh();
        };
    }
    void Refresh() { Frame->UpdateSelectedMobs(&Messages, false); }
    // Owned by the page through Qt's parent link, so it is not deleted by hand and is gone once
    // the page is.
    TFrameSelectAnimals *Frame;
    QStringList Messages;
};

// Each test sets up a job, builds one or more pages, ticks entries and recounts, then reads the
// result from the wizard data and the job's animal list. Both are shared by all pages, which lets
// two frames work on one job but also means they must be emptied between tests.
class SelectAnimalsFrame : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, as the update below needs its database and animals.
        TRegisterFormFixture::SetUp();
        Start = LivestockFixture::StartDate();
        // Covers the animals present now; one that a test inserts later has to set the field
        // itself.
        Exec("UPDATE SA_AllAnimals SET OffFarm = False");
    }
    void TearDown() override
    {
        // The wizard data and the job lists are reached through global accessors, so animals and
        // mobs left in them would turn up in the next test.
        LSJobServices::LSWizardData().reset();
        LSJobAnimals::SharedJobLists().reset();
        // The stop request and the cattle-station setting are global as well; a stop left standing
        // could cut short a later load.
        AnimalSelection::SetStopAnimalLoad(false);
        ProgramOptions::Flags().CattleStation = false;
        TRegisterFormFixture::TearDown();
    }
    // The wizard's job: operation, date and sequence, and the edited job's number.
    static void Job(int Operation, TDateTime Date, int Sequence, int EditJobNo = 0)
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        // Starting from empty wizard data keeps the mobs of a previous job, such as the last case
        // of a loop, out of the counts of this one. The animal lists are a separate store, which
        // TearDown resets.
        w.reset();
        w.OperationID = Operation;
        w.SetJobDate(Date);
        w.SetSequence(Sequence);
        // Derived from the number, so the two can't disagree: a job number of 0 means a new job.
        w.IsEdit = EditJobNo != 0;
        w.JobNo = EditJobNo;
    }
    // "AnimalID:MobID/PdkID" per entry, a "*" after a ticked one.
    static QStringList Entries(const TFrameSelectAnimals &F)
    {
        // Keeps the order of the list. Animal 20 on no mob, for instance, reads "20:-99/-99", and
        // a ticked animal 3 ends in "*".
        QStringList out;
        for (int i = 0; i < F.Count(); ++i)
            out << QStringLiteral("%1:%2/%3%4")
                       .arg(F.Record(i)->AnimalID)
                       .arg(F.Record(i)->MobID)
                       .arg(F.Record(i)->PdkID)
                       .arg(F.IsTicked(i) ? QStringLiteral("*") : QString());
        return out;
    }
    // Finds the first entry with this number, or -1 when the animal is not listed. Tags without an
    // animal share the number -1, so they can't be told apart this way.
    static int Row(const TFrameSelectAnimals &F, int AnimalID)
    {
        for (int i = 0; i < F.Count(); ++i)
            if (F.Record(i)->AnimalID == AnimalID)
                return i;
        return -1;
    }
    // "MobCode/Pdk:selected" per mob object, with the weight and cost totals when asked.
    static QStringList Mobs(const TKeyedList<TMobObj> &List, bool Totals = false)
    {
        QStringList out;
        // With totals, two animals on one mob and paddock read like "F-22-002-01A/Top:2 1150.5
        // 2750": the count, then weight and cost.
        for (int i = 0; i < List.Count(); ++i) {
            const TMobObj *m = List.Objects(i);
            out << QStringLiteral("%1/%2:%3").arg(m->MobCode, m->Pdk).arg(m->IARTally) +
                       (Totals ? QStringLiteral(" %1 %2").arg(m->TotalWeight).arg(m->TotalCost) : QString());
        }
        return out;
    }
    // Goes through the action's signal as a menu choice does, so the page's handler runs too; a
    // disabled item would do nothing.
    static void Click(QAction *Item) { Item->trigger(); }
    // The day the fixture's jobs are counted from. Whole numbers added to a TDateTime are days, so
    // Start + 50 is fifty days later.
    TDateTime Start = 0;
};

TEST_F(SelectAnimalsFrame, TheShowMenuFollowsTheOperationAndTheSexType)
{
    const struct {
        int Operation, SAID;
        TSexType Sex;
        bool Edit;
        // Unassigned, Assigned, Current, Males, Females, Neuter, tags, original
        const char *Visible;
    } cases[] = {
        {1153, 0, sexAll, false, "01111100"},   {1160, 0, sexAll, true, "01111101"},
        {1158, 0, sexFemales, false, "11101000"}, {1157, 0, sexMales, false, "11110000"},
        {1161, 3, sexAll, false, "10000010"},   {1162, 1, sexFemales, false, "10000010"},
        {1162, 999, sexFemales, true, "11101001"}, {1158, 0, sexNeuters, false, "11100100"},
    };
    for (const auto &c : cases) {
        // Number 77 belongs to no job here; being other than zero is enough to make the case an
        // edit.
        Job(c.Operation, Start + 50, 1, c.Edit ? 77 : 0);
        THarnessPage page(c.Sex, c.SAID);
        TFrameSelectAnimals &f = *page.Frame;
        f.UpdateShowMenuItems();
        QString shown;
        // Takes the items in the order of the digits in the table. An action's visible flag can be
        // read without opening its menu.
        for (QAction *a : {f.AnimalsUnassigned, f.AnimalsAssigned, f.AllCurrent, f.AllMales, f.AllFemales, f.AllNeuter,
                           f.UnassignedEarTagsVisualIDs, f.OriginalAnimalList})
            shown += a->isVisible() ? u'1' : u'0';
        EXPECT_EQ(shown, QLatin1String(c.Visible)) << c.Operation << " " << c.SAID;
        // These three sets are offered whatever the operation, the sex or the editing.
        EXPECT_TRUE(f.FromCSVFile->isVisible() && f.FilterAnimalsBy->isVisible() && f.AllJustImported1->isVisible());
        // The state of the tools item is read after this call, which also opens the menu; it is
        // closed below so that it doesn't stay open into the next case.
        f.btnToolsClick();
        EXPECT_EQ(f.SelectOriginalAnimals1->isVisible(), c.Edit);
        f.popmTools->hide();
    }
}

TEST_F(SelectAnimalsFrame, TheFramesStatementByOperationEditingAndSex)
{
    // The condition under which an animal is placed by its From mob and paddock instead of its To
    // ones. An edited move adds its own operation, since the animals must be listed where they
    // stood before it.
    const QString moveC = QStringLiteral("(a.OperationID = 1153) OR (a.ToMobID = 0) OR (a.ToPdkID = 0)");
    // Without an edited move, the From values are used only where a To value is 0.
    const QString plainC = QStringLiteral("(a.ToMobID = 0) OR (a.ToPdkID = 0)");
    // Leaves out animals whose operation is one of the listed ones, and for operation 1154 those
    // with adjust type 2, 4 or 6; other adjust types of 1154 stay in.
    const QString moving = QStringLiteral("(a.OperationID NOT IN (1160,1168,1166,1173,1172,1174)) AND "
                                          "((a.OperationID <> 1154) OR (a.AdjustType NOT IN (2,4,6))) ");
    // Animals on no mob and no paddock, both -99, together with the rows numbered -1, which are
    // tags that have no animal yet.
    const QString unplaced = QStringLiteral("((a.ToMobID = -99) AND (a.ToPdkID = -99)) OR (a.AnimalID = -1)");
    const struct {
        int Operation, SAID;
        TSexType Sex;
        bool Edit, Original;
        // C is the condition expected in the IIF, W the whole WHERE part. W is empty where the
        // operation and sex set no limit.
        QString C, W;
    } cases[] = {
        {1153, 0, sexAll, false, false, plainC, " WHERE (" + moving + ")"},
        {1153, 0, sexAll, true, false, moveC, " WHERE (" + moving + ")"},
        {1153, 0, sexAll, true, true, moveC, " WHERE  ((a.JobNo = 77) OR (" + moving + "))"},
        {1160, 0, sexFemales, false, false, plainC,
         " WHERE (" + moving + ") AND ((a.Sex = 'F') OR (a.AnimalID = -1))"},
        {1161, 2, sexMales, false, false, plainC,
         " WHERE (" + unplaced + ") AND ((a.Sex = 'M') OR (a.AnimalID = -1) OR (a.Sex IS NULL) OR (a.Sex = 'U'))"},
        {1162, 999, sexFemales, true, true, plainC, " WHERE (a.JobNo = 77) AND ((a.Sex = 'F') OR (a.AnimalID = -1))"},
        {1162, 1, sexAll, false, false, plainC, " WHERE (" + unplaced + ")"},
        {1157, 0, sexMales, false, false, plainC, " WHERE ((a.Sex = 'M') OR (a.Sex = 'F'))"},
        {1158, 0, sexAll, false, false, plainC, ""},
    };
    // Nothing is loaded in this loop: the statement is built and compared as text, so the job
    // number needs no job behind it.
    for (const auto &c : cases) {
        Job(c.Operation, Start + 50, 1, c.Edit ? 77 : 0);
        THarnessPage page(c.Sex, c.SAID);
        // Passing the item for the original animals makes the difference for job 77: an edited
        // move adds that job's animals to the usual ones, the births dams are limited to them.
        // Null asks for the ordinary set.
        const QString sql = page.Frame->FrameQuery(c.Original ? page.Frame->OriginalAnimalList : nullptr);
        // The last join marks the place after which WHERE and ORDER BY follow. Its presence is
        // asserted first, because a failed search would make the cut below meaningless.
        const QString from = QStringLiteral("LEFT JOIN SA_AnimalJobCount ON a.AnimalID = SA_AnimalJobCount.AnimalID)");
        ASSERT_TRUE(sql.contains(from));
        // Blanks count here. With an empty W, two blanks stand before ORDER BY, one from each part
        // of the expected text.
        EXPECT_EQ(sql.mid(sql.indexOf(from) + from.size()), QString(u' ' + c.W + QStringLiteral(" ORDER BY a.VisualID")))
            << c.Operation;
        EXPECT_TRUE(sql.contains(QStringLiteral("IIF(") + c.C + QStringLiteral(",a.FromMobID,a.ToMobID) AS MobID, ")))
            << c.Operation;
    }
}

TEST_F(SelectAnimalsFrame, AMoveListsPlacedAnimalsAndDropsUnplacedOnesItCountsIntoMobs)
{
    // A female without jobs: at the move she is on no mob.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, OffFarm, MobID, PdkID) VALUES (1, 20, "
         "'N20', 'F', 0, False, -99, -99)");
    // Day 50 lies after the fixture's move on day 10, so the daughter is expected in the paddock
    // she was moved to.
    Job(1153, Start + 50, 1);
    THarnessPage page(sexAll);
    TFrameSelectAnimals &f = *page.Frame;
    Click(f.AllFemales);
    EXPECT_EQ(f.FrameShowMode, AnimalSelection::saFemales);
    EXPECT_TRUE(f.AllFemales->isChecked());
    const QString top = QStringLiteral("%1/%2").arg(MobEwes).arg(PdkTop);
    // The animal without a mob is listed at first; she is dropped at the recount, not at the load.
    EXPECT_EQ(Entries(f), (QStringList{"2:" + top, QStringLiteral("3:%1/%2").arg(MobEwes).arg(PdkFlat), "7:" + top,
                                       "9:" + top, "20:-99/-99"}));
    // Ticking alone doesn't touch the wizard's mobs; they follow at the next recount. Row() is
    // asked anew for each animal because entries are addressed by position.
    for (int id : {Dam, Daughter, Sold, 20})
        f.SetTicked(Row(f, id), true);
    EXPECT_EQ(f.CountSelectedFemales(), 4);
    page.Refresh();
    EXPECT_EQ(page.Messages, QStringList{QStringLiteral("Animal \"N20\" is not assigned to a mob/padock on ") +
                                         SysUtils::DateTimeToStr(Start + 50)});
    EXPECT_EQ(f.Count(), 4);
    const QString ewes = QStringLiteral("F-22-002-01A");
    // One mob object for each pair of mob and paddock: the daughter alone on Flat, the two others
    // on Top, and the dropped animal in neither.
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs), (QStringList{ewes + "/Flat:1", ewes + "/Top:2"}));
    SaveShot(&page, QStringLiteral("select-animals-frame-move.png"));
    // The entries hold copies: the job's list owns its records, each entry its own.
    // Every row read has its copy in the job's list, the dropped one too.
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    ASSERT_EQ(job.Count(), 5);
    // Compares addresses, not contents: no entry may point at a record of the job's list, or
    // emptying that list on a reload would leave the entry with a dead pointer.
    for (int i = 0; i < f.Count(); ++i)
        EXPECT_EQ(job.IndexOfObject(f.Record(i)), -1);
    // Unticking the daughter takes her mob away; a click resets the counts first.
    f.SetTicked(Row(f, Daughter), false);
    // Called by hand as the list's click handler, since changing a tick from code does not
    // recount.
    f.lstAnimalsSelect();
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs), QStringList{ewes + "/Top:2"});
    EXPECT_FALSE(job.ObjectAs<TAnimalObj>(job.IndexOf(VisualIDOf(Daughter)))->Selected);
    // A reload for a move empties the job's list; the tools tick and untick without recounting.
    Click(f.AllCurrent);
    // Five records before and three now: the earlier ones were removed, not added to.
    EXPECT_EQ(job.Count(), 3);
    // One handler serves the select-all, invert and originals tools and tells them apart by the
    // action passed in.
    f.InvertSelection1Click(f.SelectAll1);
    EXPECT_EQ(f.lstAnimals->selectedItems().size(), f.Count());
    f.InvertSelection1Click(f.InvertSelection1);
    EXPECT_TRUE(f.lstAnimals->selectedItems().isEmpty());
    f.Clear1Click();
    EXPECT_EQ(f.Count(), 0);
    EXPECT_FALSE(f.AllCurrent->isChecked());
    // Clearing the list unchecks the menu item but keeps the last show mode, so the mode alone
    // doesn't tell whether anything is listed.
    EXPECT_EQ(f.FrameShowMode, AnimalSelection::saCurrent);
    f.ClearAnimalLists();
    EXPECT_EQ(job.Count(), 0);
}

TEST_F(SelectAnimalsFrame, EditingAMoveListsItsAnimalsTickedWhereTheyStoodBefore)
{
    // Opens the existing move as an edited job on its own date, day 10, where the test above
    // planned a new one for day 50.
    Job(1153, Start + 10, 1, JobMove);
    THarnessPage page(sexAll);
    TFrameSelectAnimals &f = *page.Frame;
    f.OriginalAnimalListClick();
    page.Refresh();
    EXPECT_EQ(f.FrameShowMode, AnimalSelection::saOriginal);
    // The daughter stands on Top here and on Flat in the new move on day 50, because an edited job
    // shows her place from before it ran. She comes ticked, being part of the job.
    EXPECT_EQ(Entries(f), (QStringList{QStringLiteral("3:%1/%2*").arg(MobEwes).arg(PdkTop)}));
    EXPECT_EQ(LSJobAnimals::SharedJobLists().OriginalJobAnimalList().Count(), 1);
    // Untick, restore; the originals' tool ticks the job's animals.
    f.SetTicked(0, false);
    // Brings back the tick removed in the line before, from what the frame kept and without
    // loading again.
    f.RestoreSelection();
    EXPECT_TRUE(f.IsTicked(0));
    Click(f.AllFemales);
    EXPECT_EQ(f.lstAnimals->selectedItems().size(), 0);
    // Loading the females left them all unticked, the job's own animal included; this tool then
    // finds her among them by the job's original list.
    f.InvertSelection1Click(f.SelectOriginalAnimals1);
    ASSERT_EQ(f.lstAnimals->selectedItems().size(), 1);
    EXPECT_EQ(f.Record(f.lstAnimals->row(f.lstAnimals->selectedItems().first()))->AnimalID, Daughter);
}

TEST_F(SelectAnimalsFrame, ASaleGivesTheSaleGroupByTheCattleStationSetting)
{
    // Gives the mob a code ending in 2, the sale group expected below when the setting is on; with
    // the setting off the group is "-1".
    Exec("UPDATE LS_MobsList SET MobCode = 'EWES 2' WHERE MobID = 102");
    for (const bool cattle : {true, false}) {
        ProgramOptions::Flags().CattleStation = cattle;
        Job(1160, Start + 50, 1);
        THarnessPage page(sexAll);
        TFrameSelectAnimals &f = *page.Frame;
        Click(f.AllMales);
        f.SetTicked(Row(f, Sire), true);
        page.Refresh();
        TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
        // Looks in the job's list, not at the frame's entry: the entries are copies, and the sale
        // group is expected on the job's own record.
        const TAnimalObj *s = job.ObjectAs<TAnimalObj>(job.IndexOf(VisualIDOf(Sire)));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->SaleGroup, cattle ? QStringLiteral("2") : QStringLiteral("-1"));
        EXPECT_EQ(s->SalesClassID, -1);
    }
}

TEST_F(SelectAnimalsFrame, AMatingsDamFrameAndSireFrameCountIntoTheirOwnLists)
{
    Job(1157, Start + 50, 1);
    // Both pages work on the same job and the same animal list. The sex type decides where a frame
    // counts: females into Mobs, males into SireMobs.
    THarnessPage dams(sexFemales, 1), sires(sexMales, 1);
    Click(dams.Frame->AllFemales);
    Click(sires.Frame->AllMales);
    const QString top = QStringLiteral("%1/%2").arg(MobEwes).arg(PdkTop);
    EXPECT_EQ(Entries(*dams.Frame), (QStringList{"2:" + top, "3:" + QStringLiteral("%1/%2").arg(MobEwes).arg(PdkFlat),
                                                 "7:" + top, "9:" + top}));
    // Animal 6 has a mob but paddock -1, and is still listed among the males.
    EXPECT_EQ(Entries(*sires.Frame), (QStringList{"1:" + top, QStringLiteral("6:%1/-1").arg(MobEwes), "8:" + top}));
    dams.Frame->SetTicked(Row(*dams.Frame, Dam), true);
    dams.Refresh();
    sires.Frame->SetTicked(Row(*sires.Frame, Sire), true);
    sires.Refresh();
    const QString ewes = QStringLiteral("F-22-002-01A");
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs), QStringList{ewes + "/Top:1"});
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().SireMobs), QStringList{ewes + "/Top:1"});
    // Reloading the dams keeps the sire the other frame claimed; the dam comes back unclaimed.
    Click(dams.Frame->AllFemales);
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    ASSERT_GE(job.IndexOf(VisualIDOf(Sire)), 0);
    // A record marked Selected is claimed by a frame. The reload may drop only what its own frame
    // put in, or the sire picked on the other page would be lost.
    EXPECT_TRUE(job.ObjectAs<TAnimalObj>(job.IndexOf(VisualIDOf(Sire)))->Selected);
    ASSERT_GE(job.IndexOf(VisualIDOf(Dam)), 0);
    EXPECT_FALSE(job.ObjectAs<TAnimalObj>(job.IndexOf(VisualIDOf(Dam)))->Selected);
    // The dams' reload ends in a recount, which must leave the other frame's mobs as they were.
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().SireMobs), QStringList{ewes + "/Top:1"});
}

TEST_F(SelectAnimalsFrame, ABirthsJobsDamsAreMarkedAndItsCalvesAreUnplacedAnimalsAndFreeTags)
{
    Job(1162, Start + 50, 1);
    // The two lines differ in number: 999 for the dams and 1 for the calves, the latter with the
    // mob and paddock given here.
    THarnessPage dams(sexFemales, 999), calves(sexAll, 1, MobEwes, PdkTop);
    Click(dams.Frame->AllFemales);
    dams.Frame->SetTicked(Row(*dams.Frame, Daughter), true);
    dams.Refresh();
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    ASSERT_GE(job.IndexOf(VisualIDOf(Daughter)), 0);
    // The recount writes the frame's line number into the job's record, which ties the animal to
    // the dams' line.
    EXPECT_EQ(job.ObjectAs<TAnimalObj>(job.IndexOf(VisualIDOf(Daughter)))->SAID, 999);
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs), QStringList{"F-22-002-01A/Flat:1"});
    // The calves: the free tag, no placed animal; ticking one does not count it into a mob.
    calves.Frame->UnassignedEarTagsVisualIDsClick();
    EXPECT_EQ(calves.Frame->FrameShowMode, AnimalSelection::saUnassignedVIDs);
    // An entry numbered -1 is a tag without an animal, so the next check identifies it by its
    // visual ID.
    EXPECT_EQ(Entries(*calves.Frame), QStringList{"-1:-99/-99"});
    EXPECT_EQ(calves.Frame->Record(0)->VisualID, FreeTag);
    calves.Frame->SetTicked(0, true);
    calves.Refresh();
    // Still the dam's mob alone, although the calves' page has recounted with a ticked entry.
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs), QStringList{"F-22-002-01A/Flat:1"});
    // The dam the other frame claimed survives the calves' reload.
    EXPECT_GE(job.IndexOf(VisualIDOf(Daughter)), 0);
    SaveShot(&dams, QStringLiteral("select-animals-frame-births-dams.png"));
    SaveShot(&calves, QStringLiteral("select-animals-frame-births-calves.png"));
}

TEST_F(SelectAnimalsFrame, APurchaseTakesTheTagFilesWeightsAndPricesButNotForAnimalsTheJobHolds)
{
    // Starts at a value the frame doesn't pass, so a dialog that was never asked would show up in
    // the check below.
    int optionsAsked = -1;
    // The file's two tags are of no animal yet: the filter holds them without one.
    Registry::Entry<AnimalSelection::TSelectionDialogs>().SelectTags = [&optionsAsked](int Options, bool AddNewTags,
                                                                                      TagFile::TTagItems *Rows) {
        optionsAsked = Options;
        EXPECT_TRUE(AddNewTags);
        for (const auto &[id, weight, price] : {std::tuple{30, 410.5, 1200.0}, std::tuple{31, 380.0, 990.0}}) {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, "
                                                "VIDorEID) VALUES (1, 5, -1, :V)"),
                                 {{QStringLiteral("V"), QStringLiteral("P%1").arg(id)}});
            auto a = std::make_unique<TAnimalObj>();
            a->VisualID = QStringLiteral("P%1").arg(id);
            a->Weight = weight;
            a->Price = price;
            a->EntryFlags = 3;
            // Rows is keyed by the visual ID in lower case. The key is taken in a line of its own
            // because the record is given away in the next one.
            const QString key = a->VisualID.toLower();
            Rows->Add(key, std::move(a));
        }
        return true;
    };
    Job(1161, Start + 50, 1);
    // Another line of the job already holds P31.
    auto held = std::make_unique<TAnimalObj>();
    held->AnimalID = -1;
    held->VisualID = QStringLiteral("P31");
    held->SAID = 1;
    held->Selected = true;
    held->MobID = MobEwes;
    held->PdkID = PdkTop;
    // The list owns its records, so the pointer is released to it and must not be deleted here.
    LSJobAnimals::SharedJobLists().JobAnimalList().AddObject(QStringLiteral("P31"), held.release());
    THarnessPage page(sexMales, 2, MobEwes, PdkFlat);
    page.Frame->FromCSVFileClick();
    EXPECT_EQ(optionsAsked, 3);
    EXPECT_EQ(page.Frame->FrameShowMode, AnimalSelection::saCSV);
    // P31 belongs to line 1 with another mob: not listed here.
    ASSERT_EQ(Entries(*page.Frame), QStringList{"-1:-99/-99"});
    EXPECT_EQ(page.Frame->Record(0)->VisualID, QStringLiteral("P30"));
    EXPECT_EQ(page.Frame->Record(0)->Weight, 410.5);
    EXPECT_EQ(page.Frame->Record(0)->Price, 1200.0);
    TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
    // The file gave P31 a weight of 380, yet the held record keeps its 0: values from the file
    // don't reach an animal claimed by another line.
    EXPECT_EQ(job.ObjectAs<TAnimalObj>(job.IndexOf(QStringLiteral("P31")))->Weight, 0);
    // A purchase counts no mob.
    page.Frame->SetTicked(0, true);
    page.Refresh();
    EXPECT_TRUE(LSJobServices::LSWizardData().Mobs.Count() == 0);
}

TEST_F(SelectAnimalsFrame, ASaleFromATagFileTotalsTheFilesWeightsAndPricesPerMob)
{
    // The file names the sire and the cycle ram, each with a weight and a price.
    Registry::Entry<AnimalSelection::TSelectionDialogs>().SelectTags = [](int Options, bool, TagFile::TTagItems *Rows) {
        EXPECT_EQ(Options, 3);
        // These tags belong to existing animals, so the filter rows carry their real numbers where
        // the purchase above wrote -1.
        for (const auto &[id, weight, price] : {std::tuple{Sire, 610.0, 1500.0}, std::tuple{CycleB, 540.5, 1250.0}}) {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, "
                                                "VIDorEID) VALUES (1, 5, :A, :V)"),
                                 {{QStringLiteral("A"), id}, {QStringLiteral("V"), VisualIDOf(id)}});
            auto a = std::make_unique<TAnimalObj>();
            a->VisualID = VisualIDOf(id);
            a->Weight = weight;
            a->Price = price;
            a->EntryFlags = 3;
            const QString key = a->VisualID.toLower();
            Rows->Add(key, std::move(a));
        }
        return true;
    };
    Job(1160, Start + 50, 1);
    THarnessPage page(sexAll);
    TFrameSelectAnimals &f = *page.Frame;
    f.FromCSVFileClick();
    ASSERT_EQ(f.Count(), 2);
    // Ticks both entries without counting them; the totals come with the recount in the next line.
    f.InvertSelection1Click(f.SelectAll1);
    page.Refresh();
    const QString ewes = QStringLiteral("F-22-002-01A/Top:2");
    // Both animals stand on the same mob and paddock, so they share one object: 610 + 540.5 =
    // 1150.5 for the weight and 1500 + 1250 = 2750 for the cost.
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs, true), QStringList{ewes + " 1150.5 2750"});
    // Unticking one and clicking recounts from zero: the totals are those of the ticked animal alone.
    f.SetTicked(Row(f, CycleB), false);
    // If the recount added to the old totals instead of resetting them, the sire would be counted
    // twice and the mob would show more than 610 and 1500.
    f.lstAnimalsSelect();
    EXPECT_EQ(Mobs(LSJobServices::LSWizardData().Mobs, true), QStringList{"F-22-002-01A/Top:1 610 1500"});
    // Unticking the last takes the mob away.
    f.SetTicked(Row(f, Sire), false);
    f.lstAnimalsSelect();
    EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 0);
}

TEST_F(SelectAnimalsFrame, TheStopButtonEndsALoadWithTheRowsReadSoFar)
{
    Job(1158, Start + 50, 1);
    THarnessPage page(sexAll);
    TFrameSelectAnimals &f = *page.Frame;
    // The page must be on screen, because isVisible() on the button and the bar is false while a
    // parent is hidden.
    page.show();
    // Queued before the click, this fires when the load lets events through, so its checks see the
    // button and the bar in the middle of the load.
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_TRUE(f.sbStop->isVisible() && f.pg->isVisible());
        f.sbStopClick();
    });
    Click(f.AllFemales);
    // One row had been read when the stop came. It is kept, and the job's list below holds the
    // matching single record.
    EXPECT_EQ(f.Count(), 1);
    EXPECT_FALSE(f.sbStop->isVisible());
    EXPECT_FALSE(f.pg->isVisible());
    EXPECT_EQ(LSJobAnimals::SharedJobLists().JobAnimalList().Count(), 1);
}

} // namespace
