// "Livestock Activities and Treatments...": treatment products linked and set free, the methods master list and one
// method, the methods of an activity, deleting a method with its links, rights, and the diary rebuilt on close only
// after a change.

#include "tests/vek/livestock/forms/LSSetupTestBase.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/BrowseView.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/livestock/forms/LSDiaryForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace LSActivitiesSetup;

namespace {

// Drives the livestock activities setup, both its separate add, edit and remove functions and the
// whole screen, against a small set of activities, products, methods and links that SetUp inserts.
// A test registers its answers to a dialog first and then calls the function that opens it; the
// answers run inside the modal call, while results, captions, messages and traps are checked after
// it returns. The database is then read with queries to see what was really stored. Screen tests
// also watch the Changed flag, which decides whether closing the form rebuilds the diary.
class TLSActivitiesSetupTest : public TLSSetupTest {
protected:
    void SetUp() override
    {
        TLSSetupTest::SetUp();
        // Activity 1 is the feeding activity with its own tab. Of the others, 10 and 11 are the
        // user's own and 12 is a system activity, which the screen refuses to edit.
        InsertRows(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, UserDefined)"),
                   {"1, 'Feeding', False", "10, 'Drench', True", "11, 'Vaccinate', True", "12, 'Mark Lambs', False"});
        // Type 16 rows are offered as treatments and type 32 rows as feeds; 4006 has neither type
        // and must not turn up in either list. A product counts as free when its ActivityId is
        // Null or 0, which is why 4002 and 4003 differ in that value.
        InsertRows(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, ActivityId, CurrentlyInUse)"),
                   {"4001, 'Ivomec', 16, 10, True", "4002, 'Cydectin', 16, Null, False",
                    "4003, 'Dectomax', 16, 0, False", "4004, 'Lupins', 32, 1, True", "4005, 'Hay', 32, Null, False",
                    "4006, 'Roundup', 2, Null, False"});
        InsertRows(QStringLiteral("INSERT INTO LS_Method (MethodID, Method)"),
                   {"61, 'Oral'", "62, 'Injection'", "63, 'Pour-on'"});
        // Method 62 has two links, 61 has one and 63 has none, which gives the deletion test
        // three, two and one rows to remove.
        InsertRows(QStringLiteral("INSERT INTO LS_ActMethod (ActivityID, MethodID)"), {"10, 61", "10, 62", "11, 62"});
    }
    static QStringList Items(QComboBox *Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items << Combo->itemText(i);
        return items;
    }
    static QString Links()
    {
        // Gives all links as one string, 10:61,10:62,11:62 at the start, so a test compares the
        // whole table at once and would notice a link lost from another method.
        return QueryRows(
                   QStringLiteral("SELECT ActivityID & ':' & MethodID FROM LS_ActMethod ORDER BY ActivityID, MethodID"))
            .join(u',');
    }
};

