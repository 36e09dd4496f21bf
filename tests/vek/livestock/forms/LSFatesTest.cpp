// The livestock fates window (tabs, columns by mode and rights, sorting, inline add, edit and delete with their
// checks, the animals' status when "Makes Animal Inactive" changes), the fate dialog of the single-animal editor and
// the causes-of-deaths dialog's way into the fates list.

#include "tests/vek/livestock/forms/LSSetupTestBase.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/forms/LSFatesForm.h"
#include "vek/lswizard/DeathCauses.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>

namespace {

// These tests run the fates window and two related dialogs on the rows SetUp inserts, then check
// both what the widgets show and what the tables hold. Answers come first: Shell.MessageAnswers is
// filled before the step that raises a question, and Answer registers what to do in a dialog
// before the call that opens it. Shown() and Captions then tell which messages and windows
// appeared. Rights and switches are set before a window is built. The expected lists, counts and
// orders rest on fates 501 to 505, so a change to those rows touches nearly every test.
class TLSFatesTest : public TLSSetupTest {
protected:
    void SetUp() override
    {
        TLSSetupTest::SetUp();
        // The 'Region' row shares the code table and has TypeID 1 like 'Died'. A lookup that did
        // not filter on the list's name would also offer 'North', and the exact lists expected
        // further down would no longer match.
        InsertRows(QStringLiteral("INSERT INTO OV_Type (Name, TypeID, DisplayValue)"),
                   {"'LS_DisposalType', 1, 'Died'", "'LS_DisposalType', 2, 'Sold'", "'Region', 1, 'North'"});
        // FateID, name, type, code, death cause, inactive, admin only
        InsertRows(
            QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, DisposalCode, InPickList, "
                           "MakesAnimalInactive, AdminOnly)"),
            {"501, 1, 'Snake Bite', 1, '7', True, False, False", "502, 1, 'Drowned', 1, '12', True, False, True",
             "503, 1, 'Bloat', 1, '3', True, False, False", "504, 1, 'Poor Temperament', 2, '40', False, False, True",
             "505, 1, 'Old Age', 2, '5', False, False, False"});
    }
    // Each call gives a new window that has been through Prepare but is not shown. The caller owns
    // it, and it starts with the rights and switches in force at the call.
    std::unique_ptr<TFatesForm> Open()
    {
        auto form = std::make_unique<TFatesForm>();
        form->Prepare();
        return form;
    }
    // Reads through the window's own query, so the names come in the current tab's selection and
    // sort order. The walk leaves the query at its end, so a test has to Locate a row before it
    // edits one.
    static QStringList Names(TFatesForm &F)
    {
        QStringList names;
        TovQuery *q = F.qryFates();
        for (q->First(); !q->Eof(); q->Next())
            names << q->FieldByName(QStringLiteral("Name"))->AsString();
        return names;
    }
    // The labels are taken raw, so the "~" inside them appears in the expected texts too.
    static QStringList Columns(TFatesForm &F)
    {
        QStringList columns;
        for (int c = 0; c < F.grdFates->ColumnCount(); ++c)
            if (!F.grdFates->isColumnHidden(c))
                columns << F.grdFates->ColumnField(c)->DisplayLabel();
        return columns;
    }
};

