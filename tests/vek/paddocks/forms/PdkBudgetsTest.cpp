// Paddock budgets: the dialog's defaults, period lists and checks, the season move, save-as with the copy of
// records, child rows and areas, and the deletion; faults injected half-way leave every table as it was.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"
#include "vek/paddocks/forms/PdkBudgetsMaint.h"
#include "vek/records/PABR.h"
#include "vek/records/VineRows.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/base/Registry.h"
#include "vek/shell/ShellWiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <functional>
#include <map>

namespace CF = CroppingFixture;
using namespace PdkBudgetsMaint;

namespace {

using TSnapshot = std::map<QString, QStringList>;

// Drives the budget dialogs without a user. SetUp builds a cropped client database, a controlled
// clock and the deletion hook. Drive puts a test's own steps where the modal loop would run, after
// which the test calls the public function under test. What the program would have told the user
// is collected in Shell.Messages and Shell.Traps. Snapshot and ExpectUnchanged compare whole
// tables around an operation, and InjectFault makes a chosen table refuse a statement so that a
// rollback can be observed.
class PdkBudgetsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the later steps read table names from the session
        // and write to the query database.
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        // Midday on 15 March 2025; the clock moves a little on every reading, as record URIs wait for it to move.
        Registry::Entry<dbUtil::TClock>() = [tick = 0.0]() mutable {
            // Dates count in days, so 0.5 is midday and each reading adds 1e-6 of a day, about
            // 0.086 seconds. The mutable tick lives in the stored lambda and runs on across calls.
            // Half a million readings would be needed to reach midnight, so the date the defaults
            // are derived from stays 15 March.
            return SysUtils::EncodeDate(2025, 3, 15) + 0.5 + (tick += 1e-6);
        };
        // Every client table is registered, as the query-definition database of an installation has them.
        TStringList names;
        ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
        TovDatabase queries;
        queries.SetDatabaseName(QStringLiteral("PdkBudgetsTableList"));
        queries.SetAliasName(dbUtil::QueriesAlias);
        // The inserts run as one transaction. It has to be committed before the caches are
        // cleared, so that a list read afterwards is built from the registered names and not from
        // an earlier state.
        queries.StartTransaction();
        for (int i = 0; i < names.Count(); ++i)
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(names[i]));
        queries.Commit();
        dbUtil::ClearTableListCaches();
        // As start-up installs it.
        Registry::Entry<PdkBudgetsMaint::TBudgetDeletion>() = [](int ID, const QString &Season) {
            return RecDelete::DeleteFromConfig(RecDelete::ckBudget, ID, Season, QString(), ID, QString(), QString());
        };
    }
    // Takes back the process-wide state that SetUp or a test body may have set, so that it does
    // not leak into the next test. The modal runner matters most: the steps given to Drive often
    // capture a test's local variables by reference, and these are gone by now. The base fixture
    // is torn down last, in reverse of SetUp.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<PdkBudgetsMaint::TBudgetDeletion>() = nullptr;
        PadGlobals::RowSelectionInUse = false;
        Version::Flags().Horticulture = false;
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The dialog is shown (offscreen) and handed to Step, which returns the modal result.
    void Drive(std::function<int(TPdkBudgetsForm *)> Step)
    {
        // Step is copied into the runner, which stays installed until the next Drive or TearDown.
        // Drive itself opens nothing; the steps run when the code under test opens its dialog.
        // Whatever Step captures by reference must therefore live until that call has returned.
        KeyForms::SetModalRunner([Step](QDialog *Form) {
            auto *form = dynamic_cast<TPdkBudgetsForm *>(Form);
            EXPECT_NE(form, nullptr);
            // A dialog of another class fails the test and is answered with 0, the value of
            // QDialog::Rejected, so the caller goes on as after a cancel and no null form reaches
            // Step.
            if (!form)
                return 0;
            // Needed for the visibility checks: in Qt a child widget reports isVisible() as true
            // only while its window is shown as well.
            form->show();
            const int result = Step(form);
            form->hide();
            return result;
        });
    }
    // click() runs the OK handler before it returns, so result() already holds the outcome: 0 if a
    // check refused and the dialog stayed open, Accepted if it went through. Handing this on lets
    // the caller see the same answer a user's click would give.
    static int PressOK(TPdkBudgetsForm *Form)
    {
        Form->btOK()->click();
        return Form->result();
    }
    // Matches the whole text of an entry and selects it by index, which sends the same change
    // signal as a user's choice. A text that is not listed fails the test, but the assertion
    // leaves just this helper, so the steps after it still run with the old selection.
    static void Choose(QComboBox *Combo, const QString &Text)
    {
        const int index = Combo->findText(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        Combo->setCurrentIndex(index);
    }
    // Triggers are outside the program's dialect: a connection of its own puts them into the client file.
    void Raw(const QString &SQL)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Closed before the result is asserted, because a failing ASSERT returns at once and would
        // leave this second connection open on the client file.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
    }
    // RAISE(ABORT) undoes just the statement that hit the trigger; earlier statements of the same
    // transaction stay until the program itself rolls back, which is what the tests want to see.
    // SQLite triggers fire per row, so a fault shows only if the statement touches at least one
    // row of the table. The trigger name is fixed, so one fault can exist at a time.
    void InjectFault(const QString &When, const QString &Table)
    {
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected fault'); "
                           "END")
                .arg(When, Table));
    }
    // Must follow each InjectFault before another is set, as the name would clash. Without IF
    // EXISTS the statement fails the test when no fault is installed.
    void RemoveFault() { Raw(QStringLiteral("DROP TRIGGER InjectedFault")); }
    // Every table of the client database but the ID counter.
    TSnapshot Snapshot()
    {
        // The ID counter is left out because an operation that fails may already have drawn
        // numbers from it, and a used-up number is no change to the client's data.
        TStringList names;
        ovData::ovSession()->GetTableNames(QStringLiteral("VekLocal"), QStringLiteral("*"), false, false, names);
        TSnapshot snapshot;
        for (int i = 0; i < names.Count(); ++i)
            if (names[i].compare(QStringLiteral("Formulae"), Qt::CaseInsensitive) != 0)
                snapshot[names[i].toLower()] = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(names[i]));
        return snapshot;
    }
    void ExpectUnchanged(const TSnapshot &Before)
    {
        const TSnapshot after = Snapshot();
        // Walks the tables known before the operation. The presence check comes first because at()
        // throws for an unknown key; with ASSERT a vanished table ends the comparison with its
        // name in the message.
        for (const auto &[table, rows] : Before) {
            ASSERT_TRUE(after.count(table)) << table.toStdString();
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
        }
    }
    // The result is a complete SQL date literal, which the statements insert without quotes of
    // their own.
    static QString Date(int Y, int M, int D) { return dbUtil::DateToSQL(SysUtils::EncodeDate(Y, M, D)); }
    void AddMark(const QString &Domain)
    {
        Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('%1', 1, '1')").arg(Domain));
    }
    // Sorted and joined into one string, so that a single comparison shows both which marks are
    // left and which are gone.
    QString Marks()
    {
        return QueryRows(QStringLiteral("SELECT Domain FROM Config WHERE Domain LIKE 'Perennials%' ORDER BY Domain"))
            .join(u',');
    }
};

