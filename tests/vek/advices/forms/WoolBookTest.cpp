// Shearings and the wool book on a client made from schema/ beside a second business unit with its own shearing:
// the shearing a record date belongs to and the tying of records to shearings, the outline of years, the
// shearing dialog's checks and saves, the wool book's selection, and deleting a shearing with its rows.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/Shearings.h"
#include "vek/advices/forms/ShearingForm.h"
#include "vek/advices/forms/WoolBook.h"
#include "vek/base/widgets/KeyForms.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/BulkTables.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>

using namespace LivestockFixture;

// Exercises the shearing services, the shearing dialog and the wool book view against a seeded
// client database, judging them mainly by rows read back with SQL. Client 1 gets shearings 301 to
// 303 and client 2 gets 309, so a query that overlooks the client shows an extra id or row. The
// selected shearing, the write permission and the modal runner outlive the widgets, so they are
// set before use and put back afterwards. Answers are queued in the scripted shell before the call
// that asks; its messages and traps are checked after it.
class WoolBookTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        LSEditRecs::SetLSLivestockWrite(true);
        // The selection is reached through a reference that outlives a view, and -1 stands for no
        // shearing. Without the reset a test could start with the shearing chosen by the one
        // before.
        WoolBook::CurrentShearingID() = -1;
        // Two shearings in 2024, one in 2023; the other business unit's shearing starts before all of them.
        const struct {
            // Day takes day, month, year: Day(10, 9, 2024) is 10 September 2024. The rows are
            // deliberately not in date order, so code that relied on insertion order would fail.
            int ID, Client;
            const char *Name;
            TDateTime Start;
            const char *Year;
        } shearings[] = {{301, 1, "Spring 24", Day(10, 9, 2024), "2024"},
                         {302, 1, "Autumn 24", Day(1, 3, 2024), "2024"},
                         {303, 1, "Spring 23", Day(5, 9, 2023), "2023"},
                         {309, 2, "Other unit", Day(1, 1, 2023), "2023"}};
        // The names go into the SQL between single quotes without escaping, so a seeded name must
        // not contain one.
        for (const auto &s : shearings)
            Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate, ShearYear) VALUES "
                                "(%1, %2, '%3', %4, '%5')")
                     .arg(s.ID)
                     .arg(s.Client)
                     .arg(QLatin1String(s.Name), dbUtil::DateToSQL(s.Start), QLatin1String(s.Year)));
    }
    // Undoes the set-up in reverse order, with the base class last because the steps before it
    // still belong to this class's own state.
    void TearDown() override
    {
        WoolBook::CurrentShearingID() = -1;
        LSEditRecs::ClearLSLivestockWrite();
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    // Adds a record of 20 ewes in paddock 10. Shearing is pasted in as SQL text, not as a quoted
    // value, which is why the default is the word NULL and a caller passes an id as a string.
    void MobRec(int Client, int JobNo, int ActivityID, TDateTime Date, const QString &Shearing = QStringLiteral("NULL"))
    {
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, TheDate, MobID, PdkID, ActivityID, Tally, "
                            "ShearingID) VALUES (%1, %2, %3, %4, 10, %5, 20, %6)")
                 .arg(Client)
                 .arg(JobNo)
                 .arg(dbUtil::DateToSQL(Date))
                 .arg(MobEwes)
                 .arg(ActivityID)
                 .arg(Shearing));
    }
    // Flattens the tree to one line an item. The iterator visits a parent before its children, so
    // a year is followed by its own shearings, which are indented by two spaces; an empty tree
    // gives an empty list.
    QStringList Outline(const Tls_WoolView &View) const
    {
        QStringList lines;
        for (QTreeWidgetItemIterator it(View.DateList); *it; ++it)
            lines << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return lines;
    }
};