// Each case sets all three rights and all three switches before opening its own window, so nothing
// is carried over from the case before.
TEST_F(TLSFatesTest, TabsColumnsAndRightsFollowTheModes)
{
    struct TCase {
        bool admin, configAdmin, iarAdmin, useIAR, pemberlo, breedPlan;
        const char *caption;
        int tabs;
        // Labels of the visible columns from left to right, joined with "|".
        const char *columns;
        bool canEdit;
        int deathCauses; // rows on the first tab
        // Names on the second tab in alphabetical order, read only when the case has two tabs.
        const char *culling;
    };
    // Seeing administrator rows and editing are separate rights. Case three has only iarAdmin: it
    // lists all 3 causes, Drowned included, but cannot edit. Case four has only configAdmin: it
    // can edit, but Drowned is left out and 2 remain. In case two, with no rights, Poor
    // Temperament is also missing from the second tab.
    const TCase cases[] = {
        {true, true, true, true, false, false, "Livestock Fates and Disposal Codes", 2,
         "Name|Disposal Type~(Optional)|Disposal~Code|Makes Animal~Inactive|Include~in Lists?", true, 3,
         "Old Age|Poor Temperament"},
        {false, false, false, true, true, true, "Livestock Fates and Disposal Codes", 2,
         "Name|Disposal Type|Disposal~Code|Makes Animal~Inactive|Breedplan~Disposal Code", false, 2, "Old Age"},
        {false, false, true, false, false, false, "Livestock Fates", 1, "Name|Disposal Type~(Optional)", false, 3, ""},
        {false, true, false, false, true, false, "Livestock Fates", 1, "Name|Fate Type|Disposal~Code", true, 2, ""},
    };
    for (const TCase &c : cases) {
        SetRights(c.admin, c.configAdmin, c.iarAdmin);
        SetUseIAR(c.useIAR);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, c.pemberlo);
        ProgramOptions::Flags().SA_BreedPlan = c.breedPlan;
        auto form = Open();
        // The column list differs in every case, so a failure message names the case it belongs
        // to.
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(form->paHeading->text(), QLatin1String(c.caption));
        EXPECT_EQ(form->tcLSFates->count(), c.tabs);
        EXPECT_EQ(form->btNewType->text(),
                  c.useIAR ? QStringLiteral("Disposal &Types...") : QStringLiteral("Fate Types..."));
        EXPECT_EQ(Columns(*form).join(u'|'), QLatin1String(c.columns));
        EXPECT_EQ(form->CanEdit, c.canEdit);
        for (QPushButton *b : {form->btAdd, form->btEdit, form->btDelete, form->btNewType})
            EXPECT_EQ(b->isEnabled(), c.canEdit) << b->text().toStdString();
        EXPECT_EQ(bool(form->grdFates->Options() & dgEditing), c.canEdit);
        // Counted before the tab changes, so this is the first tab: 501 to 503, less 502 where
        // administrator rows are withheld.
        EXPECT_EQ(form->qryFates()->RecordCount(), c.deathCauses);
        // Without the right to edit, the title buttons do not sort.
        form->grdFatesTitleButtonClick(QStringLiteral("DisposalCode"));
        EXPECT_EQ(form->SortField, c.canEdit ? QStringLiteral("DisposalCode") : QStringLiteral("Name"));
        // Whichever column the mode shows last reaches the grid's right edge.
        form->show();
        // Showing the window queues layout work. The header's widths are only worth measuring once
        // those events have been handled.
        QApplication::processEvents();
        const QHeaderView *header = form->grdFates->horizontalHeader();
        // length() is the sum of the section widths, so equality rules out both a gap at the right
        // and columns running past the edge.
        EXPECT_EQ(header->length(), header->viewport()->width());
        // Only the first case has admin set, so each picture is written once and not replaced by a
        // later case.
        if (c.admin)
            SaveShot(form.get(), QStringLiteral("LSFates-death-causes.png"));
        if (c.tabs == 2) {
            form->tcLSFates->setCurrentIndex(1);
            QStringList culling = Names(*form);
            // The title click above may have changed the sort field, so the names are put in order
            // here and only the tab's choice of rows is compared.
            culling.sort();
            EXPECT_EQ(culling.join(u'|'), QLatin1String(c.culling));
            if (c.admin)
                SaveShot(form.get(), QStringLiteral("LSFates-culling-reasons.png"));
        }
    }
}