// Opens the dialog for a new budget under the fixed clock. From 15 March 2025 it proposes March
// 2025 to March 2026, names the budget "March 2025/26" and takes the end's year, 2026, as the
// season. The test then switches to weekly periods, picks another end and checks the saved row.
TEST_F(PdkBudgetsTest, NewBudgetTakesItsDefaultsFromTheClockAndBuildsThePeriodLists)
{
    Drive([](TPdkBudgetsForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Add a Paddock Budget"));
        EXPECT_EQ(Form->TitlePanel()->text(), QStringLiteral("Paddock Budget Maintenance"));
        EXPECT_EQ(Form->edBudgetName()->text(), QStringLiteral("March 2025/26"));
        EXPECT_EQ(Form->cbSeason()->currentText(), QStringLiteral("2026"));
        QStringList seasons;
        for (int i = 0; i < Form->cbSeason()->count(); ++i)
            seasons << Form->cbSeason()->itemText(i);
        // Newest first: from 2031, five years after the proposed end, down to 2024, the year
        // before the proposed start.
        EXPECT_EQ(seasons.join(u','), QStringLiteral("2031,2030,2029,2028,2027,2026,2025,2024"));
        EXPECT_TRUE(Form->rbMonthly()->isChecked());
        EXPECT_TRUE(Form->cbxAutoCreatePerennials()->isVisible());
        EXPECT_EQ(Form->lblStartDate()->text(), QStringLiteral("Commencing :"));
        EXPECT_EQ(Form->lblEndDate()->text(), QStringLiteral("Finishing :"));
        QComboBox *start = Form->cbStartDate();
        // From January of the year before the start to the end's month five years on.
        EXPECT_EQ(start->itemText(0), QStringLiteral("January 2024"));
        EXPECT_EQ(start->itemText(start->count() - 1), QStringLiteral("March 2031"));
        // Seven full years, 2024 to 2030, give 84 months, and January to March 2031 add three, so
        // 87 entries.
        EXPECT_EQ(start->count(), 12 * 7 + 3);
        EXPECT_EQ(start->currentText(), QStringLiteral("March 2025"));
        EXPECT_EQ(Form->cbEndDate()->currentText(), QStringLiteral("March 2026"));

        // Weekly periods start on a Monday: 1 March 2025 (a Saturday) moves on to the 3rd, 1 March 2026 to the 2nd.
        Form->rbWeekly()->click();
        EXPECT_EQ(Form->HeldBudgetType(), 1);
        EXPECT_EQ(Form->lblStartDate()->text(), QStringLiteral("Starting on the Week Commencing :"));
        EXPECT_EQ(Form->lblEndDate()->text(), QStringLiteral("Finishing on the Week Commencing :"));
        EXPECT_EQ(start->itemText(0), QStringLiteral("Mon. 1 January 2024"));
        EXPECT_EQ(start->currentText(), QStringLiteral("Mon. 3 March 2025"));
        EXPECT_EQ(Form->cbEndDate()->currentText(), QStringLiteral("Mon. 2 March 2026"));
        // One week later than the proposed end, so the saved row proves that the chosen entry is
        // stored and not the default.
        Choose(Form->cbEndDate(), QStringLiteral("Mon. 9 March 2026"));

        // The check box writes its setting at once.
        Form->cbxAutoCreatePerennials()->click();
        // Read while the dialog is still open and before OK, with false as the fallback, so
        // neither a setting that was not written nor one written on OK could pass.
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("PdkBudget.AutoCreatePerennials"), false));
        return PressOK(Form);
    });
    // The argument works both ways. -999 asks for a new budget, and after a successful OK it holds
    // the ID under which the row was stored. For an existing budget the same call opens the editor
    // and leaves the ID as it was.
    int id = -999;
    ASSERT_TRUE(ShowPdkBudgetDialog(id));
    EXPECT_GT(id, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, PABRName, PABRType, BudgetType, Season, "
                                       "Format(StartOrRecheckedDate, 'dd/mm/yyyy'), Format(EndDate, 'dd/mm/yyyy') "
                                       "FROM PABR WHERE PABRID = %1")
                            .arg(id)),
              QStringList{QStringLiteral("1|March 2025/26|3|1|2026|03/03/2025|09/03/2026")});
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(PdkBudgetsTest, ExistingBudgetOpensWithItsPeriodKindAndKeepsASeedRequisitionType)
{
    // A weekly budget: the 5th of October 2024 (first Monday the 7th) moves forward, the 22nd of October 2025
    // back to Monday the 20th.
    Exec(QStringLiteral("UPDATE PABR SET StartOrRecheckedDate = %1, EndDate = %2 WHERE PABRID = %3")
             .arg(Date(2024, 10, 5), Date(2025, 10, 22))
             .arg(CF::BudgetID));
    // Stored dates that are not Mondays are drawn inwards, the start forward and the end back, so
    // the weekly range never reaches beyond the stored one. This happens in the form alone: the
    // dialog is cancelled here and the table still holds 5 October afterwards.
    Drive([](TPdkBudgetsForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Edit a Paddock Budget"));
        EXPECT_EQ(Form->edBudgetName()->text(), QStringLiteral("Budget 2024"));
        EXPECT_EQ(Form->cbSeason()->currentText(), QStringLiteral("2024"));
        EXPECT_TRUE(Form->rbWeekly()->isChecked());
        EXPECT_EQ(Form->cbStartDate()->currentText(), QStringLiteral("Mon. 7 October 2024"));
        EXPECT_EQ(Form->cbEndDate()->currentText(), QStringLiteral("Mon. 20 October 2025"));
        return int(QDialog::Rejected);
    });
    int id = CF::BudgetID;
    EXPECT_FALSE(ShowPdkBudgetDialog(id));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Format(StartOrRecheckedDate, 'dd/mm/yyyy') FROM PABR WHERE PABRID = 600")),
              QStringLiteral("05/10/2024"));

    // A seed requisition budget (type 2) keeps its type whatever period kind is chosen.
    Exec(QStringLiteral("UPDATE PABR SET BudgetType = 2 WHERE PABRID = 600"));
    Drive([](TPdkBudgetsForm *Form) {
        EXPECT_TRUE(Form->rbWeekly()->isChecked());
        Form->rbMonthly()->click();
        EXPECT_EQ(Form->cbStartDate()->currentText(), QStringLiteral("October 2024"));
        EXPECT_EQ(Form->HeldBudgetType(), 2);
        return PressOK(Form);
    });
    EXPECT_TRUE(ShowPdkBudgetDialog(id));
    EXPECT_EQ(id, CF::BudgetID);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetType, Format(StartOrRecheckedDate, 'dd/mm/yyyy') FROM PABR "
                                       "WHERE PABRID = 600")),
              QStringList{QStringLiteral("2|01/10/2024")});
    // The horticulture option hides the check box and shrinks the dialog by its height.
    Version::Flags().Horticulture = true;
    int heightWith = 0;
    {
        // This form is built after the option was set and is still expected to be the taller one:
        // the shrinking belongs to opening the dialog, not to the constructor. The block destroys
        // it before the driven dialog opens.
        TPdkBudgetsForm plain;
        heightWith = plain.height();
    }
    Drive([heightWith](TPdkBudgetsForm *Form) {
        EXPECT_FALSE(Form->cbxAutoCreatePerennials()->isVisible());
        EXPECT_LT(Form->height(), heightWith);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowPdkBudgetDialog(id));
}