TEST_F(TLSActivitiesSetupTest, ProductsAreLinkedToAnActivityAndSetFreeAgain)
{
    QStringList offered;
    QString heading;
    bool newShown = false;
    // The first OK has no product selected: it raises the trap checked below and leaves the dialog
    // open, so the same answer can go on to choose Cydectin.
    Answer<TfrmLSActToConsum>([&](TfrmLSActToConsum *d) {
        offered = Items(d->cbProduct);
        heading = d->paHeading->text();
        newShown = d->btNew->isVisible();
        d->btOK()->click(); // nothing chosen
        d->cbProduct->setCurrentIndex(d->cbProduct->findText(QStringLiteral("Cydectin")));
        d->btOK()->click();
    });
    EXPECT_EQ(AddTreatmentItem(11), 4002);
    EXPECT_EQ(offered, (QStringList{"Cydectin", "Dectomax"}));
    EXPECT_EQ(heading, QStringLiteral("Veterinary Treatment Consumable"));
    EXPECT_TRUE(newShown);
    EXPECT_EQ(Captions, QStringList{QStringLiteral("Add Treatment Item...")});
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("Please select a product"));
    // The stored True reads back as -1, so 11|-1 means linked to activity 11 and in use; the row
    // began as Null and False.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ActivityId & '|' & CurrentlyInUse FROM Consumables WHERE ConID = 4002")),
              QStringLiteral("11|-1"));

    // Removed from its activity, the product is free (no activity, not in use) and offered to any activity.
    EXPECT_TRUE(RemoveTreatmentItem(4002, 11));
    EXPECT_FALSE(RemoveTreatmentItem(4002, 11));
    // Nz gives the Null activity a visible value, so -1|0 tells a cleared ActivityId from one left
    // at 0 or 11.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nz(ActivityId, -1) & '|' & CurrentlyInUse FROM Consumables WHERE ConID = "
                                    "4002")),
              QStringLiteral("-1|0"));
    Answer<TfrmLSActToConsum>([&](TfrmLSActToConsum *d) { offered = Items(d->cbProduct); });
    // This answer only looks at the list and chooses nothing, and a dialog left without a choice
    // gives -1 instead of a product's ConID.
    EXPECT_EQ(AddTreatmentItem(10), -1);
    EXPECT_EQ(offered, (QStringList{"Cydectin", "Dectomax"}));

    // The feeding activity offers the free feeds, without "New...".
    Answer<TfrmLSActToConsum>([&](TfrmLSActToConsum *d) {
        offered = Items(d->cbProduct);
        heading = d->paHeading->text();
        newShown = d->btNew->isVisible();
    });
    EXPECT_EQ(AddTreatmentItem(1), -1);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Hay")});
    EXPECT_EQ(heading, QStringLiteral("Supplementary Feeding Item"));
    EXPECT_FALSE(newShown);
}

TEST_F(TLSActivitiesSetupTest, OneMethodIsAddedAndRenamedWithItsChecks)
{
    struct TCase {
        int methodId; // 0: add
        const char *name;
        bool saved;
        const char *note;
    };
    // The cases run on the same table and build on each other: Dip is there from the third case
    // on, and 61 is spelled ORAL after the fourth. The name check ignores case but leaves out the
    // method being edited, so 61 may become ORAL but not injection, which is the name of 62.
    const TCase cases[] = {
        {0, "  ", false, "Please enter a method name."},
        {0, "ORAL", false, "This method already exists."},
        {0, "Dip", true, ""},
        {61, "ORAL", true, ""}, // its own name in other letters
        {61, "injection", false, "This method already exists."},
        {62, "Injection", false, ""}, // unchanged
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        Captions.clear();
        bool stayed = false;
        Answer<TfrmLSMethodMaint>([&](TfrmLSMethodMaint *d) {
            Type(d->edMethod, QLatin1String(c.name));
            d->btOK()->click();
            // The result is still 0 right after a refused OK, because the dialog has not been
            // closed; an accepted one has set it.
            stayed = d->result() == 0;
        });
        const bool saved = c.methodId ? EditLSMethod(c.methodId) : AddLSMethod() > 0;
        EXPECT_EQ(saved, c.saved);
        // An unchanged name closes the dialog without a note yet returns false, so staying open
        // goes with the note and not with the saved value.
        EXPECT_EQ(stayed, *c.note != 0);
        EXPECT_EQ(Shown().join(u'\n'),
                  *c.note ? Captions.value(0) + QStringLiteral(" | Please Note | ") + QLatin1String(c.note)
                          : QString());
        EXPECT_EQ(Captions.value(0), c.methodId ? QStringLiteral("Edit...") : QStringLiteral("Add..."));
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Method FROM LS_Method ORDER BY MethodID")),
              (QStringList{"ORAL", "Injection", "Pour-on", "Dip"}));
    EXPECT_FALSE(EditLSMethod(999));
}