// This needs the rights the fixture starts with: Drowned has to be listed and the title buttons
// have to sort.
TEST_F(TLSFatesTest, TheThreeTitleButtonsSortBothWays)
{
    auto form = Open();
    EXPECT_EQ(Names(*form).join(u'|'), QStringLiteral("Bloat|Drowned|Snake Bite"));
    struct TStep {
        const char *column;
        const char *order;
    };
    // The steps depend on each other, as each starts from the column and direction the last one
    // left. The final step must leave the descending code order 7, 3, 12 untouched.
    const TStep steps[] = {
        {"Name", "Snake Bite|Drowned|Bloat"},         // the same column again: descending
        {"Name", "Bloat|Drowned|Snake Bite"},         // and back
        {"DisposalCode", "Drowned|Bloat|Snake Bite"}, // another column: ascending (as text: 12, 3, 7)
        {"DisposalCode", "Snake Bite|Bloat|Drowned"},
        {"MakesAnimalInactive", "Snake Bite|Bloat|Drowned"}, // not a sorting column
    };
    for (const TStep &s : steps) {
        form->grdFatesTitleButtonClick(QLatin1String(s.column));
        EXPECT_EQ(Names(*form).join(u'|'), QLatin1String(s.order)) << s.column;
    }
    // All three rows here have disposal type 1, so their order could not prove this sort. The
    // field and direction are checked instead, and a newly chosen column starts ascending even
    // though the last sort was descending.
    form->grdFatesTitleButtonClick(QStringLiteral("DisposalType"));
    EXPECT_EQ(form->SortField, QStringLiteral("DisposalType"));
    EXPECT_EQ(form->SortDir, QStringLiteral("ASC"));
    // A click on the grid's title does the same.
    const int nameColumn = [&] {
        // The column is looked up by field name because its position depends on which columns the
        // grid has.
        for (int c = 0; c < form->grdFates->ColumnCount(); ++c)
            if (form->grdFates->ColumnField(c)->FieldName() == u"Name")
                return c;
        return -1;
    }();
    // The sort is on DisposalType at this point, so the first click selects Name ascending and the
    // second turns it to descending.
    Q_EMIT form->grdFates->horizontalHeader()->sectionClicked(nameColumn);
    Q_EMIT form->grdFates->horizontalHeader()->sectionClicked(nameColumn);
    EXPECT_EQ(Names(*form).join(u'|'), QStringLiteral("Snake Bite|Drowned|Bloat"));
}

TEST_F(TLSFatesTest, InlineAddEditAndDeleteKeepNamesUniqueAndAsk)
{
    auto form = Open();
    TovQuery *q = form->qryFates();
    // A culling reason added on the second tab, its name holding both quote characters.
    form->tcLSFates->setCurrentIndex(1);
    form->btAddClick();
    const QString quoted = QStringLiteral("Bull's \"Bad\" Leg");
    q->FieldByName(QStringLiteral("Name"))->SetAsString(quoted);
    q->Post();
    // The new row is found by an ID above the highest one inserted in SetUp. Only the name was
    // entered, so the other values are those the window gives a new fate.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Name, DisposalType, DisposalCode, InPickList, MakesAnimalInactive, "
                                       "AdminOnly, ClientID FROM LS_Fates WHERE FateID > 505")),
              QStringList{quoted + QStringLiteral("|0|1|False|False|False|1")});

    struct TCase {
        const char *name;
        bool adding;
        const char *note; // empty: saved
    };
    // The clash check ignores case and reaches across tabs: "snake bite" is added on the second
    // tab but collides with Snake Bite on the first. A row does not clash with itself, so Old Age
    // can become OLD AGE.
    const TCase cases[] = {
        {"snake bite", true, "Livestock Fate \"snake bite\" already exists"},
        {"  ", true, ""},       // dropped without a word
        {"OLD AGE", false, ""}, // its own name in other letters
        {"Poor Temperament", false, "Livestock Fate \"Poor Temperament\" already exists"},
    };
    for (const TCase &c : cases) {
        Shell.Messages.clear();
        // No case may change the number of fates: refused and blank additions leave no row, and an
        // edit only changes one.
        const int before = Scalar(QStringLiteral("SELECT Count(*) FROM LS_Fates")).toInt();
        if (c.adding) {
            form->btAddClick();
        } else {
            // Case is ignored because the third case renames the fate to OLD AGE and the fourth
            // has to find it again.
            ASSERT_TRUE(q->Locate(QStringLiteral("Name"), QStringLiteral("Old Age"), {loCaseInsensitive}));
            form->btEditClick();
        }
        ASSERT_TRUE(Global::IsEditOrInsert(q));
        q->FieldByName(QStringLiteral("Name"))->SetAsString(QLatin1String(c.name));
        bool aborted = false;
        // A refused post raises EAbort. Nothing else is caught, so an error of another kind still
        // fails the test.
        try {
            q->Post();
        } catch (const EAbort &) {
            aborted = true;
        }
        // An abort is due either with a note or for a blank name. For "  " the note is empty but
        // the trimmed name is too, so the post must abort silently; for "OLD AGE" neither holds
        // and it must go through.
        EXPECT_EQ(aborted, *c.note || QLatin1String(c.name).trimmed().isEmpty()) << c.name;
        if (*c.note) {
            ASSERT_EQ(Shown().size(), 1) << c.name;
            EXPECT_EQ(Shown()[0],
                      QStringLiteral("Livestock Fates and Disposal Codes | Please Note | ") + QLatin1String(c.note));
            // The refused edit is still pending on the query, so it is discarded before the next
            // case moves to another row.
            q->Cancel();
        } else {
            EXPECT_TRUE(Shown().isEmpty()) << c.name;
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Fates")).toInt(), before) << c.name;
    }
    // The third case's rename stays, and the fourth's refused name has not reached the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Name FROM LS_Fates WHERE FateID = 505")), QStringLiteral("OLD AGE"));

    // Delete asks with the fate's name; only Yes deletes.
    ASSERT_TRUE(q->Locate(QStringLiteral("FateID"), 505));
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrNo};
    form->btDelete->click();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Livestock Fates and Disposal Codes | Delete Livestock Fate? | Are "
                                                  "you sure you want to delete Livestock Fate\n\n\"OLD AGE\"?")});
    // The answer No leaves the query on the same fate, so the second click needs no new Locate.
    Shell.MessageAnswers = {VekMessage::mrYes};
    form->btDelete->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Fates WHERE FateID = 505")), QStringLiteral("0"));
}