// Each case spoils one thing in an otherwise valid new budget and presses OK. The dialog must stay
// open, show exactly one note, put the focus on the field to correct and store nothing.
TEST_F(PdkBudgetsTest, OKChecksRunInOrderAndKeepTheDialogOpen)
{
    const QString nameText = QStringLiteral("Please specify the Budget Name before proceeding.");
    const QString datesText =
        QStringLiteral("Please specify a Commencing Date and/or Finishing Date before proceeding.");
    const QString seasonText = QStringLiteral("Please specify the Season before proceeding.");
    // What names the case in failure output, Change spoils the form, Text is the whole expected
    // note, and Focus is the object name of the widget that must end up with the focus.
    struct TCase {
        const char *What;
        std::function<void(TPdkBudgetsForm *)> Change;
        QString Text;
        const char *Focus;
    };
    // For "end before start" the end's index is derived from the start's: March 2025 is entry 14
    // counted from January 2024, so the end is set to entry 13. The two date cases share a text
    // but differ in focus, so they also prove which of the lists was found empty.
    const QList<TCase> cases = {
        {"blank name", [](TPdkBudgetsForm *F) { F->edBudgetName()->setText(QStringLiteral("   ")); }, nameText,
         "edBudgetName"},
        {"placeholder",
         [](TPdkBudgetsForm *F) { F->edBudgetName()->setText(QStringLiteral("<please ENTER a new budget name>")); },
         nameText, "edBudgetName"},
        {"name of another budget, other case",
         [](TPdkBudgetsForm *F) { F->edBudgetName()->setText(QStringLiteral("BUDGET 2024")); },
         QStringLiteral("Budget Name \"BUDGET 2024\" already exists\n\nPlease try again."), "edBudgetName"},
        {"no start", [](TPdkBudgetsForm *F) { F->cbStartDate()->setCurrentIndex(-1); }, datesText, "cbStartDate"},
        {"no end", [](TPdkBudgetsForm *F) { F->cbEndDate()->setCurrentIndex(-1); }, datesText, "cbEndDate"},
        {"end before start",
         [](TPdkBudgetsForm *F) { F->cbEndDate()->setCurrentIndex(F->cbStartDate()->currentIndex() - 1); },
         QStringLiteral("You have specified a Starting Date greater than the Ending Date.\n\nPlease adjust these "
                        "settings before proceeding."),
         "cbStartDate"},
        {"season not listed", [](TPdkBudgetsForm *F) { F->cbSeason()->setEditText(QStringLiteral("1999")); },
         seasonText, "cbSeason"},
        {"season empty", [](TPdkBudgetsForm *F) { F->cbSeason()->setEditText(QString()); }, seasonText, "cbSeason"},
    };
    const QString budgets = Scalar(QStringLiteral("SELECT Count(*) FROM PABR"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        // Messages pile up over the whole test, and the check for exactly one note per case needs
        // an empty list.
        Shell.Messages.clear();
        QString focus;
        // Starts at -1 so that steps which never ran cannot pass for a refused OK, which gives 0.
        int result = -1;
        Drive([&](TPdkBudgetsForm *Form) {
            c.Change(Form);
            Form->btOK()->click();
            // Result and focus are read while the form is shown and alive; after the call only
            // these copies are left to check.
            result = Form->result();
            focus = Form->focusWidget() ? Form->focusWidget()->objectName() : QString();
            // The season box can be typed into, so the focus may rest on its inner line edit,
            // which has an object name of its own. It counts as the box.
            if (Form->focusWidget() == Form->cbSeason()->lineEdit())
                focus = QStringLiteral("cbSeason");
            return int(QDialog::Rejected);
        });
        int id = -999;
        EXPECT_FALSE(ShowPdkBudgetDialog(id));
        EXPECT_EQ(result, 0); // still open after OK
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Add a Paddock Budget"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(Shell.Messages[0].MsgKind, 5);
        EXPECT_EQ(Shell.Messages[0].Text, c.Text);
        EXPECT_EQ(focus, QLatin1String(c.Focus));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR")), budgets);
    }
}

TEST_F(PdkBudgetsTest, RenameAcceptsTheOwnNameAndRefusesAnotherOrOneHoldingBothQuotes)
{
    // Belongs to the same client as budget 600, so its name is one that a rename has to avoid. It
    // is added before the snapshot and thus counts as unchanged data.
    PABR::InsertPABRRecord(CF::ClientID, 601, QStringLiteral("Other"), 3, SysUtils::EncodeDate(2024, 1, 1),
                           SysUtils::EncodeDate(2024, 12, 1), 0, 0, 2024, true);
    const TSnapshot before = Snapshot();
    // Returns what OK gave, 0 for a refusal, and not the outcome of the whole dialog. Both logs
    // are emptied first, so the checks after a call speak of that call alone.
    auto rename = [&](const QString &Name) {
        Shell.Messages.clear();
        Shell.Traps.clear();
        int result = -1;
        Drive([&](TPdkBudgetsForm *Form) {
            Form->edBudgetName()->setText(Name);
            Form->btOK()->click();
            result = Form->result();
            return result == 0 ? int(QDialog::Rejected) : result;
        });
        int id = CF::BudgetID;
        ShowPdkBudgetDialog(id);
        return result;
    };
    EXPECT_EQ(rename(QStringLiteral("other")), 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Budget Name \"other\" already exists\n\nPlease try again."));

    // A name with both an apostrophe and double quotes is refused by another route than a
    // duplicate: it arrives as a trap, not as a note. The dialog stays open all the same, and the
    // comparison below covers both refusals.
    EXPECT_EQ(rename(QStringLiteral("It's \"mine\"")), 0);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.Traps[0].Message.contains(QStringLiteral("you can't have a '")))
        << Shell.Traps[0].Message.toStdString();
    ExpectUnchanged(before);

    // Its own name in another case: only the budget row changes.
    EXPECT_EQ(rename(QStringLiteral("  budget 2024 ")), int(QDialog::Accepted));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PABR WHERE PABRID = 600")), QStringLiteral("budget 2024"));
    TSnapshot after = Snapshot();
    // Taking the budget table out of both maps leaves every other table to be compared in one go,
    // including that no table was added or lost.
    after.erase(QStringLiteral("pabr"));
    TSnapshot expected = before;
    expected.erase(QStringLiteral("pabr"));
    EXPECT_EQ(after, expected);
}