TEST_F(WoolBookTest, TheShearingOfARecordDateAndRecordsTiedToTheirShearings)
{
    // The pairs sit on the boundaries. A start date belongs to its own shearing, a shearing runs
    // until the day before the next start (29 February 2024 gives 303, 1 March gives 302), and the
    // latest one has no end, so 2026 still gives 301.
    const struct {
        TDateTime Date;
        int Shearing;
    } dates[] = {{Day(4, 9, 2023), -1}, // before the client's first shearing (the other unit's does not count)
                 {Day(5, 9, 2023), 303},
                 {Day(29, 2, 2024), 303},
                 {Day(1, 3, 2024), 302},
                 {Day(9, 9, 2024), 302},
                 {Day(1, 1, 2026), 301}};
    for (const auto &d : dates)
        EXPECT_EQ(LSJobServices::FindShearingForDate(d.Date), d.Shearing) << SysUtils::DateToStr(d.Date).toStdString();
    // A shearing record (9) ties its whole job; a crutching record (14) too; a record already tied, another
    // activity and the other unit's records are left alone.
    MobRec(1, 700, 9, Day(2, 3, 2024));
    // Activity 4 is tied here only because job 700 also holds a shearing record; the same activity
    // alone in job 703 stays untied.
    MobRec(1, 700, 4, Day(2, 3, 2024));
    // The day before the client's first shearing: the activity qualifies, but there is no shearing
    // to tie it to, so the field stays null.
    MobRec(1, 701, 14, Day(4, 9, 2023));
    // By its date this record would belong to 301. Keeping 303 proves that an existing tie is not
    // recalculated.
    MobRec(1, 702, 14, Day(11, 9, 2024), QStringLiteral("303"));
    MobRec(1, 703, 4, Day(11, 9, 2024));
    MobRec(2, 704, 9, Day(11, 9, 2024));
    LSJobServices::AssignShearingsToMobRecs();
    // QueryRows joins the fields of a row with a bar and writes null as a dash, so "1|701|14|-" is
    // a record without a shearing.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, JobNo, ActivityID, ShearingID FROM ls_MobRecs WHERE JobNo >= "
                                       "700 ORDER BY JobNo, ActivityID")),
              (QStringList{QStringLiteral("1|700|4|302"), QStringLiteral("1|700|9|302"), QStringLiteral("1|701|14|-"),
                           QStringLiteral("1|702|14|303"), QStringLiteral("1|703|4|-"),
                           QStringLiteral("2|704|9|-")}));
}