TEST_F(TLSFatesTest, MakesAnimalInactiveSwitchesOnlyAnimalsOnHandOrLogsTheChange)
{
    // One animal of each status 0 to 8 with the fate, and one current animal of another fate.
    for (int status = 0; status <= 8; ++status)
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, FateID) VALUES (1, %1, %2, 501)")
                 .arg(900 + status)
                 .arg(status));
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, FateID) VALUES (1, 999, 0, 503)"));
    // Ordered by AnimalID, positions one to nine are the animals that began with status 0 to 8,
    // and the tenth is animal 999 of the other fate.
    const QString statuses = QStringLiteral("SELECT Status FROM SA_AllAnimals ORDER BY AnimalID");
    auto form = Open();
    TovQuery *q = form->qryFates();
    // Changes the box on fate 501 and posts. The question comes up during Post, so its answer has
    // to be queued before that. An ASSERT failing in here leaves only the lambda, not the test.
    auto setInactive = [&](bool Value, int Answer) {
        ASSERT_TRUE(q->Locate(QStringLiteral("FateID"), 501));
        form->btEditClick();
        q->FieldByName(QStringLiteral("MakesAnimalInactive"))->SetAsBoolean(Value);
        Shell.MessageAnswers = {Answer};
        Shell.Messages.clear();
        q->Post();
        ASSERT_EQ(Shown().size(), 1);
        EXPECT_EQ(Shown()[0], QStringLiteral("Livestock Fates and Disposal Codes | Confirm | Do you want to update "
                                             "status for existing animals?"));
    };
    // Status 0 becomes 1 and the animal already at 1 stays there. Animal 999 has fate 503, so it
    // keeps 0.
    setInactive(true, VekMessage::mrYes);
    EXPECT_EQ(QueryRows(statuses), (QStringList{"1", "1", "2", "3", "4", "5", "6", "7", "8", "0"}));
    // Clearing the box is not an undo: every animal of this fate with status 1 goes to 0,
    // including 901, which started at 1.
    setInactive(false, VekMessage::mrYes);
    // Dead (2), sold (3) and the rest stay as they were: only the animals on hand come back.
    EXPECT_EQ(QueryRows(statuses), (QStringList{"0", "0", "2", "3", "4", "5", "6", "7", "8", "0"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_FateChangeLog")), QStringLiteral("0"));

    // With No the fate itself is still saved, the animals keep their status, and one log row
    // records the new status 1. The two earlier Yes answers logged nothing.
    setInactive(true, VekMessage::mrNo);
    EXPECT_EQ(QueryRows(statuses), (QStringList{"0", "0", "2", "3", "4", "5", "6", "7", "8", "0"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FateID, UserID, UserName, NewStatus FROM LS_FateChangeLog WHERE TheDate "
                                       "= #8/1/2024#")),
              QStringList{QStringLiteral("501|0|jsmith|1")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MakesAnimalInactive FROM LS_Fates WHERE FateID = 501")),
              QStringLiteral("True"));

    // A rename without touching the box asks nothing.
    ASSERT_TRUE(q->Locate(QStringLiteral("FateID"), 501));
    // The box is already True from the step before, which shows that the question depends on a
    // change of the value and not on the value itself.
    form->btEditClick();
    q->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Snake"));
    Shell.Messages.clear();
    q->Post();
    EXPECT_TRUE(Shown().isEmpty());
}

// Of fate 501's animals only 900 and 904 have status 0, so these are the two the update has to
// change.
TEST_F(TLSFatesTest, AFailingStatusUpdateLeavesEveryTableAsItWas)
{
    for (int status = 0; status <= 3; ++status)
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, FateID) VALUES (1, %1, %2, 501)")
                 .arg(900 + status)
                 .arg(status));
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, Status, FateID) VALUES (1, 904, 0, 501)"));
    // The update fails at its second animal, after the first has changed.
    Raw(QStringLiteral("CREATE TRIGGER FailStatus AFTER UPDATE OF Status ON SA_AllAnimals WHEN NEW.AnimalID = 904 "
                       "BEGIN SELECT RAISE(ABORT, 'status update refused'); END"));
    const QStringList tables = {QStringLiteral("LS_Fates"), QStringLiteral("SA_AllAnimals"),
                                QStringLiteral("LS_FateChangeLog")};
    // Taken after the animals are inserted and before the window opens, so any difference later
    // comes from the failed post.
    const QStringList before = Snapshot(tables);
    auto form = Open();
    TovQuery *q = form->qryFates();
    ASSERT_TRUE(q->Locate(QStringLiteral("FateID"), 501));
    form->btEditClick();
    q->FieldByName(QStringLiteral("MakesAnimalInactive"))->SetAsBoolean(true);
    Shell.MessageAnswers = {VekMessage::mrYes};
    // The error reaches the caller (the keyed form's error handling) with the engine's text.
    try {
        q->Post();
        ADD_FAILURE() << "the post went through";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("status update refused"))) << E.Message().toStdString();
    }
    q->Cancel();
    EXPECT_EQ(Snapshot(tables), before);
    // An open transaction left behind would hold up or swallow later work on the same connection.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(TLSFatesTest, TheFateDialogListsCodesByTypeAndAcceptsOnlyAChange)
{
    // The add dialog starts on culling reasons.
    QStringList types, names;
    bool okBefore = true, dateBefore = true;
    // The lambda runs while the dialog is open, inside AddFateDetails. It stores what it sees in
    // the outer variables, which are checked after the call returns.
    Answer<TfmFateAddEdit>([&](TfmFateAddEdit *d) {
        for (int i = 0; i < d->cbxDisposalTypes->count(); ++i)
            types << d->cbxDisposalTypes->itemText(i);
        okBefore = d->btOK->isEnabled();
        // The death option has to come first: the dialog starts with 'Sold' as its only type, so
        // 'Died' could not be found before this click.
        d->rbDeath->click();
        d->cbxDisposalTypes->setCurrentIndex(d->cbxDisposalTypes->findText(QStringLiteral("Died")));
        for (int i = 0; i < d->cbxFateName->count(); ++i)
            names << d->cbxFateName->itemText(i);
        // Read before a fate is picked, when the date cannot be changed yet.
        dateBefore = d->edtFateDate->isEnabled();
        // The fate is found by its ID in the item data, since the item's text also carries the
        // code.
        d->cbxFateName->setCurrentIndex(d->cbxFateName->findData(501));
        d->btOK->click();
    });
    QString name;
    TDateTime date = 0;
    EXPECT_EQ(LSFates::AddFateDetails(name, date), 501);
    EXPECT_EQ(types, QStringList{QStringLiteral("Sold")});
    EXPECT_FALSE(okBefore);
    EXPECT_FALSE(dateBefore);
    // Drowned is for administrators only: its type is offered through the others; names by name with the code as at
    // least three digits.
    EXPECT_EQ(names, (QStringList{"003 - Bloat", "012 - Drowned", "007 - Snake Bite"}));
    EXPECT_EQ(name, QStringLiteral("007 - Snake Bite"));
    EXPECT_EQ(date, Day(1, 8));
    EXPECT_EQ(Captions.last(), QStringLiteral("Add Fate Details"));

    // The edit dialog opens on the fate; OK waits for another fate or another date.
    QList<bool> okStates;
    // The dialog opens on fate 505 and 14 July, with OK off and culling checked. 20 July turns OK
    // on, going back to 14 July turns it off, and fate 504 turns it on again with the date
    // unchanged. OK thus compares with the opening values and does not just note that something
    // was touched.
    Answer<TfmFateAddEdit>([&](TfmFateAddEdit *d) {
        okStates << d->btOK->isEnabled() << d->rbCulling->isChecked();
        d->edtFateDate->setDate(QDate(2024, 7, 20));
        okStates << d->btOK->isEnabled();
        d->edtFateDate->setDate(QDate(2024, 7, 14));
        okStates << d->btOK->isEnabled();
        d->cbxFateName->setCurrentIndex(d->cbxFateName->findData(504));
        okStates << d->btOK->isEnabled();
        d->btOK->click();
    });
    TDateTime newDate = 0;
    name.clear();
    EXPECT_EQ(LSFates::EditFateDetails(505, QStringLiteral("Culling Ewe 17"), name, Day(14), newDate), 504);
    EXPECT_EQ(okStates, (QList<bool>{false, true, true, false, true}));
    EXPECT_EQ(name, QStringLiteral("040 - Poor Temperament"));
    EXPECT_EQ(newDate, Day(14));

    // Cancel returns the fate passed in and leaves the caller's name as it was.
    Answer<TfmFateAddEdit>([](TfmFateAddEdit *d) { d->btCancel->click(); });
    name = QStringLiteral("kept");
    EXPECT_EQ(LSFates::EditFateDetails(505, QStringLiteral("Culling"), name, Day(14), newDate), 505);
    EXPECT_EQ(name, QStringLiteral("kept"));
}

