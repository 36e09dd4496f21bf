// Livestock activities (add, rename, delete with the counted question) and the livestock consumable dialog for
// veterinary products and supplementary feeds: its controls per kind, checks, and the relinking of mob records.
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/lists/forms/fmLSActivityMaint.h"
#include "vek/lists/forms/fmLSConsum.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace fmLSActivityMaint;
using namespace fmLSConsum;

namespace {

// Seeds a small livestock database on top of the base fixture and runs the activity and consumable
// dialogs against it. Each test that fills in a dialog first hands Answer a handler that types and
// presses OK, then calls the add or edit function that opens the dialog. Results are read back
// through SQL, and from the messages and traps the Shell has collected. Expected ids and counts in
// the tests depend on the rows seeded here.
class LivestockConsumables : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        // Activity 10 owns three products and two method rows, activity 11 one method row.
        // Consumable 3001 has another type, so its name can test for clashes across types. The mob
        // record for feed 4004 carries activity 10 although the feed row names no activity, which
        // lets a test see whether moving product 4001 touches records of other consumables.
        for (const char *sql : {
                 "INSERT INTO LS_Activity (ActivityId, Activity, UserDefined) VALUES (10, 'Drench', True)",
                 "INSERT INTO LS_Activity (ActivityId, Activity, UserDefined) VALUES (11, 'Vaccinate', True)",
                 "INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (10, 1)",
                 "INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (10, 2)",
                 "INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (11, 3)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ActivityId, PurchUnits, ApplUnits) VALUES "
                 "(4001, 'Ivomec', 16, 10, 6, 5)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ActivityId, PurchUnits, ApplUnits) VALUES "
                 "(4002, 'Cydectin', 16, 10, 6, 5)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ActivityId, PurchUnits, ApplUnits) VALUES "
                 "(4003, 'Dectomax', 16, 10, 6, 5)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits, ApplUnits) VALUES "
                 "(4004, 'Lupins', 32, 3, 2)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType) VALUES (3001, 'Roundup', 2, 'H')",
                 "INSERT INTO ls_MobRecs (JobNo, MobID, ConID, ActivityID) VALUES (1, 1, 4001, 10)",
                 "INSERT INTO ls_MobRecs (JobNo, MobID, ConID, ActivityID) VALUES (2, 1, 4004, 10)",
             })
            Exec(QLatin1String(sql));
    }
    QString Activities() { return Scalar(QStringLiteral("SELECT Count(*) FROM LS_Activity")); }
};

TEST_F(LivestockConsumables, ActivitiesAreAddedAndRenamedWithTheirChecks)
{
    Answer<TfrmLSActivityMaint>([](TfrmLSActivityMaint *form) {
        Type(form->edActivity(), QStringLiteral("Mark Lambs"));
        form->btOK()->click();
    });
    // The returned key is used to find the new row, so the stored name and flag are those of the
    // row just added.
    const int added = AddLSActivity();
    EXPECT_GT(added, 0);
    // A true Yes/No column joined into text reads as -1, so the second part shows that an activity
    // added by hand is marked as user defined.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Activity & '|' & UserDefined FROM LS_Activity WHERE ActivityId = %1").arg(added)),
        QStringLiteral("Mark Lambs|-1"));

    struct TCase {
        const char *name; // nullptr: OK without a change
        bool saved;
        const char *note;
    };
    // The cases run in order on activity 10. The first three must leave 'Drench' in place, so that
    // the last one changes nothing but the case of the row's own name. "vaccinate" clashes with
    // activity 11 despite its small letter, while "DRENCH" must not be taken for a duplicate of
    // itself.
    const TCase cases[] = {
        {nullptr, false, ""},
        {"vaccinate", false, "Livestock Activity \"vaccinate\" already exists\n\nPlease try again."},
        {"  ", false, "Please specify the Livestock Activity before proceeding."},
        {"DRENCH", true, ""},
    };
    for (const TCase &c : cases) {
        // Without this the count of one message further down would include notes from earlier
        // cases.
        Shell.Messages.clear();
        Answer<TfrmLSActivityMaint>([&](TfrmLSActivityMaint *form) {
            if (c.name)
                Type(form->edActivity(), QLatin1String(c.name));
            form->btOK()->click();
        });
        // False covers both a refused name and OK without a change; the check on the messages
        // below tells the two apart, since an unchanged name gives no note.
        EXPECT_EQ(EditLSActivity(10), c.saved) << (c.name ? c.name : "no change");
        if (*c.note) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Edit a Veterinary Treatment/Manual Task"));
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.note));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity FROM LS_Activity WHERE ActivityId = 10")),
              QStringLiteral("DRENCH"));
    // An id without a row reports false, just as an edit that saved nothing does.
    EXPECT_FALSE(EditLSActivity(999));
}