TEST_F(WoolBookTest, TheOutlineHasItsYearsNewestFirstAndASelectedYearSelectsNoShearing)
{
    // A shearing of 2023 starting after one of 2024 repeats the year items.
    Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate, ShearYear) VALUES (304, 1, "
                        "'Late', %1, '2023')")
             .arg(dbUtil::DateToSQL(Day(1, 6, 2024))));
    Tls_WoolView view;
    view.RefreshWoolBook();
    // The expected texts use the same date formatting as the view, so the test does not depend on
    // the format in force.
    const auto d = [](TDateTime D) { return SysUtils::DateToStr(D); };
    // Shearings run by start date, newest first, and a year item is added whenever the year
    // differs from that of the line before. The starts of September, June and March 2024 carry the
    // years 2024, 2023 and 2024, hence three year items before the fourth.
    EXPECT_EQ(Outline(view),
              (QStringList{QStringLiteral("2024"), QStringLiteral("  Spring 24 (%1)").arg(d(Day(10, 9, 2024))),
                           QStringLiteral("2023"), QStringLiteral("  Late (%1)").arg(d(Day(1, 6, 2024))),
                           QStringLiteral("2024"), QStringLiteral("  Autumn 24 (%1)").arg(d(Day(1, 3, 2024))),
                           QStringLiteral("2023"), QStringLiteral("  Spring 23 (%1)").arg(d(Day(5, 9, 2023)))}));
    // The newest shearing is selected.
    EXPECT_EQ(WoolBook::CurrentShearingID(), 301);
    EXPECT_EQ(view.lblShearingName->text(), QStringLiteral("Spring 24"));
    EXPECT_TRUE(view.btnEdit->isEnabled());
    // A year: no shearing, its controls off.
    view.DateList->setCurrentItem(view.DateList->topLevelItem(0));
    EXPECT_EQ(WoolBook::CurrentShearingID(), -1);
    EXPECT_FALSE(view.btnEdit->isEnabled());
    EXPECT_FALSE(view.MobGrid->isEnabled());
    // The menu is never opened here, so its signal is emitted by hand to let the view bring the
    // menu items up to date before the delete item is examined.
    Q_EMIT view.ToolsMenu->aboutToShow();
    EXPECT_FALSE(view.miDeleteShearing->isEnabled());
    // The mob grid's headings.
    EXPECT_EQ(view.MobGrid->item(6, 3)->text(), QStringLiteral("Greasy Kg."));
    EXPECT_EQ(view.MobGrid->item(4, 4)->text(), QStringLiteral("Shear. Date"));
    // Without shearings the outline is empty and nothing is selected.
    Exec(QStringLiteral("DELETE FROM LS_Shearings WHERE ClientID = 1"));
    view.RefreshWoolBook();
    EXPECT_TRUE(Outline(view).isEmpty());
    EXPECT_EQ(WoolBook::CurrentShearingID(), -1);
    // Read-only users see the book only.
    LSEditRecs::SetLSLivestockWrite(false);
    // A second view is built after the permission has been withdrawn, so the permission is already
    // off when its controls are set up.
    Tls_WoolView viewOnly;
    EXPECT_FALSE(viewOnly.btnAdd->isEnabled());
    // The view is never shown, so isVisible would be false for the label whatever its state.
    // isHidden tells whether the label itself was hidden.
    EXPECT_FALSE(viewOnly.lblViewOnly->isHidden());
}