TEST_F(PdkBudgetsTest, SeasonMoveTakesRecordsAreasAndMarksAlongButLeavesDates)
{
    // A second budget record in another table, one of another season, and marks of several kinds.
    Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID) VALUES "
                        "(1, 22, 10, '2024', 'A', %1, 600)")
             .arg(Date(2024, 7, 1)));
    Exec(QStringLiteral("INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID) VALUES "
                        "(1, 40, 10, '2023', 'A', %1, 600)")
             .arg(Date(2023, 7, 1)));
    // Four combinations: the season alone, this budget in the old season, this budget in the
    // target season, and another budget in the old season. They show which marks a season move may
    // touch.
    for (const char *mark : {"Perennials_2024", "Perennials_2024_600", "Perennials_2026_600", "Perennials_2024_601"})
        AddMark(QLatin1String(mark));
    // Records with PABRID 0 belong to no budget. They share the old season with the moved ones, so
    // a move that selected by season alone would change this count.
    const QString actuals =
        Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 0 AND [Year] = '2024'"));
    const TSnapshot before = Snapshot();

    // A failure on a record table or on an area table leaves everything as it was, the dialog open.
    for (const char *table : {"MachRecs", "fpystats_Budget"}) {
        SCOPED_TRACE(table);
        Shell.Traps.clear();
        // Both tables hold a row of budget 600 in season 2024, which the trigger needs in order to
        // fire. Two different tables make the move fail at different points, and what was updated
        // before must be undone in either case.
        InjectFault(QStringLiteral("UPDATE"), QLatin1String(table));
        int result = -1;
        bool stillEditing = false;
        Drive([&](TPdkBudgetsForm *Form) {
            Choose(Form->cbSeason(), QStringLiteral("2026"));
            Form->btOK()->click();
            result = Form->result();
            // Read inside the steps, while the form still owns its dataset. A failed save has to
            // leave the budget row in edit mode, so the user can try again or cancel without
            // losing the entries.
            stillEditing = Form->Budgets()->State() == dsEdit;
            return int(QDialog::Rejected);
        });
        int id = CF::BudgetID;
        EXPECT_FALSE(ShowPdkBudgetDialog(id));
        // Dropped before the checks and before the next round, which creates a trigger of the same
        // name.
        RemoveFault();
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(stillEditing);
        EXPECT_EQ(Shell.Traps.size(), 1);
        ExpectUnchanged(before);
    }

    Shell.Traps.clear();
    Drive([&](TPdkBudgetsForm *Form) {
        Choose(Form->cbSeason(), QStringLiteral("2026"));
        return PressOK(Form);
    });
    int id = CF::BudgetID;
    ASSERT_TRUE(ShowPdkBudgetDialog(id));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The leading letter tells the tables apart and fixes the order. The season of the 2024
    // records becomes 2026 while their dates stay in 2024, and the record of 2023 keeps its season
    // although it belongs to the same budget: the move takes the rows of the budget's old season
    // only.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT 'C', [Year], Format(TheDate, 'dd/mm/yyyy') FROM ChemRecs WHERE PABRID = "
                                       "600 UNION ALL SELECT 'M', [Year], Format(TheDate, 'dd/mm/yyyy') FROM MachRecs "
                                       "WHERE PABRID = 600 UNION ALL SELECT 'U', [Year], Format(TheDate, "
                                       "'dd/mm/yyyy') FROM ManuRecs WHERE PABRID = 600 ORDER BY 1")),
              (QStringList{QStringLiteral("C|2026|06/05/2024"), QStringLiteral("M|2026|01/07/2024"),
                           QStringLiteral("U|2023|01/07/2023")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT 'C', [Year] FROM CropStats_Budget WHERE BudgetID = 600 UNION ALL "
                                       "SELECT 'F', [Year] FROM fpystats_Budget WHERE BudgetID = 600")),
              (QStringList{QStringLiteral("C|2026"), QStringLiteral("F|2026")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Season FROM PABR WHERE PABRID = 600")), QStringLiteral("2026"));
    // Both marks ending in _600 are gone, the one for the old season and the one already there for
    // the new. The season's own mark and that of budget 601 remain.
    EXPECT_EQ(Marks(), QStringLiteral("Perennials_2024,Perennials_2024_601"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 0 AND [Year] = '2024'")), actuals);
}

// A budget of 2024 whose jobs spread over several record tables with child rows under every key.
class PdkBudgetCopyTest : public PdkBudgetsTest {
protected:
    void SetUp() override
    {
        PdkBudgetsTest::SetUp();
        // Keys are shared on purpose. Two spray records have job 22 and spray 901 in common but
        // separate keys 911 and 912. The machine record points to labour rows through both 931 and
        // 932. The harvest has a job of its own. A copy is right only if a shared key is renewed
        // once and the child rows follow it. The area rows of 2023 on paddock 11 must not be
        // copied.
        const QStringList rows = {
            QStringLiteral("UPDATE ChemRecs SET SprayID = 901, ChemRecsKey = 911, BatchID = 921, TheDate = %1 WHERE "
                           "PABRID = 600")
                .arg(Date(2024, 2, 29)),
            QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, SprayID, "
                           "ChemRecsKey, MapId, URI, ExportStatusCode) VALUES (1, 22, 10, '2024', 'A', %1, 600, 901, "
                           "912, 77, 'U1', 'X')")
                .arg(Date(2024, 6, 1)),
            QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, "
                           "WorkRecsKey, ContractRecsKey) VALUES (1, 22, 10, '2024', 'A', %1, 600, 931, 932)")
                .arg(Date(2024, 5, 6)),
            QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, "
                           "HarvRecsKey) VALUES (1, 30, 10, '2024', 'A', %1, 600, 941)")
                .arg(Date(2024, 12, 10)),
            QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 22, 'Budget spray')"),
            QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 30, 'Budget harvest')"),
            QStringLiteral("INSERT INTO JobRowRecs (ClientID, JobNo, RowID) VALUES (1, 22, 71)"),
            QStringLiteral("INSERT INTO SeedRecs (ClientID, JobNo, LineNo) VALUES (1, 22, 1)"),
            QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate) VALUES (1, 901, 80)"),
            QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp) VALUES (1, 901, 21)"),
            QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 911, 1)"),
            QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 912, 2)"),
            QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo) VALUES (1, 22, 921, 'B7')"),
            QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked) VALUES (1, 931, 3, 2)"),
            QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked) VALUES (1, 932, 4, 5)"),
            QStringLiteral("INSERT INTO LabrRowRecs (ClientID, JobNo, WorkRecsKey, RowID) VALUES (1, 22, 931, 71)"),
            QStringLiteral(
                "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 941, 1, "
                "12)"),
            QStringLiteral("INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], CropCode, CropID, Area, BudgetID, "
                           "PABRID, MapID) VALUES (1, 11, '2023', 'A', 5, 40, 600, 600, 5)"),
            QStringLiteral("INSERT INTO fpystats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID) VALUES (1, 1, 11, "
                           "'2023', 600)"),
            QStringLiteral("UPDATE CropStats_Budget SET MapID = 8 WHERE BudgetID = 600 AND [Year] = '2024'"),
        };
        // The order matters: the first UPDATE addresses all spray records of budget 600, and there
        // is just one at that point. Run after the following INSERT, it would also give the second
        // record key 911 and the date of 29 February.
        for (const QString &sql : rows)
            Exec(sql);
        PadGlobals::RowSelectionInUse = true;
    }
    // Saves budget 600 as "Budget 2026" of 2026 through the dialog.
    bool SaveAs(int &ID)
    {
        // ID goes in as the source budget and comes back as the new one on success. The boolean of
        // SavePdkBudgetAs is passed on, so a test can check both.
        Drive([](TPdkBudgetsForm *Form) {
            Form->edBudgetName()->setText(QStringLiteral("Budget 2026"));
            Choose(Form->cbSeason(), QStringLiteral("2026"));
            return PressOK(Form);
        });
        ID = CF::BudgetID;
        return SavePdkBudgetAs(ID);
    }
};