TEST_F(LivestockConsumables, DeletingAnActivityCountsItsRowsAndNoLeavesThemAll)
{
    const QString products = QStringLiteral("SELECT Count(*) FROM Consumables WHERE ActivityId = 10");
    Shell.MessageAnswers = {VekMessage::mrNo};
    EXPECT_FALSE(DeleteLSActivity(10));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Veterinary Treatment/Manual Task"));
    // The rows that the last part of this test finds gone add up to the same figure: three
    // products, two method rows and the activity itself, 3 + 2 + 1 = 6.
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral(" is 6"))) << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(Scalar(products), QStringLiteral("3"));
    EXPECT_EQ(Activities(), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_ActMethod")), QStringLiteral("3"));

    // Inside the caller's transaction nothing is asked; the caller's rollback undoes it.
    Shell.Messages.clear();
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The transaction has to be open before the call, because that is what makes the delete skip
    // its question. The delete must also leave the commit to the caller, or the rollback below
    // could not bring the three products back.
    db->StartTransaction();
    EXPECT_TRUE(DeleteLSActivity(10));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    db->Rollback();
    EXPECT_EQ(Scalar(products), QStringLiteral("3"));

    // The rollback has restored the seed, so this confirmed delete starts from the same rows as
    // the declined one. Of the three method rows, the one for activity 11 has to survive.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(DeleteLSActivity(10));
    EXPECT_EQ(Scalar(products), QStringLiteral("0"));
    EXPECT_EQ(Activities(), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_ActMethod")), QStringLiteral("1"));
}

TEST_F(LivestockConsumables, TheFeedDialogRebindsHidesAndShiftsAndANewFeedIsLinkedToFeeding)
{
    // With metric units off the flow label must speak of pounds, while the daily ration keeps its
    // label in kilograms.
    Options.Metric = false;
    QString header, withHoldLabel, flowLabel;
    // These start as true so that the checks for false below fail if the handler is never run.
    bool activityShown = true, esiShown = true, hgpShown = true;
    int flowTop = 0, esiTop = 0;
    Answer<TfrmLSConsum>([&](TfrmLSConsum *form) {
        header = form->lblHeader()->text();
        withHoldLabel = form->lblWithHold()->text();
        flowLabel = form->lblKgsPerSec()->text();
        activityShown = form->cbActivity()->isVisible();
        esiShown = form->edESI()->isVisible();
        hgpShown = form->chkHGP()->isVisible();
        flowTop = form->edKgsPerSec()->y();
        esiTop = form->edESI()->y();
        Type(form->edName(), QStringLiteral("oaten hay"));
        // For a feed this box holds the daily ration, not a withholding period. The 8 must
        // therefore arrive in FeedKgPerDay and leave WithHold empty, which the query below reads
        // as 0 through Nz.
        Type(form->edWithHold(), QStringLiteral("8"));
        Type(form->edKgsPerSec(), QStringLiteral("1.5"));
        form->btOK()->click();
    });
    const int id = AddLivestockConsumable();
    ASSERT_GT(id, 0) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(header, QStringLiteral("Supplementary Feeding Consumable"));
    EXPECT_EQ(withHoldLabel, QStringLiteral("Kgs Per Day"));
    EXPECT_EQ(flowLabel, QStringLiteral("&Lbs Per Second"));
    EXPECT_FALSE(activityShown);
    EXPECT_FALSE(esiShown);
    EXPECT_FALSE(hgpShown);
    EXPECT_EQ(flowTop, esiTop) << "the flow rate takes the place of the hidden rows";
    EXPECT_EQ(Captions.first(), QStringLiteral("Add a livestock consumable"));
    // Type 32 and units 3 and 2 match the seeded feed, though the handler enters none of them. The
    // inner join would return no row if the feed had no activity. Since the seed holds just Drench
    // and Vaccinate, adding the feed must also have created the Feeding activity. The stored name
    // shows that the typed small letters were given capitals.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT C.Consumable & '|' & C.Type & '|' & C.FeedKgPerDay & '|' & Nz(C.WithHold, 0) & "
                              "'|' & C.KgsPerSec & '|' & C.PurchUnits & '|' & C.ApplUnits & '|' & A.Activity FROM "
                              "Consumables AS C INNER JOIN LS_Activity AS A ON C.ActivityId = A.ActivityId WHERE "
                              "C.ConID = %1")
                   .arg(id)),
        QStringLiteral("Oaten Hay|32|8|0|1.5|3|2|Feeding"));
}

