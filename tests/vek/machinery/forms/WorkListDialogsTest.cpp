// The machine, manual-task and staff dialogs as the work lists open them: the default cost type by the
// operation's text, a new row's defaults filled once, the cost types each box offers outside and in the
// horticulture edition, a new person's defaults and the date a rename sets, and an edited machine's move of its
// job records with one edit-log row per record, a fault at the move leaving machine, log and records as they were.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/DockedView.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Version.h"
#include "vek/db/Settings.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/machinery/forms/WorkListForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace WorkListRecords;
using namespace WorkListForms;

namespace {

// Fixture for tests that open a real dialog over a live query. A test installs a modal runner that
// plays the user, calls the function that shows the dialog, then reads the tables back with
// separate SQL, so what is checked is the stored row and not the dialog's own state.
class WorkListDialogs : public TVekDataFixture {
protected:
    // The base set-up comes first because the inserts need its data. The expected values in the
    // tests lean on these rows: one machine with operation 8, three job records of which two carry
    // operation 8, and one person with key 40.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        // Each string supplies two values at once, the key and the description, so "8, 'Chemical
        // Application'" fills both MachOpID and Description through the single %1.
        for (const char *row : {"0, 'Any Operation'", "1, 'Ploughing'", "8, 'Chemical Application'", "9, 'Harvesting'"})
            Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, IsManual, IsCurrent) VALUES (%1, False, "
                                "True)")
                     .arg(QLatin1String(row)));
        // This is the only WorkList row at the start, which lets a test count the table and expect
        // 1 after cancelled dialogs. Its operation 8 is what the edit test changes to 9.
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual, WorkCostType, "
                            "LabourCostType, FuelCostType, ContractCostType) VALUES (1, 2, 'Header', 8, True, False, "
                            "'A', 'A', 'A', 'A')"));
        // The string is split at its comma: "7, 8" gives JobNo 7 and, after trimming, MachOpID 8.
        // Job 9 already has operation 9, so a move of the machine from 8 to 9 must touch jobs 7
        // and 8 only.
        for (const char *job : {"7, 8", "8, 8", "9, 9"})
            Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, MethodID, MachOpID) "
                                "VALUES (1, %1, 10, '2024', 'A', 2, %2)")
                     .arg(QString::fromLatin1(job).section(u',', 0, 0), QString::fromLatin1(job).section(u',', 1).trimmed()));
        Exec(QStringLiteral("INSERT INTO LabrList (ClientID, LabrID, LabrName, HourlyRate, Staff, IsCurrent) VALUES (1, "
                            "40, 'Jo Bloggs', 30, False, True)"));
        // The person's date is set 400 days back through a live query, so a later reading of
        // today's date can only come from the edit under test.
        std::unique_ptr<TovQuery> person = Rows(wkStaff);
        person->Edit();
        person->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date() - 400);
        person->Post();
    }
    // The flags and switches outlive a single test, so they are put back here even when a test
    // ended early. The base tear-down runs last, after the settings that belong to these tests are
    // reset.
    void TearDown() override
    {
        // The runners capture a test's local variables by reference, and those are gone by now.
        // Left installed, a runner would work on dead variables if another dialog opened.
        KeyForms::SetModalRunner(nullptr);
        Version::Flags().Horticulture = false;
        ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        TVekDataFixture::TearDown();
    }
    // Runs a statement straight on the client file, which the tests use to create and drop a
    // trigger.
    void Raw(const QString &SQL) { RawSQL(ClientFile(), SQL); }
    // Opens the list a dialog works on, as a live query owned by the caller. The dialog edits the
    // record the query stands on, so a test must use Locate first unless the first row in this
    // order is the one it wants.
    static std::unique_ptr<TovQuery> Rows(TWorkKind Kind)
    {
        // A NULL in Manual counts as a machine. It has to be asked for by name, since NULL
        // satisfies neither Manual = 0 nor Manual <> 0 and such a row would drop out of both
        // lists.
        const QString sql = Kind == wkStaff        ? QStringLiteral("SELECT * FROM LabrList ORDER BY LabrName")
                            : Kind == wkManualTask ? QStringLiteral("SELECT * FROM WorkList WHERE Manual <> 0")
                                                   : QStringLiteral("SELECT * FROM WorkList WHERE (Manual = 0) OR (Manual "
                                                                    "IS NULL) ORDER BY Method");
        return dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
    }
    // Runs the dialog with Fill acting for the user, then OK.
    void Answer(std::function<void(QDialog *)> Fill)
    {
        // Fill is captured by value because Answer returns before the dialog opens. The click is
        // handled at once, so the result read after it already tells whether OK was accepted; a
        // refused OK leaves it at 0 and the dialog ends as cancelled.
        KeyForms::SetModalRunner([Fill](QDialog *Dialog) {
            Fill(Dialog);
            Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Dialog->result();
        });
    }
    // A field the dialog did not build (its setting off) fails the test rather than the program.
    static void Type(QDialog *Dialog, const char *Field, const QString &Text)
    {
        // ASSERT_NE returns from this helper only, so the test is marked as failed but its later
        // steps still run. setText replaces the whole content and moves no focus, so checks made
        // on leaving a box need real key and mouse events instead.
        auto *edit = Dialog->findChild<QLineEdit *>(QLatin1String(Field));
        ASSERT_NE(edit, nullptr) << Field;
        edit->setText(Text);
    }
    static void ChooseOperation(QDialog *Dialog, const QString &Text)
    {
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user. It is emitted by hand so that a handler on that signal runs as it would for a real
        // choice.
        auto *combo = Dialog->findChild<QComboBox *>(QStringLiteral("MachOpID"));
        const int index = combo->findText(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    // Collects the letters kept as item data, not the texts shown. The list keeps the box's order,
    // so comparing it checks the order of the choices as well as their presence.
    static QStringList Letters(QDialog *Dialog, const char *Field)
    {
        auto *combo = Dialog->findChild<QComboBox *>(QLatin1String(Field));
        QStringList letters;
        for (int i = 0; i < combo->count(); ++i)
            letters << combo->itemData(i).toString();
        return letters;
    }
};

// Letters typed into a machine's cost are refused when the box is left (Tab or Enter) and again by OK: a note, the
// box keeps the focus and nothing is stored; a number put in its place is stored.
TEST_F(WorkListDialogs, LettersInACostAreRefusedWhenTheBoxIsLeftAndStoreNothing)
{
    std::unique_ptr<TovQuery> q = Rows(wkMachine);
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        // The focus checks below need an active window, because without one
        // QApplication::focusWidget() returns null and key or mouse events would not move the
        // focus as they do for a user.
        Dialog->show();
        Dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dialog));
        auto *name = Dialog->findChild<QLineEdit *>(QStringLiteral("Method"));
        auto *cost = Dialog->findChild<QLineEdit *>(QStringLiteral("WorkCost"));
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QStringLiteral("Baler"));
        QTest::mouseClick(cost, Qt::LeftButton);
        QTest::keyClicks(cost, QStringLiteral("abc"));
        // Tab tries to leave the box. Each step from here expects exactly one message, which works
        // because taking the texts also empties the list; a second note from the same step would
        // show up as an extra entry.
        QTest::keyClick(cost, Qt::Key_Tab);
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Machine Cost. It takes a number from 0 to 99999999.")});
        EXPECT_EQ(QApplication::focusWidget(), cost);
        // Return is pressed in the box itself, which still holds the focus after the refused Tab.
        QTest::keyClick(cost, Qt::Key_Return);
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Machine Cost. It takes a number from 0 to 99999999.")});
        // One note for the click on OK, which takes the focus from the box.
        QTest::mouseClick(Dialog->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Machine Cost. It takes a number from 0 to 99999999.")});
        // A result of 0 means that OK was not accepted, so the dialog can still be corrected
        // below.
        EXPECT_EQ(Dialog->result(), 0);
        // OK pressed again, from the keyboard.
        QTest::keyClick(Dialog->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::Key_Space);
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Machine Cost. It takes a number from 0 to 99999999.")});
        EXPECT_EQ(Dialog->result(), 0);
        // Checked while the dialog is still open, before the good number is typed, so the count
        // covers the refused attempts alone.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkList WHERE Method = 'Baler'")), QStringLiteral("0"));
        // The old text is selected first so that the typed number replaces it; otherwise the box
        // would hold "abc" and the digits together and be refused again.
        cost->selectAll();
        QTest::keyClicks(cost, QStringLiteral("14.5"));
        Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return Dialog->result();
    });
    // The last argument asks for a new row, so the accepted dialog must add a machine instead of
    // changing the seeded one.
    EXPECT_TRUE(ShowWorkRecordDialog(wkMachine, q.get(), true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkCost FROM WorkList WHERE Method = 'Baler'")),
              QStringList{QStringLiteral("14.5")});
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// Case and leading blanks do not matter, and more text may follow the word, so "  harvesting
// grain" gives H. A shorter form is not enough: "Bale" and "Harvest" give A, and so does an empty
// text.
TEST_F(WorkListDialogs, DefaultCostTypeByTheOperationsText)
{
    const struct {
        const char *text, *type;
    } cases[] = {{"Harvesting", "H"},      {"  harvesting grain", "H"}, {"Baling / Fodder Production", "H"},
                 {"baling", "H"},          {"Ploughing", "A"},          {"Bale", "A"},
                 {"Harvest", "A"},         {"", "A"}};
    for (const auto &c : cases)
        EXPECT_EQ(DefaultCostType(QLatin1String(c.text)), QLatin1String(c.type)) << c.text;
}

// The first operation chosen sets all four cost types, and a later choice changes only the
// operation. For "Stripper", Harvesting sets H four times, then Chemical Application is stored as
// operation 8 while the types stay H.
TEST_F(WorkListDialogs, ANewMachinesDefaultsAreFilledOnce)
{
    // The stored text lists MachOpID, the work, labour, fuel and contract types, IsCurrent and
    // Manual, in the order of the SELECT below. "Roller" never chooses an operation and ends with
    // operation 0 and type A throughout.
    const struct {
        const char *name, *operation, *later; // no operation: never chosen
        const char *stored;
    } cases[] = {
        {"Stripper", "Harvesting", "Chemical Application", "8|H|H|H|H|True|False"},
        // Filled once: the later choice of a harvesting operation keeps the first choice's types.
        {"Plough", "Ploughing", "Harvesting", "9|A|A|A|A|True|False"},
        {"Roller", nullptr, nullptr, "0|A|A|A|A|True|False"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TovQuery> q = Rows(wkMachine);
        Answer([&](QDialog *Dialog) {
            Type(Dialog, "Method", QLatin1String(c.name));
            // The null test must come first, as both operation names are null for the row that
            // chooses nothing.
            if (c.operation) {
                ChooseOperation(Dialog, QLatin1String(c.operation));
                ChooseOperation(Dialog, QLatin1String(c.later));
            }
        });
        EXPECT_TRUE(AddWorkListMachine(q.get(), true));
        const QString where = QStringLiteral(" FROM WorkList WHERE Method = '%1'").arg(QLatin1String(c.name));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MachOpID, WorkCostType, LabourCostType, FuelCostType, "
                                           "ContractCostType, IsCurrent, Manual") + where),
                  QStringList{QLatin1String(c.stored)});
        // The date is read on its own because it is compared with the current day and cannot stand
        // in the fixed text of the table above.
        EXPECT_EQ(dbUtil::GetSQLDate(QStringLiteral("SELECT TheDate") + where, dbUtil::CurrentDataAlias, 0),
                  SysUtils::Date());
    }
    // A fault caught while a dialog runs is kept in Traps and need not fail the test by itself, so
    // the list is checked at the end and its texts are printed if there are any.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// Names with quotes, wildcards, brackets, a semicolon or a leading blank go through the three add dialogs as the