TEST_F(TLSFatesTest, TheCausesDialogOffersAFateAddedThroughItsButton)
{
    TDeathCauseRows rows;
    SetRights(false, true, true);
    {
        TDeathCausesForm dialog(rows, 5, false);
        // The dialog is never shown, so isVisible() would be false either way. isVisibleTo() tells
        // whether the button would appear along with its dialog.
        EXPECT_FALSE(dialog.btAddCause->isVisibleTo(&dialog));
    }
    SetRights(true, true, true);
    TDeathCausesForm dialog(rows, 5, false);
    EXPECT_TRUE(dialog.btAddCause->isVisibleTo(&dialog));
    const int before = int(dialog.Causes.size());
    // The fates window opens from the button; a fate added there is offered at once.
    Answer<TFatesForm>([](TFatesForm *F) {
        F->btAddClick();
        F->qryFates()->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Fox"));
        F->btCloseClick();
    });
    dialog.btAddCause->click();
    EXPECT_EQ(Captions, QStringList{QStringLiteral("Livestock Fates and Disposal Codes")});
    ASSERT_EQ(int(dialog.Causes.size()), before + 1);
    bool offered = false;
    for (const auto &c : dialog.Causes)
        offered = offered || c.first == u"Fox";
    EXPECT_TRUE(offered);
    // The rows passed in are empty, yet the grid's first row holds a drop-down. It is checked
    // apart from Causes because the list in the cell has to be refilled as well.
    auto *combo = qobject_cast<QComboBox *>(dialog.TheGrid->cellWidget(0, 0));
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText(QStringLiteral("Fox")), 0);
}