TEST_F(WoolBookTest, TheShearingDialogChecksAndSaves)
{
    TScriptedShell shell;
    Tls_NewShearingForm form;
    // Prepare(0) opens the dialog for a new shearing; a positive id, as further down, loads that
    // shearing for editing.
    form.Prepare(0);
    EXPECT_EQ(form.lblTitle->text(), QStringLiteral("Add Shearing"));
    EXPECT_EQ(form.eStart->date(), QDate(2024, 8, 1));
    const struct {
        const char *Name;
        const char *Text;
    } refused[] = {{"  ", "Please enter a shearing name"},
                   // The database's comparison: another letter case is the same name.
                   {"spring 24", "This shearing name already exists"},
                   {"Spring 23", "This shearing name already exists"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.Name);
        // Clearing first makes the size check below count this case's messages alone: a refusal
        // must give exactly one.
        shell.Messages.clear();
        form.eName->setText(QLatin1String(r.Name));
        EXPECT_FALSE(form.OKClick());
        ASSERT_EQ(shell.Messages.size(), 1);
        EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Add Shearing"));
        EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(shell.Messages[0].Text, QLatin1String(r.Text));
    }
    // The other business unit's names are its own.
    Shearings::TShearing other;
    other.Name = QStringLiteral("Other unit");
    other.StartDate = Day(1, 1, 2024);
    Shearings::TShearingField field = Shearings::sfNone;
    // An empty text means that there is no objection. Other unit is a name already held by client
    // 2, but the check runs for client 1.
    EXPECT_EQ(Shearings::CheckShearing(other, field), QString());
    // The name is trimmed; both quote characters are kept; the year and month come from the start date.
    form.eName->setText(QStringLiteral("  O'Neil \"B\" shed  "));
    form.eStart->setDate(QDate(2024, 11, 3));
    ASSERT_TRUE(form.OKClick());
    // The id was 0 while the shearing was new; a successful save puts the new key into the
    // dialog's own record, from where the caller can take it.
    const int id = form.Shearing.ShearingID;
    EXPECT_GT(id, 0);
    EXPECT_EQ(form.eName->text(), QStringLiteral("O'Neil \"B\" shed"));
    // Subtracting the expected day number gives 0 when the date is right, whatever that number is.
    // A true comparison reads as -1, so the last two fields say that the URI and the GUID were
    // filled in by the save.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, [Name], CLng(StartDate) - %1, ShearYear, ShearMonth, LotsOnly, "
                                       "Len(URI) > 0, Len([GUID]) > 0 FROM LS_Shearings WHERE ShearingID = %2")
                            .arg(int(Day(3, 11, 2024)))
                            .arg(id)),
              QStringList{QStringLiteral("1|O'Neil \"B\" shed|0|2024|11|0|-1|-1")});
    // Editing: its own name is no clash; the year and month stay those of its creation.
    Tls_NewShearingForm edit;
    edit.Prepare(id);
    EXPECT_EQ(edit.lblTitle->text(), QStringLiteral("Edit Shearing"));
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Update..."));
    EXPECT_EQ(edit.eName->text(), QStringLiteral("O'Neil \"B\" shed"));
    // Moving the start from November 2024 to January 2025 would change both derived fields if an
    // edit worked them out again; the query below still expects 2024 and 11.
    edit.eStart->setDate(QDate(2025, 1, 20));
    ASSERT_TRUE(edit.OKClick());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Name], CLng(StartDate) - %1, ShearYear, ShearMonth FROM LS_Shearings "
                                       "WHERE ShearingID = %2")
                            .arg(int(Day(20, 1, 2025)))
                            .arg(id)),
              QStringList{QStringLiteral("O'Neil \"B\" shed|0|2024|11")});
    // A failed save is reported and keeps the dialog's state.
    Raw(QStringLiteral("CREATE TRIGGER fail_shearing BEFORE INSERT ON LS_Shearings BEGIN SELECT RAISE(ABORT, "
                       "'injected'); END"));
    Tls_NewShearingForm failing;
    failing.Prepare(0);
    failing.eName->setText(QStringLiteral("Winter"));
    EXPECT_FALSE(failing.OKClick());
    ASSERT_EQ(shell.Traps.size(), 1);
    // The number in the routine text is the shearing's id, still 0 because the shearing never got
    // a key.
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Save Shearing (0)"));
    // With the id still 0 the dialog remains in its adding state, so another attempt would again
    // be an insert.
    EXPECT_EQ(failing.Shearing.ShearingID, 0);
    EXPECT_EQ(failing.eName->text(), QStringLiteral("Winter"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_Shearings WHERE [Name] = 'Winter'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(WoolBookTest, AddSelectsTheNewShearingAndDeleteRemovesItsRows)
{
    TScriptedShell shell;
    Tls_WoolView view;
    view.RefreshWoolBook();
    // Made before the runner is set, so the runner is also removed when an ASSERT leaves the test
    // early. Otherwise later dialogs would be handed to this lambda.
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    // Takes the place of the modal loop: it receives the dialog, fills it in, presses OK and
    // answers with the dialog's result. A dialog of another type is left untouched.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *form = qobject_cast<Tls_NewShearingForm *>(D);
        if (!form)
            return 2;
        form->eName->setText(QStringLiteral("Summer"));
        form->eStart->setDate(QDate(2024, 12, 1));
        form->btOK()->click();
        return form->result();
    });
    view.btnAdd->click();
    const QString added = Scalar(QStringLiteral("SELECT ShearingID FROM LS_Shearings WHERE [Name] = 'Summer'"));
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(WoolBook::CurrentShearingID(), added.toInt());
    EXPECT_EQ(view.DateList->currentItem()->text(0),
              QStringLiteral("Summer (%1)").arg(SysUtils::DateToStr(Day(1, 12, 2024))));

    // The shearing of 2024's spring with its records and a contribution; the other unit's rows stay.
    MobRec(1, 800, 9, Day(11, 9, 2024), QStringLiteral("301"));
    MobRec(2, 801, 9, Day(11, 9, 2024), QStringLiteral("309"));
    Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally) VALUES (1, 301, 5001, "
                        "%1, 20)")
             .arg(MobEwes));
    Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally) VALUES (2, 309, 5002, "
                        "%1, 20)")
             .arg(MobEwes));
    // The client's tables as the queries database lists them: the deletion reaches these.
    for (const char *table : {"LS_Shearings", "ls_MobRecs", "LS_WoolRecs", "LS_WoolBales"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(table)));
    // The list of tables is cached, so a list read earlier would lack the rows just added. The
    // guard below clears it again so that no later test works with this list.
    dbUtil::ClearTableListCaches();
    const auto clear = qScopeGuard([] { dbUtil::ClearTableListCaches(); });
    // With Summer added, the first year item holds Summer (December), Spring 24 (September) and
    // Autumn 24 (March), so child 1 is shearing 301.
    view.DateList->setCurrentItem(view.DateList->topLevelItem(0)->child(1));
    ASSERT_EQ(WoolBook::CurrentShearingID(), 301);
    // No at the first question: nothing goes.
    shell.MessageAnswers = {7};
    view.DeleteShearing();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_Shearings WHERE ShearingID = 301")),
              QStringList{QStringLiteral("1")});
    // The deletion wants two confirmations, so two answers are queued.
    shell.MessageAnswers = {6, 6};
    view.DeleteShearing();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ShearingID FROM LS_Shearings WHERE ShearingID IN (301, 302, 303, 309) "
                                       "ORDER BY ShearingID")),
              (QStringList{QStringLiteral("302"), QStringLiteral("303"), QStringLiteral("309")}));
    // There were five shearings with Summer and one went. Summer is missing from the id list above
    // because its id is only known at run time.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_Shearings")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM ls_MobRecs WHERE JobNo >= 800")),
              QStringList{QStringLiteral("801")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WoolKey FROM LS_WoolRecs")), QStringList{QStringLiteral("5002")});
    EXPECT_TRUE(shell.Traps.isEmpty());
    // The view has refreshed itself: 2024 with Summer and Autumn 24, then 2023 with Spring 23,
    // make five lines.
    EXPECT_EQ(Outline(view).size(), 5);
}