TEST_F(TLSActivitiesSetupTest, DeletingAMethodTakesItsLinksAndAsksOnlyForSeveralRows)
{
    struct TCase {
        int methodId;
        bool callerTransaction;
        QList<int> answers;
        bool result;
        int questions;
        const char *methods, *links;
    };
    // The cases share the table, so their order matters: 63 is gone after the second, 62 outlives
    // the third because the answer is No, and 61 comes back with the caller's rollback before 62
    // is finally deleted.
    const TCase cases[] = {
        {999, false, {}, false, 0, "61,62,63", "10:61,10:62,11:62"},
        {63, false, {}, true, 0, "61,62", "10:61,10:62,11:62"},                  // one row: no question
        {62, false, {VekMessage::mrNo}, false, 1, "61,62", "10:61,10:62,11:62"}, // three rows: No keeps them
        {61, true, {}, true, 0, "61,62", "10:61,10:62,11:62"},                   // the caller rolls back
        {62, false, {VekMessage::mrYes}, true, 1, "61", "10:61"},
    };
    TDatabase *db = dbUtil::MainDatabaseObject();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.methodId);
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        if (c.callerTransaction)
            db->StartTransaction();
        EXPECT_EQ(DeleteLSMethod(c.methodId), c.result);
        if (c.callerTransaction) {
            // Inside a caller's transaction the deletion must not end it; had it committed, the
            // rollback below could not bring method 61 and its link back.
            EXPECT_TRUE(db->InTransaction());
            db->Rollback();
        }
        EXPECT_FALSE(db->InTransaction());
        ASSERT_EQ(Shown().size(), c.questions);
        if (c.questions) {
            // Method 62 itself and its links to activities 10 and 11 make the 3 records.
            EXPECT_EQ(Shown()[0], QStringLiteral("Removing a Livestock Method | Removing a Livestock Method | Are you "
                                                 "sure you want to remove this item?\n\nTotal number of records "
                                                 "affected is 3."));
        }
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodID FROM LS_Method ORDER BY MethodID")).join(u','),
                  QLatin1String(c.methods));
        EXPECT_EQ(Links(), QLatin1String(c.links));
    }
}