// mask shows them, and the duplicate tests find them again in another case.
TEST_F(WorkListDialogs, HostileNamesAreStoredAsShownAndFoundAgain)
{
    const char *names[] = {"o'brien \"big\" rig", "50% off_set", "*star [x]", "a; drop", " leading"};
    const std::pair<TWorkKind, const char *> kinds[] = {{wkMachine, "Method"}, {wkManualTask, "Method"},
                                                        {wkStaff, "LabrName"}};
    // The same names go through all three kinds, since each has its own add function and staff
    // keep the name in another field than machines and tasks.
    for (const auto &[kind, field] : kinds) {
        for (const char *name : names) {
            SCOPED_TRACE(std::string(name) + " " + field);
            std::unique_ptr<TovQuery> q = Rows(kind);
            QString shown;
            // The text is read back from the box after it is set, because an input mask may change
            // it. The stored name is compared with this text and not with the one passed in.
            Answer([&](QDialog *Dialog) {
                Type(Dialog, field, QLatin1String(name));
                shown = Dialog->findChild<QLineEdit *>(QLatin1String(field))->text();
            });
            const bool added = kind == wkMachine      ? AddWorkListMachine(q.get(), true)
                               : kind == wkManualTask ? AddManualTaskRecord(q.get(), true)
                                                      : AddStaffRecord(q.get(), true);
            // The test has to stop here on failure. The next query takes the row with the highest
            // key, and without a new row it would read an earlier one and report a misleading
            // difference.
            ASSERT_TRUE(added) << Shell.TrapTexts().join(u'\n').toStdString();
            // The new row is found by its highest key, not by its name, so no quote or wildcard
            // from the name gets into this SQL. The marker %3 appears twice and both places
            // receive the key field.
            const QString stored = dbUtil::GetSQLString(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT MAX(%3) FROM %2)")
                    .arg(QLatin1String(field), TableOf(kind), KeyField(kind)),
                QString(), dbUtil::CurrentDataAlias);
            EXPECT_EQ(stored, shown);
            // The name is looked up in upper case, so "o'brien" must be found as "O'BRIEN".
            EXPECT_TRUE(NameTaken(kind, stored.toUpper(), -1));
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Horticulture adds the letter O to the labour and contract boxes only; the work and fuel boxes
// keep their six letters in both editions. Manual tasks offer the same labour list without M.
TEST_F(WorkListDialogs, CostTypesOfferedOutsideAndInHorticulture)
{
    for (const bool horticulture : {false, true}) {
        SCOPED_TRACE(horticulture);
        Version::Flags().Horticulture = horticulture;
        const QStringList labour = horticulture ? QStringList{"A", "T", "H", "V", "M", "I", "O"}
                                                : QStringList{"A", "T", "H", "V", "M", "I"};
        std::unique_ptr<TovQuery> machines = Rows(wkMachine);
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            for (const char *field : {"WorkCostType", "FuelCostType"})
                EXPECT_EQ(Letters(Dialog, field), (QStringList{"A", "T", "H", "V", "M", "I"})) << field;
            for (const char *field : {"LabourCostType", "ContractCostType"})
                EXPECT_EQ(Letters(Dialog, field), labour) << field;
            // Index 3 is the letter V. Its wording depends on the kind of record: "per Applied
            // Litre" for a machine here, "per Spray Volume" for a manual task below.
            EXPECT_EQ(Dialog->findChild<QComboBox *>(QStringLiteral("FuelCostType"))->itemText(3),
                      QStringLiteral("per Applied Litre"));
            // Any result other than Accepted, which is 1, will do to close without saving; the
            // calls below must then return false.
            return 2;
        });
        EXPECT_FALSE(EditMachineRecord(machines.get(), true));
        std::unique_ptr<TovQuery> tasks = Rows(wkManualTask);
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            // M comes after V in the list, so removing it leaves V at index 3, where the text is
            // checked below.
            QStringList manual = labour;
            manual.removeAll(QStringLiteral("M"));
            for (const char *field : {"LabourCostType", "ContractCostType"})
                EXPECT_EQ(Letters(Dialog, field), manual) << field;
            EXPECT_EQ(Dialog->findChild<QComboBox *>(QStringLiteral("LabourCostType"))->itemText(3),
                      QStringLiteral("per Spray Volume"));
            return 2;
        });
        EXPECT_FALSE(AddManualTaskRecord(tasks.get(), true));
    }
    // Only the seeded machine may be left, which shows that the two cancelled add dialogs, one in
    // each pass, kept no row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WorkList")), QStringLiteral("1"));
}