TEST_F(WoolBookTest, ContributingMobsAreDerivedFromTheShearingsRecordsAndKeepTheirKeys)
{
    TScriptedShell shell;
    // Inserts a record that is not yet tied to a shearing. The mob's id is used twice, as the mob
    // and in its group, so mob 5 would get the group G5; -1 is the database's true.
    const auto rec = [this](int Client, int JobNo, int ActivityID, int Mob, int Pdk, TDateTime Date, int Tally,
                            bool Crutching = false) {
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, TheDate, MobID, PdkID, ActivityID, Tally, "
                            "[Group], Cost, IsCrutching, ShearingID) VALUES (%1, %2, %3, %4, %5, %6, %7, 'G%4', 1.5, "
                            "%8, NULL)")
                 .arg(Client)
                 .arg(JobNo)
                 .arg(dbUtil::DateToSQL(Date))
                 .arg(Mob)
                 .arg(Pdk)
                 .arg(ActivityID)
                 .arg(Tally)
                 .arg(Crutching ? -1 : 0));
    };
    // Leaves out the wool key, because new keys are generated and cannot be written into an
    // expected list. The keys are compared separately below.
    const auto contributions = [this] {
        return QueryRows(QStringLiteral("SELECT ClientID, ShearingID, MobID, PdkID, CLng(TheDate), [Group], Tally, "
                                        "CostHead, MnthsGrth, GWeight, MobRatio, Lambs FROM LS_WoolRecs ORDER BY "
                                        "ClientID, ShearingID, MobID, PdkID, TheDate"));
    };
    const auto keys = [this] {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, WoolKey FROM LS_WoolRecs WHERE ClientID = 1 ORDER BY "
                                        "MobID, PdkID"));
    };
    const int d1 = int(Day(11, 9, 2024)), d2 = int(Day(12, 9, 2024));
    // The ewes shorn and crutched in one paddock on one day; the wethers shorn the next day; the other unit's mob.
    rec(1, 900, 9, MobEwes, PdkTop, Day(11, 9, 2024), 20);
    rec(1, 901, 14, MobEwes, PdkTop, Day(11, 9, 2024), 15, true);
    rec(1, 902, 9, MobWethers, PdkFlat, Day(12, 9, 2024), 30);
    rec(2, 903, 9, MobWethers, PdkFlat, Day(12, 9, 2024), 9);
    Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, Tally) VALUES (2, 309, "
                        "7001, %1, %2, 9)")
             .arg(MobWethers)
             .arg(PdkFlat));
    // The records are untied at this point, so the derivation has to tie them to 301 by their
    // dates before it can gather them.
    EXPECT_TRUE(LSJobServices::UpdateContributingMobs(301));
    const QStringList first = contributions();
    // Tallies add up but the cost head does not: two records at 1.5 still give 1.5. New
    // contributions start with 12 months' growth, zero weight and ratio, and no lambs.
    EXPECT_EQ(first, (QStringList{QStringLiteral("1|301|%1|%2|%3|G%1|35|1.5|12|0|0|False")
                                      .arg(MobEwes)
                                      .arg(PdkTop)
                                      .arg(d1),
                                  QStringLiteral("1|301|%1|%2|%3|G%1|30|1.5|12|0|0|False")
                                      .arg(MobWethers)
                                      .arg(PdkFlat)
                                      .arg(d2),
                                  QStringLiteral("2|309|%1|%2|-|-|9|-|-|-|-|-").arg(MobWethers).arg(PdkFlat)}));
    // The records were tied to the shearing of their date (the other unit's stay as they were).
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, ShearingID FROM ls_MobRecs WHERE JobNo >= 900 ORDER BY JobNo")),
              (QStringList{QStringLiteral("1|301"), QStringLiteral("1|301"), QStringLiteral("1|301"),
                           QStringLiteral("2|-")}));
    // The mob grid: a column for each contribution, by mob code; the crutched mob's event.
    {
        Tls_WoolView view;
        view.RefreshWoolBook();
        ASSERT_EQ(WoolBook::CurrentShearingID(), 301);
        // Five fixed columns and one for each of the two contributions, which therefore begin at
        // column 5.
        ASSERT_EQ(view.MobGrid->columnCount(), 7);
        // Rows 0 to 5 hold the code, group, paddock, tally, date and event of a mob.
        const auto column = [&view](int C) {
            QStringList cells;
            for (int r = 0; r < 6; ++r)
                cells << view.MobGrid->item(r, C)->text();
            return cells.join(u'|');
        };
        // This contribution merges a shearing and a crutching record; the crutching one decides
        // the event shown.
        EXPECT_EQ(column(5), QStringLiteral("F-22-002-01A|G%1|Top|35|%2|Crutching Event")
                                 .arg(MobEwes)
                                 .arg(SysUtils::DateToStr(Day(11, 9, 2024))));
        EXPECT_EQ(column(6), QStringLiteral("N-22-003-01B|G%1|Flat|30|%2|Shearing Event")
                                 .arg(MobWethers)
                                 .arg(SysUtils::DateToStr(Day(12, 9, 2024))));
        // A picture is saved only when the environment variable names a folder; an ordinary run
        // writes nothing.
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty()) {
            view.resize(1000, 500);
            view.grab().save(dir + QStringLiteral("/wool-book-mobs.png"));
        }
    }
    // Deriving again gives the same rows and keys.
    const QStringList firstKeys = keys();
    // Bales refer to a contribution by its wool key, so a second run that handed out new keys
    // would cut them off.
    EXPECT_TRUE(LSJobServices::UpdateContributingMobs(301));
    EXPECT_EQ(contributions(), first);
    EXPECT_EQ(keys(), firstKeys);
    // A row reads mob, paddock, key, and section 2 takes the third field. The query's order puts
    // the ewes first.
    const QString ewesKey = firstKeys[0].section(u'|', 2), wethersKey = firstKeys[1].section(u'|', 2);
    // Bales of both contributions.
    for (const QString &key : {ewesKey, wethersKey})
        Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                            "WoolKey, Weight) VALUES (1, 301, 1, 0, 0, %1, 180)")
                 .arg(key));
    // The wethers now on another paddock: that contribution goes, its bale stays; the ewes moved wholly to another
    // shearing lose theirs with its bale.
    Exec(QStringLiteral("UPDATE ls_MobRecs SET PdkID = %1 WHERE JobNo = 902").arg(PdkRidge));
    // The ewes' records are moved by an explicit tie, which the derivation respects although their
    // dates still fall within shearing 301.
    Exec(QStringLiteral("UPDATE ls_MobRecs SET ShearingID = 302 WHERE JobNo IN (900, 901)"));
    EXPECT_TRUE(LSJobServices::UpdateContributingMobs(301));
    const QStringList moved = keys();
    // One row for the whole client: deriving 301 does not also create contributions for 302, where
    // the ewes are now.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("%1|%2|").arg(MobWethers).arg(PdkRidge)));
    EXPECT_NE(moved[0].section(u'|', 2), wethersKey);
    // The wethers still have records in this shearing, so their bale is kept, with the key it was
    // given before the move. The ewes have none left, so their bale is gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WoolKey FROM LS_WoolBales WHERE ShearingID = 301")),
              QStringList{wethersKey});
    EXPECT_TRUE(shell.Messages.isEmpty());
    // A shearing without records: False, with the note unless silent.
    EXPECT_FALSE(LSJobServices::UpdateContributingMobs(303, true));
    EXPECT_TRUE(shell.Messages.isEmpty());
    EXPECT_FALSE(LSJobServices::UpdateContributingMobs(303));
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Update contributing Mobs...."));
    EXPECT_TRUE(shell.Messages[0].Text.startsWith(
        QStringLiteral("There were no shearing records found in the Livestock Activities Diary")));
    EXPECT_TRUE(shell.Traps.isEmpty());
}