TEST_F(PdkBudgetCopyTest, SaveAsCopiesEveryRecordWithRenewedKeysIntoTheNewSeason)
{
    // -999 stands for no budget, and there is nothing to save under a new name, so the call must
    // answer false. The lambda is there because the function takes its ID by reference and needs a
    // variable.
    EXPECT_FALSE([] {
        int none = -999;
        return SavePdkBudgetAs(none);
    }());
    TPdkBudgetsForm addForm;
    // Height of the plain form, against which the save-as dialog must be smaller, since its period
    // controls and the check box are hidden.
    const int addHeight = addForm.height();
    Drive([&](TPdkBudgetsForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Save Budget As"));
        EXPECT_EQ(Form->TitlePanel()->text(), QStringLiteral("Save Budget 2024 Budget As"));
        EXPECT_EQ(Form->edBudgetName()->text(), QStringLiteral("<Please enter a new Budget Name>"));
        EXPECT_EQ(Form->cbSeason()->currentText(), QStringLiteral("2024"));
        for (QWidget *hidden :
             {static_cast<QWidget *>(Form->rbMonthly()), static_cast<QWidget *>(Form->cbStartDate()),
              static_cast<QWidget *>(Form->cbEndDate()), static_cast<QWidget *>(Form->cbxAutoCreatePerennials())})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_LT(Form->height(), addHeight);
        // The placeholder itself is no name.
        Form->btOK()->click();
        EXPECT_EQ(Form->result(), 0);
        Form->edBudgetName()->setText(QStringLiteral("Budget 2026"));
        Choose(Form->cbSeason(), QStringLiteral("2026"));
        return PressOK(Form);
    });
    const int sourceRows = Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 600")).toInt();
    int id = CF::BudgetID;
    ASSERT_TRUE(SavePdkBudgetAs(id));
    ASSERT_NE(id, CF::BudgetID);
    EXPECT_EQ(Shell.Messages.size(), 1); // the placeholder's note
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // New identities are shown as labels in the order they appear; none may be a source value.
    std::map<QString, std::map<QString, QString>> labels;
    // Every key value the source rows use. If one turns up in a column that should hold a renewed
    // key, the copy still points at the source's records.
    const QStringList oldValues = {QStringLiteral("22"),  QStringLiteral("30"),  QStringLiteral("901"),
                                   QStringLiteral("911"), QStringLiteral("912"), QStringLiteral("921"),
                                   QStringLiteral("931"), QStringLiteral("932"), QStringLiteral("941")};
    // Turns unpredictable new IDs into stable names. The first new job seen becomes J1, a
    // different one J2, and a repeated value gets its earlier label again. A child row therefore
    // shows J1 only if it really hangs on the copied job J1. A dash, meaning no value, stays as it
    // is and uses up no number.
    auto label = [&](const QString &Kind, const QString &Value) {
        if (Value == QStringLiteral("-"))
            return Value;
        EXPECT_FALSE(oldValues.contains(Value)) << Kind.toStdString() << " " << Value.toStdString();
        auto &kind = labels[Kind];
        auto it = kind.find(Value);
        if (it == kind.end())
            it = kind.emplace(Value, Kind + QString::number(kind.size() + 1)).first;
        return it->second;
    };
    // Each query's columns: kinds of label (empty: shown as it is).
    struct TPart {
        QString SQL;
        QStringList Kinds;
    };
    const QString n = QString::number(id);
    // Filled in two steps: QString::arg replaces the lowest-numbered marker, so the budget ID goes
    // in for %1 now and %2 waits for the column name that each query below supplies.
    const QString inChem = QStringLiteral("(SELECT %2 FROM ChemRecs WHERE PABRID = %1)").arg(n);
    const QString inMach = QStringLiteral("(SELECT %2 FROM MachRecs WHERE PABRID = %1)").arg(n);
    // The machine record shares job 22 with the spray records, so these two tables already cover
    // the jobs of the whole copy.
    const QString jobs = QStringLiteral("(SELECT JobNo FROM ChemRecs WHERE PABRID = %1 UNION SELECT JobNo FROM "
                                        "HarvRecs WHERE PABRID = %1)")
                             .arg(n);
    // The order of the queries is part of the test, because labels are numbered as they appear.
    // The record tables come first and define the labels, then the child tables use them. Sorting
    // by date gives K1 to the February spray and K2 to the June one. Work and contract keys share
    // the kind W, as labour rows refer to both through one column.
    const QList<TPart> parts = {
        {QStringLiteral("SELECT 'ChemRecs', JobNo, SprayID, ChemRecsKey, BatchID, [Year], Format(TheDate, "
                        "'dd/mm/yyyy'), MapId, URI, ExportStatusCode FROM ChemRecs WHERE PABRID = %1 ORDER BY TheDate")
             .arg(n),
         {"", "J", "S", "K", "B"}},
        {QStringLiteral("SELECT 'MachRecs', JobNo, WorkRecsKey, ContractRecsKey, [Year], Format(TheDate, "
                        "'dd/mm/yyyy') FROM MachRecs WHERE PABRID = %1")
             .arg(n),
         {"", "J", "W", "W"}},
        {QStringLiteral("SELECT 'HarvRecs', JobNo, HarvRecsKey, [Year], Format(TheDate, 'dd/mm/yyyy') FROM HarvRecs "
                        "WHERE PABRID = %1")
             .arg(n),
         {"", "J", "H"}},
        {QStringLiteral("SELECT 'JobNotes', JobNo, Notes FROM JobNotes WHERE JobNo IN %1 ORDER BY Notes").arg(jobs),
         {"", "J"}},
        {QStringLiteral("SELECT 'JobRowRecs', JobNo, RowID FROM JobRowRecs WHERE JobNo IN %1").arg(jobs), {"", "J"}},
        {QStringLiteral("SELECT 'SeedRecs', JobNo FROM SeedRecs WHERE JobNo IN %1").arg(jobs), {"", "J"}},
        {QStringLiteral("SELECT 'ChemRecsSpray', SprayID, WaterRate FROM ChemRecsSpray WHERE SprayID IN %1")
             .arg(inChem.arg(QStringLiteral("SprayID"))),
         {"", "S"}},
        {QStringLiteral("SELECT 'ChemRecsWeather', SprayID, Temp FROM ChemRecsWeather WHERE SprayID IN %1")
             .arg(inChem.arg(QStringLiteral("SprayID"))),
         {"", "S"}},
        {QStringLiteral("SELECT 'ChemRecsTgt', ChemRecsKey, TargetID FROM ChemRecsTgt WHERE ChemRecsKey IN %1 ORDER "
                        "BY TargetID")
             .arg(inChem.arg(QStringLiteral("ChemRecsKey"))),
         {"", "K"}},
        {QStringLiteral("SELECT 'ChemRecsBatch', BatchID, JobNo, BatchNo FROM ChemRecsBatch WHERE BatchID IN %1")
             .arg(inChem.arg(QStringLiteral("BatchID"))),
         {"", "B", "J"}},
        {QStringLiteral("SELECT 'LabrRecs', WorkRecsKey, LabrID, HoursWorked FROM LabrRecs WHERE WorkRecsKey IN %1 OR "
                        "WorkRecsKey IN %2 ORDER BY LabrID")
             .arg(inMach.arg(QStringLiteral("WorkRecsKey")), inMach.arg(QStringLiteral("ContractRecsKey"))),
         {"", "W"}},
        {QStringLiteral("SELECT 'LabrRowRecs', WorkRecsKey, JobNo, RowID FROM LabrRowRecs WHERE WorkRecsKey IN %1")
             .arg(inMach.arg(QStringLiteral("WorkRecsKey"))),
         {"", "W", "J"}},
        {QStringLiteral("SELECT 'HarvRecsMon', HarvRecsKey, MonItemValue FROM HarvRecsMon WHERE HarvRecsKey IN (SELECT "
                        "HarvRecsKey FROM HarvRecs WHERE PABRID = %1)")
             .arg(n),
         {"", "H"}},
        {QStringLiteral("SELECT 'CropStats_Budget', PdkID, [Year], CropCode, Area, PABRID = BudgetID, MapID, URI FROM "
                        "CropStats_Budget WHERE BudgetID = %1")
             .arg(n),
         {}},
        {QStringLiteral("SELECT 'fpystats_Budget', PdkID, [Year] FROM fpystats_Budget WHERE BudgetID = %1").arg(n), {}},
        {QStringLiteral("SELECT 'PABR', PABRName, PABRType, BudgetType, Season, Format(StartOrRecheckedDate, "
                        "'dd/mm/yyyy'), Format(EndDate, 'dd/mm/yyyy') FROM PABR WHERE PABRID = %1")
             .arg(n),
         {}},
    };
    QStringList actual;
    for (const TPart &part : parts)
        for (const QString &row : QueryRows(part.SQL)) {
            QStringList cells = row.split(u'|');
            // Kinds may be shorter than the row; the cells beyond it are shown as read. With the
            // kinds of JobNotes, empty and J, the table name stays, the job number becomes a label
            // and the note text is left alone.
            for (int i = 0; i < cells.size() && i < part.Kinds.size(); ++i)
                if (!part.Kinds[i].isEmpty())
                    cells[i] = label(part.Kinds[i], cells[i]);
            actual << cells.join(u'|');
        }
    // The move from 2024 to 2026 adds two years to each date. SeedRecs is queried but has no line
    // here, so a seed row of the source job is expected not to be copied. The -1 of
    // CropStats_Budget is the comparison of PABRID and BudgetID being true: both columns carry the
    // new ID.
    const QStringList expected = {
        // 29 February 2024 moves to 28 February 2026; map links, URIs and export marks are not copied.
        QStringLiteral("ChemRecs|J1|S1|K1|B1|2026|28/02/2026|-|-|-"),
        QStringLiteral("ChemRecs|J1|S1|K2|-|2026|01/06/2026|-|-|-"),
        QStringLiteral("MachRecs|J1|W1|W2|2026|06/05/2026"),
        QStringLiteral("HarvRecs|J2|H1|2026|10/12/2026"),
        QStringLiteral("JobNotes|J2|Budget harvest"),
        QStringLiteral("JobNotes|J1|Budget spray"),
        QStringLiteral("JobRowRecs|J1|71"),
        QStringLiteral("ChemRecsSpray|S1|80"),
        QStringLiteral("ChemRecsWeather|S1|21"),
        QStringLiteral("ChemRecsTgt|K1|1"),
        QStringLiteral("ChemRecsTgt|K2|2"),
        QStringLiteral("ChemRecsBatch|B1|J1|B7"),
        QStringLiteral("LabrRecs|W1|3|2"),
        QStringLiteral("LabrRecs|W2|4|5"),
        QStringLiteral("LabrRowRecs|W1|J1|71"),
        QStringLiteral("HarvRecsMon|H1|12"),
        // Only the source season's areas, under the new budget.
        QStringLiteral("CropStats_Budget|10|2026|A|60|-1|-|-"),
        QStringLiteral("fpystats_Budget|10|2026"),
        // The weekly source's end (Tuesday 31 December 2024) is taken from its period list: Monday the 30th.
        QStringLiteral("PABR|Budget 2026|3|1|2026|01/01/2026|30/12/2026"),
    };
    EXPECT_EQ(actual, expected);
    // The source is left alone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 600")).toInt(), sourceRows);
    // The targets of both source sprays must still hang on keys 911 and 912; a copy that rekeyed
    // the rows in place would leave none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsTgt WHERE ChemRecsKey IN (911, 912)")),
              QStringLiteral("2"));
}