// The parts build on one another: the first loop adds the people, the second edits person 40, and
// the last step renames that person to "Sam Hand", who exists only because of the first loop.
TEST_F(WorkListDialogs, ANewPersonsDefaultsAndTheDateOfARename)
{
    const struct {
        const char *name;
        bool untickCurrent, untickStaff, untickCertified;
        const char *stored; // Staff, ChemicalUseCertified, IsCurrent
    } cases[] = {
        {"Sam Hand", false, false, false, "True|True|True"},
        // Current whatever the box shows; the other two boxes count once touched.
        {"Lee Moss", true, true, false, "False|True|True"},
        {"Kim Tully", false, false, true, "True|False|True"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TovQuery> q = Rows(wkStaff);
        Answer([&](QDialog *Dialog) {
            EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Add a Staff/Contractor"));
            Type(Dialog, "LabrName", QLatin1String(c.name));
            const std::pair<const char *, bool> boxes[] = {
                {"IsCurrent", c.untickCurrent}, {"Staff", c.untickStaff}, {"ChemicalUseCertified", c.untickCertified}};
            // click() toggles a box, so the number of clicks depends on how it starts. A ticked
            // box needs one click to end off; a box already off needs two, because leaving it
            // alone would not count as touching it.
            for (const auto &[field, untick] : boxes) {
                auto *box = Dialog->findChild<QCheckBox *>(QLatin1String(field));
                if (untick && box->isChecked())
                    box->click();
                else if (untick)
                    // An unticked box is ticked and unticked again: touched, and off.
                    box->click(), box->click();
            }
        });
        EXPECT_TRUE(AddStaffRecord(q.get(), true));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Staff, ChemicalUseCertified, IsCurrent FROM LabrList WHERE LabrName "
                                           "= '%1'")
                                .arg(QLatin1String(c.name))),
                  QStringList{QLatin1String(c.stored)});
    }

    // A new rate keeps the date; a new name dates the row today. A name in other case is no duplicate.
    const struct {
        // The order matters. The first edit changes only the rate and must keep the date of 400
        // days ago; the second changes only the case of the name and must set today. In reverse,
        // the date would already be today for the rate edit.
        const char *name, *rate;
        bool dated;
    } edits[] = {{"Jo Bloggs", "35", false}, {"JO BLOGGS", "35", true}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        std::unique_ptr<TovQuery> q = Rows(wkStaff);
        // The dialog edits the query's current record, so the query is placed on person 40 first,
        // and the test stops if that row is not found.
        ASSERT_TRUE(q->Locate(QStringLiteral("LabrID"), 40));
        Answer([&](QDialog *Dialog) {
            EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Edit a Staff/Contractor"));
            Type(Dialog, "LabrName", QLatin1String(e.name));
            Type(Dialog, "HourlyRate", QLatin1String(e.rate));
        });
        EXPECT_TRUE(EditStaffRecord(q.get(), true));
        // The comparison itself is the value tested: it is false while the old date stands and
        // true once the row is dated today.
        EXPECT_EQ(dbUtil::GetSQLDate(QStringLiteral("SELECT TheDate FROM LabrList WHERE LabrID = 40"),
                                     dbUtil::CurrentDataAlias, 0) == SysUtils::Date(),
                  e.dated);
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrName, HourlyRate FROM LabrList WHERE LabrID = 40")),
              QStringList{QStringLiteral("JO BLOGGS|35")});

    // Renaming to another person's name: refused under the list's own caption, the name put back.
    std::unique_ptr<TovQuery> q = Rows(wkStaff);
    ASSERT_TRUE(q->Locate(QStringLiteral("LabrID"), 40));
    // Earlier messages are dropped so that the count of one below belongs to this rename alone.
    Shell.Messages.clear();
    // "sam hand" differs from the stored "Sam Hand" only in case and must still be refused. OK
    // then leaves the result at 0, so the edit returns false.
    Answer([&](QDialog *Dialog) { Type(Dialog, "LabrName", QStringLiteral("sam hand")); });
    EXPECT_FALSE(EditStaffRecord(q.get(), true));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Staff and Contractor Maintenance"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Edited Staff/Contractor already exists\n\nPlease try again."));
}

