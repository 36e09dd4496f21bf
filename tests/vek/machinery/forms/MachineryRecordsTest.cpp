// The work-list dialogs (append and edit on the caller's query, the name checks), the deletions that take every
// referring row after both confirmations, and the project object's two refusals and its rows.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/Project.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/machinery/forms/WorkListForms.h"
#include "vek/base/widgets/KeyForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace WorkListRecords;
using namespace WorkListForms;

namespace {

// Tests the records behind machinery work on three levels: the dialogs for machines, staff and
// manual tasks, the deletion of a machine, and the project object. The dialogs and the deletion
// work on a live query that the test opens and passes in, so the row it stands on decides what is
// edited or deleted. A dialog's answers must be installed as a modal runner, and replies to
// questions placed in Shell, before the call, which returns whether anything was done. The tables
// are then read separately to confirm it.
class MachineryRecords : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        // Machine 2 is the one the name checks collide with, and the job record below refers to
        // it, so deleting it has a dependent row to take along.
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual) VALUES "
                            "(1, 2, 'Boomspray', 8, True, False)"));
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, MethodID) VALUES (1, 7, "
                            "10, '2024', 'A', 2)"));
        Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, Code, IsCurrent) VALUES (71, 1, "
                            "'Drainage', 'DR1', True)"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    std::unique_ptr<TovQuery> Machines()
    {
        // Live, because the dialogs append and edit through this query. A row whose Manual is NULL
        // counts as a machine, not as a task. The caller owns the query and has to keep it until
        // the dialog function returns.
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM WorkList WHERE (Manual = False) OR (Manual IS NULL) "
                                                "ORDER BY Method"),
                                 dbUtil::ooLive);
    }
    // Types the name and the machine cost into the dialog, presses OK and gives what the dialog returned.
    void TypeIntoDialog(const QString &Name, const QString &Cost)
    {
        // Captured by copy, since the dialog opens after this function has returned. The boxes are
        // found by object name, which matches the column; the cost box may be missing, the name
        // box and OK must exist.
        KeyForms::SetModalRunner([=](QDialog *Form) {
            Form->findChild<QLineEdit *>(QStringLiteral("Method"))->setText(Name);
            if (auto *cost = Form->findChild<QLineEdit *>(QStringLiteral("WorkCost")))
                cost->setText(Cost);
            Form->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            // A refused name leaves the dialog unaccepted, so the runner answers with Rejected and
            // the calling function returns false.
            return Form->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
};

TEST_F(MachineryRecords, MachineDialogChecksTheNameAndWritesTheRow)
{
    const struct {
        const char *name;
        bool added;
        const char *problem;
    } cases[] = {
        {"", false, "\"Machine\" must have a value\n\nPlease try again."},
        {"BOOMSPRAY", false, "Machine \"BOOMSPRAY\" already exists\n\nPlease try again."},
        {"Seeder", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        // A fresh query for each case, so that no half-finished append from a refusal carries over
        // into the next.
        std::unique_ptr<TovQuery> q = Machines();
        TypeIntoDialog(QLatin1String(c.name), QStringLiteral("14.5"));
        EXPECT_EQ(AddMachineRecord(q.get(), true), c.added);
        if (c.problem) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.problem));
        }
    }
    // Boomspray and Seeder: the empty name and the duplicate in capitals added nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WorkList")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WorkCost FROM WorkList WHERE Method = 'Seeder'")), QStringLiteral("14.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsCurrent FROM WorkList WHERE Method = 'Seeder'")), QStringLiteral("True"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Manual FROM WorkList WHERE Method = 'Seeder'")), QStringLiteral("False"));
    // The key is assigned on saving and has to lie above the 2 already in use.
    EXPECT_GT(Scalar(QStringLiteral("SELECT MethodID FROM WorkList WHERE Method = 'Seeder'")).toInt(), 2);

    // Editing keeps its own name (any case) and the key.
    std::unique_ptr<TovQuery> q = Machines();
    // Editing works on the query's current row, so the machine is located first.
    ASSERT_TRUE(q->Locate(QStringLiteral("Method"), QStringLiteral("Boomspray")));
    TypeIntoDialog(QStringLiteral("BoomSpray"), QStringLiteral("3"));
    EXPECT_TRUE(EditMachineRecord(q.get(), true));
    // Read by key: the new spelling is on row 2 itself, and the name did not count as a duplicate
    // of its own row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Method FROM WorkList WHERE MethodID = 2")), QStringLiteral("BoomSpray"));
}