// The withholding period typed into a new veterinary product is the one the quarantine browse reads: a mob drenched
// on 15 December with 28 days' withholding is under quarantine on 2 January and free on 13 January.
TEST_F(LivestockConsumables, TheWithholdingTypedForAProductIsTheOneTheQuarantineListReads)
{
    Answer<TfrmLSConsum>([&](TfrmLSConsum *form) {
        Type(form->edName(), QStringLiteral("closantel drench"));
        Type(form->edWithHold(), QStringLiteral("28"));
        form->btOK()->click();
    });
    const int id = AddVetConsumable();
    ASSERT_GT(id, 0) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    // Counting on from 15 December, 16 days reach 31 December and the remaining 12 reach 12
    // January 2027. That is the end date the browse must show.
    const TDateTime drenched = SysUtils::EncodeDate(2026, 12, 15);
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (JobNo, MobID, ConID, ActivityID, TheDate, PABRID) VALUES (7, 1, %1, "
                        "10, %2, 0)")
             .arg(id)
             .arg(double(drenched)));
    const auto listed = [this](TDateTime Today) {
        // Moves the program's clock to noon of the wanted day, so the browse works with a time of
        // day as well as a date. The day is captured by value because the clock function stays
        // installed after this lambda has returned.
        SysUtils::SetProgramClock([Today] { return Today + 0.5; });
        QStringList rows;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(BrowseQueries::LSBrowseSQL(QStringLiteral("CurrentVetWithhold")),
                                                        dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("Item"))->AsString() + QLatin1Char('|') +
                        q->FieldByName(QStringLiteral("Withholding Days"))->AsString() + QLatin1Char('|') +
                        SysUtils::DateToStr(q->FieldByName(QStringLiteral("Withholding Ends"))->AsDateTime());
        return rows;
    };
    // The clock is shared by the whole program, so it is put back on leaving the test by whatever
    // path. Otherwise later tests would run in January 2027.
    const auto clock = qScopeGuard([] { SysUtils::SetProgramClock([] { return dbUtil::GetCurrentDateTime(); }); });
    // Exactly one row is expected, so the seeded mob records, which have neither a date nor a
    // product with a withholding period, must stay out of the list.
    EXPECT_EQ(listed(SysUtils::EncodeDate(2027, 1, 2)),
              QStringList{QStringLiteral("Closantel Drench|28|") + SysUtils::DateToStr(drenched + 28)});
    EXPECT_EQ(listed(SysUtils::EncodeDate(2027, 1, 13)), QStringList{});
}

TEST_F(LivestockConsumables, ChecksRefuseTakenNamesOfAnyTypeAndAMovedVetProductTakesItsRecordsAlong)
{
    struct TCase {
        bool vet;
        int conID;
        const char *name;
        int activity;        // 0: unchanged
        const char *trap;    // empty: saved
        const char *records; // ls_MobRecs activities by ConID 4001, 4004
    };
    // The cases build on each other. The refused name leaves both records at 10; moving product
    // 4001 to activity 11 changes its own record and not that of 4004, giving "11|10"; renaming
    // the feed must then leave that pair as it is. "roundup" is refused although its owner is of
    // another type, and "IVOMEC" is accepted because it is the product's own name in capitals.
    const TCase cases[] = {
        {true, 4001, "roundup", 0,
         "Consumable \"Roundup\" already exists\n\nPlease specify another Consumable before proceeding.", "10|10"},
        {true, 4001, "IVOMEC", 11, "", "11|10"},
        {false, 4004, "Lupin Seed", 0, "", "11|10"},
    };
    for (const TCase &c : cases) {
        Shell.Traps.clear();
        Shell.TrapAnswers = {5};
        bool stayedOpen = false;
        Answer<TfrmLSConsum>([&](TfrmLSConsum *form) {
            // The box is emptied and then typed into key by key, so the dialog's handling of
            // keystrokes takes part. That is why the trap quotes "Roundup" for a typed "roundup".
            form->edName()->setText(QString());
            QTest::keyClicks(form->edName(), QLatin1String(c.name));
            if (c.activity)
                form->cbActivity()->SetValue(QString::number(c.activity));
            form->btOK()->click();
            // QDialog::accept sets the result to 1, so a result still at 0 after OK means the
            // dialog did not accept the entry.
            stayedOpen = form->result() == 0;
        });
        const bool saved = c.vet ? EditVetConsumable(c.conID) : EditFeedConsumable(c.conID);
        EXPECT_EQ(saved, !*c.trap) << c.name;
        EXPECT_EQ(stayedOpen, *c.trap != 0) << c.name;
        if (*c.trap) {
            ASSERT_EQ(Shell.Traps.size(), 1) << c.name;
            EXPECT_EQ(Shell.Traps[0].Message, QLatin1String(c.trap));
        } else {
            EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ActivityID FROM ls_MobRecs WHERE ConID = 4001")) + QLatin1Char('|') +
                      Scalar(QStringLiteral("SELECT ActivityID FROM ls_MobRecs WHERE ConID = 4004")),
                  QLatin1String(c.records))
            << c.name;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Consumable & '|' & ActivityId FROM Consumables WHERE ConID = 4001")),
              QStringLiteral("IVOMEC|11"));
    EXPECT_FALSE(EditVetConsumable(9999));
}