// Changing a machine's operation also changes its job records and writes the edit log. The test
// runs the same edit twice, first with a trigger that makes the job update fail, then without it,
// and expects either every change or none.
TEST_F(WorkListDialogs, AnEditedMachinesRecordsMoveWithItOrNotAtAll)
{
    SettingsStoreFixture::Use();
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    // The guard runs on every way out, including a failed ASSERT. Logging is switched off and its
    // object freed before the settings store is released.
    const auto off = qScopeGuard([] {
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
        EditOrDelete::FreeEditOrDelete();
        SettingsStoreFixture::Release();
    });
    const QString records = QStringLiteral("SELECT JobNo, MachOpID FROM MachRecs ORDER BY JobNo");
    const QString log = QStringLiteral("SELECT TableName, EditOrDelete FROM EditDelete");
    // A fault at the move: the machine keeps its operation, nothing is logged, the records stay.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON MachRecs BEGIN SELECT RAISE(ABORT, 'injected "
                       "fault'); END"));
    // The failing pass goes first: it must leave everything as it was, so the second pass starts
    // from the same seeded rows without any new set-up.
    for (const bool fault : {true, false}) {
        SCOPED_TRACE(fault);
        if (!fault)
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        std::unique_ptr<TovQuery> q = Rows(wkMachine);
        ASSERT_TRUE(q->Locate(QStringLiteral("MethodID"), 2));
        Answer([&](QDialog *Dialog) { ChooseOperation(Dialog, QStringLiteral("Harvesting")); });
        EXPECT_EQ(EditMachineRecord(q.get(), true), !fault);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT MachOpID FROM WorkList WHERE MethodID = 2")), fault ? "8" : "9");
        // With the fault the jobs stay at 8, 8 and 9. Without it jobs 7 and 8 move to 9, while job
        // 9 already had that operation and does not change, which is why the log below gets two
        // rows and not three.
        EXPECT_EQ(QueryRows(records), fault ? (QStringList{"7|8", "8|8", "9|9"}) : (QStringList{"7|9", "8|9", "9|9"}));
        // One log row for each record moved.
        EXPECT_EQ(QueryRows(log), fault ? QStringList() : (QStringList{"MachRecs|E", "MachRecs|E"}));
        // The count is one in both passes: the fault adds one trap in the first, the list is not
        // emptied, and the second must add none.
        EXPECT_EQ(Shell.Traps.size(), 1);
    }
}