TEST_F(MachineryRecords, StaffAndManualTaskDialogsKeepTheirOwnLists)
{
    Exec(QStringLiteral("INSERT INTO LabrList (ClientID, LabrID, LabrName, IsCurrent) VALUES (1, 40, 'Jo Bloggs', True)"));
    const struct {
        TWorkKind kind;
        // The field name serves twice, as the column and as the object name of the box that is
        // typed into.
        const char *sql, *field, *name;
        bool added;
    } cases[] = {
        {wkStaff, "SELECT * FROM LabrList ORDER BY LabrName", "LabrName", "jo bloggs", false},
        {wkStaff, "SELECT * FROM LabrList ORDER BY LabrName", "LabrName", "Sam Hand", true},
        {wkManualTask, "SELECT * FROM WorkList WHERE Manual = True", "Method", "Pruning", true},
        // A manual task may share a machine's name, not another task's.
        {wkManualTask, "SELECT * FROM WorkList WHERE Manual = True", "Method", "Boomspray", true},
        {wkManualTask, "SELECT * FROM WorkList WHERE Manual = True", "Method", "PRUNING", false},
    };
    // The cases build on one another: Pruning is added in the third, which is why PRUNING is
    // refused in the fifth.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QLatin1String(c.sql), dbUtil::ooLive);
        KeyForms::SetModalRunner([&](QDialog *Form) {
            Form->findChild<QLineEdit *>(QLatin1String(c.field))->setText(QLatin1String(c.name));
            Form->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Form->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        EXPECT_EQ(ShowWorkRecordDialog(c.kind, q.get(), true), c.added);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrList")), QStringLiteral("2"));
    // One is the machine from SetUp, the other the task added above; the name check looks within
    // one list at a time.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WorkList WHERE Method = 'Boomspray'")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Manual FROM WorkList WHERE Method = 'Pruning'")), QStringLiteral("True"));
}

TEST_F(MachineryRecords, DeletionTakesTheReferringRowsOnlyWhenConfirmed)
{
    // Refusal comes first, while the machine still exists; after the confirmed round there would
    // be nothing left to refuse.
    for (const auto &[answers, deleted] : {std::pair{QList<int>{VekMessage::mrNo}, false},
                                           std::pair{QList<int>{VekMessage::mrYes, VekMessage::mrYes}, true}}) {
        std::unique_ptr<TovQuery> q = Machines();
        Shell.MessageAnswers = answers;
        // No row is located beforehand: this query lists a single machine and opens on it.
        EXPECT_EQ(DeleteMachineRecord(q.get()), deleted);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WorkList WHERE MethodID = 2")), deleted ? "0" : "1");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs WHERE MethodID = 2")), deleted ? "0" : "1");
    }
}

TEST_F(MachineryRecords, ProjectRefusalsAndRows)
{
    // Project 71 now has the same unit 0 as the new project, started ten days ago and has no end,
    // so its code is in use.
    Exec(QStringLiteral("UPDATE Projects SET ClientID = 0, StartDate = %1").arg(int(SysUtils::Date()) - 10));
    TProject p = TProject::NewProject();
    // The ID stays -1 until Save assigns a real one.
    EXPECT_EQ(p.ProjectID, -1);
    EXPECT_EQ(p.ClientID, 0);
    EXPECT_TRUE(p.IsCurrent);
    EXPECT_FALSE(p.IsCapex);
    EXPECT_GT(p.TheDate, 0);
    p.ProjectName = QStringLiteral("Levee");
    const struct {
        const char *code;
        bool capex;
        int unit;
        const char *refusal;
    } cases[] = {
        {"dr1", false, 0, "The Project Code dr1 is already being used by another active project"},
        {"LV1", true, 0, "This Project is a CAPEX project and must be associated with a Business Unit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        p.Code = QLatin1String(c.code);
        p.IsCapex = c.capex;
        p.BusinessUnitID = c.unit;
        try {
            p.Save();
            // Reached only if Save did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.refusal));
        }
    }
    // Project 71 alone is left: both refusals came before a row was written.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("1"));
    // A code of a project that ended before the start is free.
    Exec(QStringLiteral("UPDATE Projects SET EndDate = %1 WHERE ProjectID = 71").arg(int(SysUtils::Date()) - 1));
    // The code refused above is accepted now that its holder ended yesterday, and the CAPEX rule
    // is met by naming unit 5.
    p.Code = QStringLiteral("DR1");
    p.IsCapex = true;
    p.BusinessUnitID = 5;
    p.Save();
    EXPECT_GT(p.ProjectID, 71);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectName FROM Projects WHERE ProjectID = %1").arg(p.ProjectID)),
              QStringLiteral("Levee"));
    // The unit is also kept as a link row in a table of its own.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID FROM ClientProjects WHERE ProjectID = %1").arg(p.ProjectID)),
              QStringList{QStringLiteral("5")});
    TProject loaded;
    // Loads into a fresh object, so the code and the unit must come from the tables and not from
    // p.
    ASSERT_TRUE(loaded.Load(p.ProjectID));
    EXPECT_EQ(loaded.Code, QStringLiteral("DR1"));
    EXPECT_EQ(loaded.BusinessUnitID, 5);
    // An unknown ID is reported by the return value and not by an exception.
    EXPECT_FALSE(loaded.Load(999999));
}

} // namespace