TEST_F(TLSActivitiesSetupTest, AFailingLinkDeletionLeavesTheMethodAndItsLinks)
{
    // Only the link of activity 11 is refused, so the link of activity 10 may already be deleted
    // when the failure comes. ABORT undoes just the failing statement, so the unchanged snapshot
    // depends on the function rolling back its own transaction.
    Raw(QStringLiteral("CREATE TRIGGER FailLink BEFORE DELETE ON LS_ActMethod WHEN OLD.ActivityID = 11 BEGIN SELECT "
                       "RAISE(ABORT, 'link refused'); END"));
    const QStringList tables = {QStringLiteral("LS_Method"), QStringLiteral("LS_ActMethod")};
    const QStringList before = Snapshot(tables);
    EXPECT_FALSE(DeleteLSMethod(62));
    EXPECT_EQ(Snapshot(tables), before);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Removing a Livestock Method"));
    EXPECT_TRUE(Shell.Traps[0].Message.contains(QStringLiteral("link refused")));
    // Deleting 62 normally asks about its 3 records; here the failure comes first, so the question
    // is put only after the links have been deleted inside the transaction.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(TLSActivitiesSetupTest, AnActivityIsOfferedTheMethodsItHasNotGot)
{
    QStringList offered;
    QString heading;
    Answer<TfrmLSActMethod>([&](TfrmLSActMethod *d) {
        offered = Items(d->cbMethod);
        heading = d->paHeading->text();
        d->cbMethod->setCurrentIndex(d->cbMethod->findText(QStringLiteral("Oral")));
        d->btOK()->click();
    });
    EXPECT_EQ(AddActivityMethod(11), 61);
    EXPECT_EQ(offered, (QStringList{"Oral", "Pour-on"}));
    EXPECT_EQ(heading, QStringLiteral("Vaccinate"));

    // A typed name that is new becomes a method; one that exists (linked already) is refused.
    Answer<TfrmLSActMethod>([&](TfrmLSActMethod *d) {
        // Typed text is compared without regard to case, so INJECTION is taken as the existing
        // method 62. The trap leaves the dialog open, and Spray is then entered in the same one.
        d->cbMethod->setEditText(QStringLiteral("INJECTION"));
        d->btOK()->click();
        d->cbMethod->setEditText(QStringLiteral("Spray"));
        d->btOK()->click();
    });
    const int spray = AddActivityMethod(11);
    EXPECT_GT(spray, 0);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("This method already exists. Please change."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Method FROM LS_Method AS M INNER JOIN LS_ActMethod AS A ON M.MethodID = "
                                    "A.MethodID WHERE A.ActivityID = 11 AND A.MethodID = %1")
                         .arg(spray)),
              QStringLiteral("Spray"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_ActMethod WHERE ActivityID = 11")), QStringLiteral("3"));
    EXPECT_TRUE(RemoveActivityMethod(11, spray));
    EXPECT_FALSE(RemoveActivityMethod(11, spray));
}

TEST_F(TLSActivitiesSetupTest, TheScreenShowsBothTabsRefusesSystemActivitiesAndFollowsTheRights)
{
    auto form = std::make_unique<TfrmJobsList>();
    form->Prepare();
    EXPECT_FALSE(form->stViewOnly->isVisibleTo(form.get()));
    QStringList activities;
    for (int i = 0; i < form->mol->count(); ++i)
        activities << form->mol->item(i)->text();
    // The list is in order of name and leaves out Feeding, which the second tab serves.
    EXPECT_EQ(activities, (QStringList{"Drench", "Mark Lambs", "Vaccinate"}));
    EXPECT_EQ(form->paActivity->text(), QStringLiteral("Drench"));
    // Drench is the selected first row, so its one product is Ivomec and its two methods are 61
    // and 62; feeding has no linked methods yet.
    EXPECT_EQ(form->qryProducts()->RecordCount(), 1);
    EXPECT_EQ(form->qryMethods()->RecordCount(), 2);
    EXPECT_EQ(form->paFeed->text(), QStringLiteral("Hay"));
    EXPECT_EQ(form->qryFeedMethods()->RecordCount(), 0);
    SaveShot(form.get(), QStringLiteral("LSActivities-treatments.png"));
    form->pcJobs->setCurrentIndex(1);
    form->molSF->setCurrentRow(1);
    EXPECT_EQ(form->paFeed->text(), QStringLiteral("Lupins"));
    SaveShot(form.get(), QStringLiteral("LSActivities-feeding.png"));

    // A system activity: its menu items are off and an edit (double click) is refused with the note.
    form->mol->setCurrentRow(1);
    // Row 1 is Mark Lambs, whose UserDefined is False. The edit handler is still called directly
    // below, because a double click does not go through the disabled menu item.
    EXPECT_FALSE(form->actEditActivity->isEnabled());
    EXPECT_FALSE(form->actDeleteActivity->isEnabled());
    form->EditActivityClick();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Livestock Activities and Treatments... | Please Note | The item "
                                                  "you have selected is a System Livestock Activity and cannot be "
                                                  "edited.\n\nPlease select another Activity.")});
    EXPECT_FALSE(form->Changed);

    // Without configuration rights: view only, nothing to add, edit or remove.
    SetRights(false, false, true);
    auto viewer = std::make_unique<TfrmJobsList>();
    viewer->Prepare();
    EXPECT_TRUE(viewer->stViewOnly->isVisibleTo(viewer.get()));
    EXPECT_EQ(viewer->stViewOnly->text(), QStringLiteral(" View Mode Only "));
    for (QPushButton *b :
         {viewer->btAdd, viewer->btAddProduct, viewer->btEditProduct, viewer->btRemoveProduct, viewer->btAddMethod,
          viewer->btRemoveMethod, viewer->btAddSF, viewer->btAddFeedMethod, viewer->btRemoveFeedMethod})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    for (QAction *a : {viewer->actAddActivity, viewer->actEditActivity, viewer->actDeleteActivity, viewer->actAddFeed,
                       viewer->actEditFeed, viewer->actDeleteFeed})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // And without the livestock write right a double click edits nothing.
    SetRights(true, true, true, false);
    Captions.clear();
    // The answer accepts any kind of dialog, whose caption would be recorded, so the empty
    // Captions below shows that none opened. Row 0 is Drench, a user's own activity, so the system
    // note cannot be what stops the edit.
    Answer<QDialog>([](QDialog *) {});
    viewer->mol->setCurrentRow(0);
    viewer->EditActivityClick();
    viewer->EditFeedClick();
    EXPECT_TRUE(Captions.isEmpty());
}