// An operation added from inside the record dialog must appear in its box at once and be stored
// with the record. It also takes its manual flag from the kind of record it was added for.
TEST_F(WorkListDialogs, NewOperationFromTheMachineDialogIsShownAndStored)
{
    for (const TWorkKind kind : {wkMachine, wkManualTask}) {
        SCOPED_TRACE(kind);
        const QString name = kind == wkMachine ? QStringLiteral("Mulching") : QStringLiteral("Netting");
        std::unique_ptr<TovQuery> q = Rows(kind);
        // The runner is called again for the inner dialog while the outer call is still waiting in
        // click(), so it has to tell the two apart by object name before it touches any field.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            if (Dialog->objectName() == QLatin1String("frmMachOpsMaint")) {
                Dialog->findChild<QLineEdit *>(QStringLiteral("edtOperation"))->setText(name);
                Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
                return Dialog->result();
            }
            Type(Dialog, "Method", name + QStringLiteral(" Unit"));
            Dialog->findChild<QPushButton *>(QStringLiteral("btnNewOperation"))->click();
            EXPECT_EQ(Dialog->findChild<QComboBox *>(QStringLiteral("MachOpID"))->currentText(), name);
            Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Dialog->result();
        });
        EXPECT_TRUE(ShowWorkRecordDialog(kind, q.get(), true));
        // The join goes through the stored MachOpID, so a row comes back only if the record really
        // points to an operation. For "Mulching Unit" both manual flags are False, for "Netting
        // Unit" both are True.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT w.Manual, o.IsManual, o.UserDefined FROM WorkList w JOIN MachOps o ON "
                                           "o.MachOpID = w.MachOpID WHERE w.Method = '%1 Unit'")
                                .arg(name)),
                  QStringList{kind == wkMachine ? QStringLiteral("False|False|True") : QStringLiteral("True|True|True")});
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// The type panel comes with machinery maintenance, the account code with the user's setting, in both dialogs.
TEST_F(WorkListDialogs, PanelsShownByTheOptions)
{
    SettingsStoreFixture::Use();
    const auto release = qScopeGuard([] { SettingsStoreFixture::Release(); });
    struct TCase {
        TWorkKind Kind;
        bool Maintenance, CACode;
    };
    // Heights are gathered in the order of the cases, and the comparisons after the loop use them
    // by index, so a case added or moved in the list changes what those indexes mean.
    std::vector<int> heights;
    for (const TCase c : {TCase{wkMachine, false, false}, TCase{wkMachine, true, false}, TCase{wkMachine, true, true},
                          TCase{wkManualTask, true, false}, TCase{wkManualTask, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.Kind << c.Maintenance << c.CACode);
        ProgramOptions::Flags().MachMaintenaceAndScheduling = c.Maintenance;
        ConfigFiler::SetConfigBoolean(ConfigFiler::TConfigLocation(4), QStringLiteral("ShowCACode"), c.CACode);
        std::unique_ptr<TovQuery> q = Rows(c.Kind);
        // A dialog that never opened would also return false and skip every check inside the
        // runner. This flag makes that case fail.
        bool seen = false;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            seen = true;
            heights.push_back(Dialog->height());
            SaveShot(Dialog, QStringLiteral("work-record-%1%2%3.png")
                                 .arg(c.Kind == wkMachine ? QStringLiteral("machine") : QStringLiteral("task"))
                                 .arg(c.Maintenance ? QStringLiteral("-maintenance") : QString())
                                 .arg(c.CACode ? QStringLiteral("-code") : QString()));
            // Maintenance alone is not enough for the type panel, as a manual task never shows it.
            // The account code depends on its own setting for both kinds.
            const bool typePanel = c.Kind == wkMachine && c.Maintenance;
            EXPECT_EQ(Dialog->findChild<QComboBox *>(QStringLiteral("MachineryTypeID")) != nullptr, typePanel);
            EXPECT_EQ(Dialog->findChild<QPushButton *>(QStringLiteral("btnNewType")) != nullptr, typePanel);
            auto *id = Dialog->findChild<QLineEdit *>(QStringLiteral("SprayerID"));
            EXPECT_EQ(id != nullptr, typePanel);
            // The label is reached through the form layout that holds the field. If the layout or
            // label is not there, an empty text is compared, so the check fails without using a
            // null pointer.
            if (id) {
                auto *form = qobject_cast<QFormLayout *>(id->parentWidget()->layout());
                auto *label = form ? qobject_cast<QLabel *>(form->labelForField(id)) : nullptr;
                EXPECT_EQ(label ? label->text() : QString(), QStringLiteral("Registration/ID No."));
            }
            EXPECT_EQ(Dialog->findChild<QLineEdit *>(QStringLiteral("CACode")) != nullptr, c.CACode);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(ShowWorkRecordDialog(c.Kind, q.get(), true));
        EXPECT_TRUE(seen);
    }
    // A hidden panel takes its height with it: the machine dialog grows by the type panel, then by the code.
    ASSERT_EQ(heights.size(), 5u);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    // These are the two manual-task cases: maintenance without the code, then the code without
    // maintenance. Maintenance adds no panel to a task, so the growth comes from the code field.
    EXPECT_LT(heights[3], heights[4]);
}

// "New" by the type box adds a type through its dialog and chooses it; the machine keeps its type, ID and code.
TEST_F(WorkListDialogs, NewTypeIsAddedChosenAndStored)
{
    SettingsStoreFixture::Use();
    const auto release = qScopeGuard([] { SettingsStoreFixture::Release(); });
    ProgramOptions::Flags().MachMaintenaceAndScheduling = true;
    ConfigFiler::SetConfigBoolean(ConfigFiler::TConfigLocation(4), QStringLiteral("ShowCACode"), true);
    // One type is put in beforehand so that the count in the box can be seen to go from 1 to 2
    // when another is added.
    Exec(QStringLiteral("INSERT INTO MachineryTypes (ClientID, MachineryTypeID, Name, ServiceInterval, "
                        "ServiceIntervalType, ReminderInterval) VALUES (0, 500, 'Tractor', 100, 0, 10)"));
    std::unique_ptr<TovQuery> q = Rows(wkMachine);
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        // The type dialog opens from within the machine dialog, so the same runner serves both and
        // must handle the inner one first.
        if (Dialog->objectName() == QLatin1String("frmMachTypesMaint")) {
            Type(Dialog, "edName", QStringLiteral("Quad Bike"));
            Type(Dialog, "edServiceInterval", QStringLiteral("50"));
            Type(Dialog, "edReminderInterval", QStringLiteral("5"));
            Dialog->findChild<QComboBox *>(QStringLiteral("cbServiceIntervalType"))->setCurrentIndex(2);
            Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Dialog->result();
        }
        Type(Dialog, "Method", QStringLiteral("Quad"));
        auto *types = Dialog->findChild<QComboBox *>(QStringLiteral("MachineryTypeID"));
        EXPECT_EQ(types->count(), 1);
        // The inner dialog has opened and closed by the time click() returns, so the box must
        // already hold the new type and have it selected.
        Dialog->findChild<QPushButton *>(QStringLiteral("btnNewType"))->click();
        EXPECT_EQ(types->count(), 2);
        EXPECT_EQ(types->currentText(), QStringLiteral("Quad Bike"));
        Type(Dialog, "SprayerID", QStringLiteral("ABC 123"));
        // The blanks round the code are typed on purpose of the check below, which expects "4100"
        // without them.
        Type(Dialog, "CACode", QStringLiteral("  4100 "));
        Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return Dialog->result();
    });
    EXPECT_TRUE(ShowWorkRecordDialog(wkMachine, q.get(), true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT t.Name, w.SprayerID, w.CACode FROM WorkList w JOIN MachineryTypes t ON "
                                       "t.MachineryTypeID = w.MachineryTypeID WHERE w.Method = 'Quad'")),
              QStringList{QStringLiteral("Quad Bike|ABC 123|4100")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// The charge-out rate (per area or hour only) belongs to the Pemberlo layout, the delivery vehicle to Wendmoor's;
// what the dialog shows is stored.
TEST_F(WorkListDialogs, LayoutPanelsShownAndStored)
{
    // One pass for each layout. The first shows neither panel and must leave all the special
    // columns empty.
    for (const CompanySettings::TCompanySwitch layout :
         {CompanySettings::csQuvo, CompanySettings::csPemberlo, CompanySettings::csWendmoor}) {
        SCOPED_TRACE(int(layout));
        CompanySettings::SetCompanySwitch(layout, true);
        const bool pemberlo = layout == CompanySettings::csPemberlo, wendmoor = layout == CompanySettings::csWendmoor;
        // The switch's number makes the name different in each pass, so the query below finds one
        // row and the duplicate test does not refuse the later passes.
        const QString name = QStringLiteral("Truck %1").arg(int(layout));
        std::unique_ptr<TovQuery> q = Rows(wkMachine);
        Answer([&](QDialog *Dialog) {
            Type(Dialog, "Method", name);
            // The test is for existence, not visibility: a field that does not belong to the
            // layout is not built at all.
            EXPECT_EQ(Dialog->findChild<QLineEdit *>(QStringLiteral("ChargeOutRate")) != nullptr, pemberlo);
            EXPECT_EQ(Dialog->findChild<QLineEdit *>(QStringLiteral("DeliveryVehicleTareWeight")) != nullptr, wendmoor);
            EXPECT_EQ(Dialog->findChild<QCheckBox *>(QStringLiteral("IsDeliveryVehicle")) != nullptr, wendmoor);
            if (pemberlo) {
                EXPECT_EQ(Letters(Dialog, "ChargeOutRateType"), (QStringList{QStringLiteral("A"), QStringLiteral("T")}));
                Type(Dialog, "ChargeOutRate", QStringLiteral("55"));
                auto *type = Dialog->findChild<QComboBox *>(QStringLiteral("ChargeOutRateType"));
                type->setCurrentIndex(type->findData(QStringLiteral("T")));
                Type(Dialog, "DepreciationCost", QStringLiteral("12.5"));
                // Two of the four options are ticked and two are left alone, so the stored row
                // shows both outcomes: -1 for a ticked box and 0 for one shown but not ticked.
                for (const char *option : {"Metered", "FuelIsDiesel"})
                    Dialog->findChild<QCheckBox *>(QLatin1String(option))->setChecked(true);
            }
            for (const char *option : {"DepreciationCost", "Metered", "ConsumesFuel", "FuelIsDiesel", "DepreciationByHour"})
                EXPECT_EQ(Dialog->findChild<QWidget *>(QLatin1String(option)) != nullptr, pemberlo) << option;
            if (wendmoor) {
                Type(Dialog, "DeliveryVehicleTareWeight", QStringLiteral("8200"));
                Dialog->findChild<QCheckBox *>(QStringLiteral("IsDeliveryVehicle"))->setChecked(true);
            }
            SaveShot(Dialog, pemberlo   ? QStringLiteral("work-record-machine-pemberlo.png")
                             : wendmoor ? QStringLiteral("work-record-machine-wendmoor.png")
                                        : QStringLiteral("work-record-machine-standard.png"));
        });
        EXPECT_TRUE(ShowWorkRecordDialog(wkMachine, q.get(), true));
        // COALESCE turns NULL into an empty text, which separates a column the dialog never wrote
        // from one stored as 0. The Wendmoor row "||8200|-1|||||" has only the third and fourth of
        // nine columns filled.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COALESCE(ChargeOutRate, ''), COALESCE(ChargeOutRateType, ''), "
                                           "COALESCE(DeliveryVehicleTareWeight, ''), COALESCE(IsDeliveryVehicle, ''), "
                                           "COALESCE(DepreciationCost, ''), COALESCE(Metered, ''), "
                                           "COALESCE(ConsumesFuel, ''), COALESCE(FuelIsDiesel, ''), "
                                           "COALESCE(DepreciationByHour, '') "
                                           "FROM WorkList WHERE Method = '%1'")
                                .arg(name)),
                  QStringList{pemberlo   ? QStringLiteral("55|T|||12.5|-1|0|-1|0")
                              : wendmoor ? QStringLiteral("||8200|-1|||||")
                                         : QStringLiteral("||||||||")});
        // Switched off before the next pass, or two layouts would be on together and their panels
        // would mix.
        CompanySettings::SetCompanySwitch(layout, false);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
}