TEST_F(TLSFatesTest, TheDisposalTypesButtonEditsTheCodeListAndRefillsTheDropDown)
{
    QStringList asked;
    // The hook takes the place of the code list's editor. It records what it was asked for, adds a
    // type as a user would, and returns true.
    Registry::Entry<LSSetupLists::TSetupHooks>().EditTypeCodes = [&](const QString &List, const QString &Caption,
                                                                     const QString &Field, const QString &Label,
                                                                     int Width) {
        asked << QStringLiteral("%1|%2|%3|%4|%5").arg(List, Caption, Field, Label).arg(Width);
        Exec(QStringLiteral("INSERT INTO OV_Type (Name, TypeID, DisplayValue) VALUES ('LS_DisposalType', 3, 'Lost')"));
        return true;
    };
    // The window opens before 'Lost' exists, so the drop-down can show it only if it is refilled
    // after the button's call.
    auto form = Open();
    form->btNewTypeClick();
    EXPECT_EQ(asked,
              QStringList{QStringLiteral("LS_DisposalType|Livestock Disposal Types|DisplayValue|Disposal Type|50")});
    QStringList offered;
    for (const auto &item : form->grdFates->PickList(QStringLiteral("DisposalType")))
        offered << item.Text + QLatin1Char('=') + item.Value.toString();
    // The types are ordered by text and not by number, so Lost=3 comes before Sold=2.
    EXPECT_EQ(offered, (QStringList{"Died=1", "Lost=3", "Sold=2"}));
}

} // namespace