// A season that is not a year gives no distance to move by: the copies keep their dates either way.
TEST_F(PdkBudgetCopyTest, ASeasonThatIsNoYearKeepsTheDates)
{
    const QString dates =
        QStringLiteral("SELECT Format(TheDate, 'dd/mm/yyyy') FROM ChemRecs WHERE PABRID = %1 ORDER BY "
                       "TheDate");
    // Asserted against known dates before the copies are made, so that the later comparison cannot
    // succeed on two empty lists.
    const QStringList source = QueryRows(dates.arg(600));
    ASSERT_EQ(source, (QStringList{QStringLiteral("29/02/2024"), QStringLiteral("01/06/2024")}));
    // One case has no year in the new season, the other none in the old. A distance needs both, so
    // neither may move a date.
    const struct {
        int Target;
        const char *NewSeason, *OldSeason;
    } cases[] = {{700, "Winter", "2024"}, {701, "2026", "Winter"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.NewSeason);
        // DoCopyBudgetRecs is called without the dialog, so the header row of the target has to
        // exist first. It starts with season 2024, and the check at the end of the loop shows that
        // the copy writes the new season into it, even one that is not a year.
        Exec(QStringLiteral("INSERT INTO PABR (PABRID, ClientID, PABRName, Season) VALUES (%1, 1, 'Copy', '2024')")
                 .arg(c.Target));
        ASSERT_TRUE(
            PdkBudgetsMaint::DoCopyBudgetRecs(600, c.Target, QLatin1String(c.NewSeason), QLatin1String(c.OldSeason)));
        EXPECT_EQ(QueryRows(dates.arg(c.Target)), source);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Season FROM PABR WHERE PABRID = %1").arg(c.Target)),
                  QLatin1String(c.NewSeason));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The fault sits on a child table of the harvest records, so the copy fails at a child row whose
// parent needed a renewed key. Neither the copied rows nor the new budget's header may remain.
TEST_F(PdkBudgetCopyTest, AFailingPostUndoesTheWholeCopyAndRemovesTheNewBudget)
{
    const TSnapshot before = Snapshot();
    InjectFault(QStringLiteral("INSERT"), QStringLiteral("HarvRecsMon"));
    int id = 0;
    EXPECT_FALSE(SaveAs(id));
    RemoveFault();
    // SaveAs set the variable to the source ID before the call, and a failed copy must not replace
    // it with that of a budget that no longer exists.
    EXPECT_EQ(id, CF::BudgetID);
    ASSERT_EQ(Shell.Traps.size(), 1);
    // The trap names the table whose post failed and carries the dataset, so a report can tell
    // where in the copy it stopped.
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("CopyBudgetRecs() - HarvRecsMon"));
    EXPECT_NE(Shell.Traps[0].DataSet, nullptr);
    ExpectUnchanged(before);
}