// The docked diary shows the lists' names: an edited machine refreshes it, a manual task or a person only when
// renamed; an added row or a cancelled edit leaves it alone.
TEST_F(WorkListDialogs, EditsRefreshTheDockedDiary)
{
    // Adds the manual task that the cases below edit. With one machine, one task and one person at
    // the start, the first row of each list is the right one and no Locate is needed.
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual, LabourCostType, "
                        "ContractCostType) VALUES (1, 3, 'Pruning', 0, True, True, 'A', 'A')"));
    TDockedView docked(Global::dvPadDiary);

    // The cases run in order on the same data, so a rename stays in force for those after it. The
    // cancelled case types "Stripper", which must neither refresh the diary nor be stored.
    const struct {
        TWorkKind kind;
        bool append, ok;
        const char *rename; // empty: the name kept
        int refreshed;
    } cases[] = {{wkMachine, false, true, "", 1},        {wkMachine, false, false, "Stripper", 0},
                 {wkMachine, true, true, "Baler", 0},     {wkManualTask, false, true, "", 0},
                 {wkManualTask, false, true, "Thinning", 1}, {wkStaff, false, true, "", 0},
                 {wkStaff, false, true, "Jo Brown", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + (c.append ? " add " : " edit ") + c.rename + (c.ok ? " OK" : " Cancel"));
        // The counter is set back for each case, so the expected number is that of a single
        // dialog.
        docked.Refreshes = 0;
        std::unique_ptr<TovQuery> q = Rows(c.kind);
        const char *field = c.kind == wkStaff ? "LabrName" : "Method";
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            if (*c.rename)
                Type(Dialog, field, QLatin1String(c.rename));
            // The cast to int gives both returns of the lambda the same type, which C++ needs to
            // deduce its result. Cancel comes after the name was typed, so the dialog is left with
            // a real change pending.
            if (!c.ok)
                return int(QDialog::Rejected);
            Dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Dialog->result();
        });
        EXPECT_EQ(ShowWorkRecordDialog(c.kind, q.get(), c.append), c.ok);
        EXPECT_EQ(docked.Refreshes, c.refreshed);
    }
    // By key, the seeded machine keeps its name, the task carries its new one and the added
    // machine comes last. "Stripper" is absent because its dialog was cancelled.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Method FROM WorkList ORDER BY MethodID")),
              (QStringList{QStringLiteral("Header"), QStringLiteral("Thinning"), QStringLiteral("Baler")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