TEST_F(TLSActivitiesSetupTest, NotesBrowseAndFeedingItemsOfTheScreen)
{
    TfrmJobsList form;
    form.Prepare();
    // The product's notes: edited, and cleared to nothing when emptied.
    QStringList seen;
    const auto restore = qScopeGuard([previous = Registry::Entry<NotesEditor::TNotesEditor>()] {
        Registry::Entry<NotesEditor::TNotesEditor>() = previous;
    });
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *,
                                                            const QString &) {
        const bool ReadOnly = Options & NotesEditor::noViewOnly;
        seen << Lines.Text().trimmed() + (ReadOnly ? QStringLiteral("|read-only") : QString());
        Lines.SetText(seen.size() == 1 ? QStringLiteral("Use with care") : QString());
        return true;
    };
    form.NotesClick(false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM Consumables WHERE ConID = 4001")).trimmed(),
              QStringLiteral("Use with care"));
    EXPECT_TRUE(form.btNotes->font().bold());
    form.NotesClick(false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM Consumables WHERE ConID = 4001")), QStringLiteral("<null>"));
    EXPECT_EQ(seen, (QStringList{"", "Use with care"}));

    // The browse windows over the two browse queries.
    QStringList browsed;
    BrowseView::SetModalRunner([&](TBrowseViewForm &F) {
        browsed << F.windowTitle() + QLatin1Char('|') + QString::number(F.Grid()->model()->rowCount());
    });
    form.BrowseClick(false);
    form.BrowseClick(true);
    // The runner holds a reference to browsed, so it is removed as soon as both windows have been
    // shown.
    BrowseView::SetModalRunner(nullptr);
    EXPECT_EQ(browsed, (QStringList{"Veterinary Treatment Activities|1", "Supplementary Feeding Consumables|2"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // A feeding method linked to the feeding activity, then removed again (which is no change to the diary).
    form.pcJobs->setCurrentIndex(1);
    AnswerAll({On<TfrmLSActMethod>([](TfrmLSActMethod *d) {
        d->cbMethod->setCurrentIndex(d->cbMethod->findText(QStringLiteral("Pour-on")));
        d->btOK()->click();
    })});
    form.AddFeedMethodClick();
    EXPECT_EQ(form.qryFeedMethods()->RecordCount(), 1);
    form.RemoveFeedMethodClick();
    EXPECT_EQ(form.qryFeedMethods()->RecordCount(), 0);
    EXPECT_FALSE(form.Changed);

    // Deleting the shown feeding item (after the deletion's questions) shows the next one.
    ListsTestSupport::RegisterClientTables();
    // Row 0 is Hay, product 4005. Unlike the feeding method above, its deletion sets Changed.
    form.molSF->setCurrentRow(0);
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    form.DeleteFeedClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE ConID = 4005")), QStringLiteral("0"));
    EXPECT_EQ(form.paFeed->text(), QStringLiteral("Lupins"));
    EXPECT_TRUE(form.Changed);
}

TEST_F(TLSActivitiesSetupTest, ClosingRebuildsTheDiaryOnlyAfterAChange)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget(&main));
    main.resize(900, 500);
    main.show();
    Global::SetMainForm(&main);
    LSDiaryForm::ShowLSDiary(true, Day(1, 8));
    ASSERT_NE(LSDiaryForm::Form(), nullptr);
    // No livestock record lies behind a diary row dated 1 January 2000, so it works as a probe: a
    // rebuild drops it, and a count still at 1 means that none took place.
    const QString stale = QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate = #1/1/2000#");
    Exec(QStringLiteral("INSERT INTO LA_Diary (ClientID, JobNo, TheDate) VALUES (1, 0, #1/1/2000#)"));

    // Only a product added: no rebuild.
    AnswerAll({On<TfrmLSActToConsum>([](TfrmLSActToConsum *d) {
        // Index 0 is Cydectin, the first free treatment, which joins Ivomec under Drench and makes
        // 2 products.
        d->cbProduct->setCurrentIndex(0);
        d->btOK()->click();
    })});
    {
        TfrmJobsList form;
        form.Prepare();
        form.AddProductClick();
        EXPECT_EQ(form.qryProducts()->RecordCount(), 2);
        EXPECT_FALSE(form.Changed);
        form.FormClose();
    }
    EXPECT_EQ(Scalar(stale), QStringLiteral("1"));

    // A product removed: the diary is rebuilt from the records.
    {
        TfrmJobsList form;
        form.Prepare();
        form.RemoveProductClick();
        EXPECT_TRUE(form.Changed);
        form.FormClose();
    }
    EXPECT_EQ(Scalar(stale), QStringLiteral("0"));
    // The diary is docked in the local window, so it is freed while that window still exists.
    LSDiaryForm::FreeForm();
    Global::SetMainForm(nullptr);
}

} // namespace