TEST_F(PdkBudgetsTest, DeletionAsksFirstAndRemovesExactlyTheBudget)
{
    const TSnapshot before = Snapshot();
    // The answers are used up one per question. 7 and 2 both have to leave the budget alone;
    // further down 6 is the answer that lets the deletion go ahead.
    Shell.MessageAnswers = {7, 2};
    EXPECT_FALSE(DeletePdkBudget(CF::BudgetID));
    EXPECT_FALSE(DeletePdkBudget(CF::BudgetID));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Delete a Budget"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].MsgKind, 4);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Are you sure you want to delete every item associated with the Paddock Budget...\n\n"
                             "'Budget 2024'\n\nPlease Note: This procedure cannot be undone!"));
    ExpectUnchanged(before);

    // A failure half-way is reported and leaves every row.
    InjectFault(QStringLiteral("DELETE"), QStringLiteral("fpystats_Budget"));
    Shell.MessageAnswers = {6};
    EXPECT_FALSE(DeletePdkBudget(CF::BudgetID));
    RemoveFault();
    EXPECT_FALSE(Shell.Traps.isEmpty());
    ExpectUnchanged(before);

    Shell.MessageAnswers = {6};
    Shell.Traps.clear();
    EXPECT_TRUE(DeletePdkBudget(CF::BudgetID));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Exactly the budget's rows are gone: its header, its record and its two area rows; nothing is added.
    const TSnapshot after = Snapshot();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR WHERE PABRID = 600")), QStringLiteral("0"));
    for (const auto &[table, rows] : before) {
        // The engine recomputes the actual totals of the paddock-seasons it touched.
        if (table == QStringLiteral("cropstats") || table == QStringLiteral("fpystats"))
            continue;
        // Collects the rows whose full text no longer occurs in the table. A row that was merely
        // altered counts as gone too, because its text differs.
        QStringList gone;
        for (const QString &row : rows)
            if (!after.at(table).contains(row))
                gone << row;
        ASSERT_TRUE(after.count(table)) << table.toStdString();
        // In a table of three rows that lost one, 2 + 1 gives 3. Had a row been altered or
        // replaced, three would remain with one counted as gone, and 4 would not match.
        EXPECT_EQ(after.at(table).size() + gone.size(), rows.size()) << table.toStdString(); // nothing added
        const bool budgetTable = table == QStringLiteral("pabr") || table == QStringLiteral("chemrecs") ||
                                 table == QStringLiteral("cropstats_budget") ||
                                 table == QStringLiteral("fpystats_budget");
        // One row is expected to go from each of the four budget tables and none from any other,
        // so both a leftover and an overreach show up with the rows concerned.
        EXPECT_EQ(gone.size(), budgetTable ? 1 : 0) << table.toStdString() << ": " << gone.join(u'\n').toStdString();
    }
}