// A vet product's numbers typed as a person types them: a letter in the cost, a lone minus in the withholding
// period and "1e" in the E.S.I. open no error trap on the keystroke; each is refused with a note when its box is
// left, and the numbers put right are stored.
TEST_F(LivestockConsumables, AVetProductsNumbersAreRefusedWhenLeftNeverOnTheKeystroke)
{
    QStringList notes;
    Answer<TfrmLSConsum>([&](TfrmLSConsum *form) {
        // Keyboard focus needs an active window. Without showing and activating the dialog, Tab
        // would not leave a box as it does for a user, and focusWidget could not tell where the
        // focus is.
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        const struct {
            QLineEdit *Box;
            const char *Wrong, *Right;
        } boxes[] = {{form->edCost(), "a", "12.5"}, {form->edWithHold(), "-", "28"}, {form->edESI(), "1e", "14"}};
        for (const auto &b : boxes) {
            Type(b.Box, QLatin1String(b.Wrong));
            // Checked before Tab is pressed, so a trap opened by the keystroke itself cannot be
            // confused with the note given on leaving the box.
            EXPECT_TRUE(Shell.Traps.isEmpty()) << b.Wrong << Shell.TrapTexts().join(u'\n').toStdString();
            QTest::keyClick(b.Box, Qt::Key_Tab);
            notes << Shell.TakeMessageTexts().join(u'|');
            // The refusal must keep the focus in the same box, where the corrected value is typed
            // next.
            EXPECT_EQ(QApplication::focusWidget(), b.Box) << b.Wrong;
            Type(b.Box, QLatin1String(b.Right));
            QTest::keyClick(b.Box, Qt::Key_Tab);
        }
        form->btOK()->click();
    });
    EXPECT_TRUE(EditVetConsumable(4001));
    // One entry per box is needed before indexing. Several notes for one box would be joined into
    // a single entry and fail the exact comparisons below.
    ASSERT_EQ(notes.size(), 3);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("'a' is not a valid value for "))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral("It takes a number from 0 to 99999999."))) << notes[0].toStdString();
    EXPECT_EQ(notes[1], QStringLiteral("'-' is not a valid value for Withholding Period. It takes a whole number from 0 "
                                       "to 9999."));
    // The label itself ends in a full stop, so the sentence shows two.
    EXPECT_EQ(notes[2], QStringLiteral("'1e' is not a valid value for E.S.I.. It takes a whole number from 0 to 9999."));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Reads the withholding period from WithHold, or from ChemWithHold when the first is null, so
    // the check holds for either column.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost & '|' & Nz(WithHold, ChemWithHold) & '|' & ESI FROM Consumables "
                                    "WHERE ConID = 4001")),
              QStringLiteral("12.5|28|14"));
}

TEST_F(LivestockConsumables, AProductForAnActivityCannotChangeIt)
{
    bool comboEnabled = true, newShown = true;
    Answer<TfrmLSConsum>([&](TfrmLSConsum *form) {
        comboEnabled = form->cbActivity()->isEnabled();
        newShown = form->btNewActivity()->isVisible();
        Type(form->edName(), QStringLiteral("Eprinex"));
        form->btOK()->click();
    });
    // The activity passed in must be stored as it is, since the dialog shows the list disabled and
    // hides the button for a new one.
    const int id = AddVetConsumableForActivity(11);
    ASSERT_GT(id, 0);
    EXPECT_FALSE(comboEnabled);
    EXPECT_FALSE(newShown);
    // The handler enters nothing but a name, so the other values come from the add itself: type
    // 16, units 6 and 5 as in the seeded products, in use (-1) and not an HGP product (0).
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Type & '|' & ActivityId & '|' & PurchUnits & '|' & ApplUnits & '|' & "
                                    "CurrentlyInUse & '|' & HGP FROM Consumables WHERE ConID = %1")
                         .arg(id)),
              QStringLiteral("16|11|6|5|-1|0"));
}

} // namespace