TEST_F(WoolBookTest, AFailureWhileAddingContributionsUndoesTheWholeDerivation)
{
    TScriptedShell shell;
    // Starts untied so that the snapshot can show whether the tie made by the derivation is undone
    // as well.
    Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, TheDate, MobID, PdkID, ActivityID, Tally, ShearingID) "
                        "VALUES (1, 910, %1, %2, %3, 9, 20, NULL)")
             .arg(dbUtil::DateToSQL(Day(11, 9, 2024)))
             .arg(MobEwes)
             .arg(PdkTop));
    // An old contribution of a mob without records, with its bale: the failed derivation must not lose them.
    Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, Tally) VALUES (1, 301, "
                        "6001, %1, %2, 12)")
             .arg(MobRams)
             .arg(PdkTop));
    Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolKey, Weight) VALUES (1, 301, 1, "
                        "6001, 150)"));
    const auto snapshot = [this] {
        return QueryRows(QStringLiteral("SELECT ShearingID, WoolKey, MobID, Tally FROM LS_WoolRecs ORDER BY WoolKey")) +
               QueryRows(QStringLiteral("SELECT ShearingID, WoolKey, Weight FROM LS_WoolBales")) +
               QueryRows(QStringLiteral("SELECT JobNo, ShearingID FROM ls_MobRecs WHERE JobNo = 910"));
    };
    const QStringList before = snapshot();
    // Created after the contribution above has been stored, since the trigger would have stopped
    // that insert as well.
    Raw(QStringLiteral("CREATE TRIGGER fail_contribution BEFORE INSERT ON LS_WoolRecs BEGIN SELECT RAISE(ABORT, "
                       "'injected'); END"));
    EXPECT_FALSE(LSJobServices::UpdateContributingMobs(301));
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(shell.Traps.size(), 1);
    // The text between these two ends is left open, as it depends on the database's error.
    EXPECT_TRUE(shell.Traps[0].Routine.startsWith(QStringLiteral("Error\n\n")));
    EXPECT_TRUE(shell.Traps[0].Routine.endsWith(
        QStringLiteral("\n\nError Updating Wool Book information ... Process Terminated.")));
    // Inside a caller's transaction the failure is raised again, and the caller's work rolls back with it.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The derivation now runs within a transaction it did not start. Answering False alone would
    // let the caller commit half the work, so the error has to reach the caller.
    db->StartTransaction();
    Exec(QStringLiteral("UPDATE LS_Shearings SET [Name] = 'changed' WHERE ShearingID = 301"));
    EXPECT_ANY_THROW(LSJobServices::UpdateContributingMobs(301, true));
    db->Rollback();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Name] FROM LS_Shearings WHERE ShearingID = 301")),
              QStringLiteral("Spring 24"));
    // Still the single trap of the first attempt: a failure that is raised to the caller is not
    // reported here a second time.
    EXPECT_EQ(shell.Traps.size(), 1);
}