// The status panel of the main window while a budget is deleted.
class TFakeMainWindow : public QMainWindow, public TMainWindowHooks {
public:
    TFakeMainWindow()
    {
        // The bar is given to the window, which owns it from then on; Bar is kept for the tests to
        // look at. Two panels stand for the window's usual ones, so an added panel gets index 2.
        setStatusBar(Bar = new TScafoldStatusBar(this));
        Bar->Panels() = {TStatusPanel{150, QString(), false, false}, TStatusPanel{300, QString(), false, false}};
        resize(800, 600);
    }
    // Reports the bar as showing; the other hooks are empty, as the test looks at the panels
    // themselves.
    bool StatusBarShowing() const override { return true; }
    void ShowStatusBarProgress(int, int) override {}
    void HideStatusBarProgress() override {}
    QString Caption() const override { return QString(); }
    void SetCaption(const QString &) override {}
    TScafoldStatusBar *Bar;
};

TEST_F(PdkBudgetsTest, DeletingStatusPanelIsAddedOnceAndRemoved)
{
    // Without the main window's wiring nothing shows.
    TFakeMainWindow window;
    // The window is a local variable and the shell keeps a pointer to it, so the pointer is
    // cleared at the end of the test before the window is destroyed.
    Scafold::SetScafoldForm(&window);
    // With an empty hook the status call must do nothing, hence still two panels.
    // ShellWiring::Register then installs the real one, and the same call adds the panel.
    Registry::Entry<Scafold::TStatusNote>() = {};
    ShowDeletingBudgetStatus(true);
    EXPECT_EQ(window.Bar->PanelCount(), 2);
    ShellWiring::Register();
    ShowDeletingBudgetStatus(true);
    // The second call in a row must find the panel already there; one removal afterwards brings
    // the count back to two.
    ShowDeletingBudgetStatus(true);
    ASSERT_EQ(window.Bar->PanelCount(), 3);
    EXPECT_EQ(window.Bar->PanelText(2), QStringLiteral("Deleting Budget..."));
    EXPECT_EQ(window.Bar->Panels()[2].Width, 220);
    EXPECT_TRUE(window.Bar->Panels()[2].Lowered);
    // Taken while the extra panel is present. On removal its neighbour gets back the panel's 220
    // plus 1. Measuring from this value keeps the check free of how wide the neighbour was made by
    // the window's layout.
    const int narrowed = window.Bar->Panels()[1].Width;
    ShowDeletingBudgetStatus(false);
    EXPECT_EQ(window.Bar->PanelCount(), 2);
    EXPECT_EQ(window.Bar->Panels()[1].Width, narrowed + 220 + 1);
    Scafold::SetScafoldForm(nullptr);
}

} // namespace