TEST_F(WoolBookTest, ValidatingTheBalesResetsUnknownBrandsAndLotsOfTheClientOnly)
{
    TScriptedShell shell;
    // The brand is stored under client 0 and must still count as known for client 1.
    Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES (1, 0, 41, "
                        "'AAA', 'F')"));
    Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, WoolBrandID) VALUES (51, 1, 301, "
                        "41)"));
    // In order: a valid bale, an unknown brand, an unknown lot, a bale with neither, and a bale of
    // the other client where both are unknown.
    const struct {
        int Client, Bale, Brand, Lot;
    } bales[] = {{1, 1, 41, 51}, {1, 2, 99, 51}, {1, 3, 41, 98}, {1, 4, 0, 0}, {2, 5, 99, 97}};
    for (const auto &b : bales)
        Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, WoolKey, "
                            "Weight) VALUES (%1, 301, %2, %3, %4, 0, 150)")
                 .arg(b.Client)
                 .arg(b.Bale)
                 .arg(b.Brand)
                 .arg(b.Lot));
    const auto rows = [this] {
        return QueryRows(QStringLiteral("SELECT BaleNumber, WoolBrandID, WoolLotID FROM LS_WoolBales ORDER BY BaleNumber"));
    };
    const QStringList before = rows();
    Tls_WoolView view;
    view.RefreshWoolBook();
    shell.MessageAnswers = {7};
    // Answering No gives False and leaves the bales as they were.
    EXPECT_FALSE(view.ValidateWoolBales(false));
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_TRUE(shell.Messages[0].Text.startsWith(QStringLiteral("This Utility will validate")));
    shell.MessageAnswers = {6};
    EXPECT_TRUE(view.ValidateWoolBales(false));
    // The recalculation that follows re-saves lot 51: bale 2, whose brand was reset, is no longer of the lot's brand
    // and leaves it.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|41|51"), QStringLiteral("2|0|0"), QStringLiteral("3|41|0"),
                                   QStringLiteral("4|0|0"), QStringLiteral("5|99|97")}));
    // The first opening asks its own question once; the setting is set even without shearings.
    shell.Messages.clear();
    shell.MessageAnswers = {7};
    // The No given here still counts as asked: the call after it adds no message.
    view.FirstOpeningValidation();
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_TRUE(shell.Messages[0].Text.startsWith(QStringLiteral("This update of VEK requires a once off validation")));
    view.FirstOpeningValidation();
    EXPECT_EQ(shell.Messages.size(), 1);
    // Switching the setting off makes the next call a first opening again, this time with no
    // shearings, so nothing is asked.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("FixWoolBales1"), false);
    Exec(QStringLiteral("DELETE FROM LS_Shearings WHERE ClientID = 1"));
    view.FirstOpeningValidation();
    EXPECT_EQ(shell.Messages.size(), 1);
    // The default passed is false, so true can only come from the stored setting.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("FixWoolBales1"), false));
}

