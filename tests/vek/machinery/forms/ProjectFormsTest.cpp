// Projects: the setters' messages, the code test at the new project's start date only, OK enabled by a scratch
// project (code length, CAPEX without a business unit), the default code from today's day number, the end date
// kept only after the start, projects stored under client 0, and a failing business-unit row leaving no project.
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/machinery/forms/ProjectForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

// Fixture with a closed project, an open-ended one and one budget client. Dialog tests hand Answer
// a function that fills the form, then call AddProjectDialog, which runs it through the modal
// runner. The runner and the capital-projects flag are shared by the whole program, so TearDown
// puts both back before the base class cleans up.
class Projects : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // A whole day number: the rows below are written with int(Today), so a case offset from
        // Today falls exactly on a stored first or last day.
        Today = std::floor(SysUtils::Date());
        // DR1 runs from 30 days ago to 10 days ago; OPEN1 started 5 days ago and has no end.
        Exec(QStringLiteral("INSERT INTO Projects (ClientID, ProjectID, ProjectName, Code, IsCurrent, StartDate, EndDate) "
                            "VALUES (0, 71, 'Drainage', 'DR1', True, %1, %2)")
                 .arg(int(Today) - 30)
                 .arg(int(Today) - 10));
        // EndDate is left out of the insert, which is what makes this project open-ended.
        Exec(QStringLiteral("INSERT INTO Projects (ClientID, ProjectID, ProjectName, Code, IsCurrent, StartDate) VALUES "
                            "(0, 72, 'Fencing', 'OPEN1', True, %1)")
                 .arg(int(Today) - 5));
        // This goes to VEKCBLocal, not the default database. It is the unit the tests pick at
        // index 0, and its ID 5 is expected later as ClientProjects.ClientID.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, IsActive) VALUES (5, 'North "
                            "Block', 'N.MDB', 'CLIENT', True)"),
             QStringLiteral("VEKCBLocal"));
    }
    void TearDown() override
    {
        // A runner left behind could still refer to locals of the finished test.
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::Flags().UseCapitalProjects = false;
        TVekDataFixture::TearDown();
    }
    // Plays the user: fills the dialog, then clicks OK if the form allows it. Fill is copied into
    // the runner, but whatever it captures by reference must live until the dialog has run. The
    // runner stays in place until the next Answer or TearDown.
    void Answer(std::function<void(TfrmProjects *)> Fill)
    {
        KeyForms::SetModalRunner([Fill](QDialog *Dialog) {
            auto *form = static_cast<TfrmProjects *>(Dialog);
            Fill(form);
            // Clicking a disabled button does nothing, so a form that refuses its input is
            // reported as cancelled here.
            if (!form->btOK->isEnabled())
                return int(QDialog::Rejected);
            form->btOK->click();
            return form->result();
        });
    }
    static void SetDay(QDateEdit *Edit, TDateTime Day) { Edit->setDate(SysUtils::DateTimeToQDate(Day)); }
    TDateTime Today = 0;
};

TEST_F(Projects, SettersRefuseWithTheirMessages)
{
    TProject p = TProject::NewProject();
    // The lengths are one past each limit: 51 characters for a name of 50, 8 for a code of 7. In
    // the start date case the end has to be set first: the end at Today + 3 is accepted, and the
    // start at Today + 4 then lies after it.
    const struct {
        std::function<void(TProject &)> set;
        const char *message;
    } cases[] = {
        {[](TProject &P) { P.SetProjectName(QString(51, u'x')); }, "A Project Name cannot contain more than 50 characters"},
        {[](TProject &P) { P.SetProjectName(QStringLiteral("   ")); }, "A Project Name must be specified"},
        {[](TProject &P) { P.SetCode(QStringLiteral("ABCDEFGH")); }, "A Project Code cannot contain more than 7 characters"},
        {[this](TProject &P) {
             P.SetEndDate(Today + 3);
             P.SetStartDate(Today + 4);
         },
         "A Project Start Date cannot be after the Projects End Date"},
        {[this](TProject &P) { P.SetEndDate(Today - 1); }, "A Project End Date cannot be less than the Projects Start Date"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets its own copy, so an end date set by one does not reach the next. The
        // exception must also point at this very copy, not at p.
        TProject q = p;
        try {
            c.set(q);
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
            EXPECT_EQ(e.DataObject, &q);
        }
    }
    // Seven characters are exactly the limit and pass. An end date of 0 means no end, so it is
    // accepted although it is a smaller number than the start.
    p.SetCode(QStringLiteral("ABCDEFG"));
    p.SetEndDate(0);
    EXPECT_EQ(p.Code, QStringLiteral("ABCDEFG"));
}

TEST_F(Projects, CodeInUseAtTheStartDate)
{
    // Both ends of a project's run count as in use. DR1 covers Today - 30 to Today - 10, so -10 is
    // taken, while -9 and -31 are free. OPEN1 has no end: it is taken from -5 on, even at +100,
    // and free at -6. "dr1" shows that case is ignored.
    const struct {
        const char *code;
        int start; // days from today
        bool inUse;
    } cases[] = {
        {"DR1", -20, true},  {"dr1", -10, true},   {"DR1", -9, false}, {"DR1", -31, false},
        {"OPEN1", -5, true}, {"OPEN1", 100, true}, {"OPEN1", -6, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.start);
        TProject p = TProject::NewProject();
        p.Code = QLatin1String(c.code);
        p.StartDate = Today + c.start;
        EXPECT_EQ(p.CodeInUse(), c.inUse);
    }
    // The project itself does not count.
    TProject own;
    // Project 72 holds OPEN1 from its own start date, a day the table above reports as taken, so
    // the answer is false only if its own row is left out.
    ASSERT_TRUE(own.Load(72));
    EXPECT_FALSE(own.CodeInUse());
}

TEST_F(Projects, OKFollowsWhatWouldBeAccepted)
{
    ProgramOptions::Flags().UseCapitalProjects = true;
    TProject p = TProject::NewProject();
    TfrmProjects form(p, true);
    EXPECT_TRUE(form.paCapital->isVisibleTo(&form));
    EXPECT_FALSE(form.paCurrent->isVisibleTo(&form));
    // The day number is padded to six digits: day 46082 gives "P046082", which with the letter is
    // exactly the 7 characters a code may have.
    EXPECT_EQ(form.edProjectCode->text(), QStringLiteral("P%1").arg(int(Today), 6, 10, QLatin1Char('0')));
    EXPECT_EQ(form.dpEndDate->text(), QStringLiteral("None"));
    EXPECT_FALSE(form.btOK->isEnabled());
    // The name is required, the code may have 7 characters but not 8, and OPEN1 is taken because a
    // new project starts today, inside that project's open run. A CAPEX project is refused at unit
    // index -1, nothing chosen, and accepted at index 0.
    const struct {
        const char *name, *code;
        bool capex;
        int unitIndex;
        bool ok;
    } cases[] = {
        {"Levee", "ABCDEFG", false, -1, true}, {"Levee", "ABCDEFGH", false, -1, false},
        {"", "ABCDEFG", false, -1, false},     {"Levee", "OPEN1", false, -1, false},
        {"Levee", "LV1", true, -1, false},     {"Levee", "LV1", true, 0, true},
    };
    // One form serves all the cases, so each sets all four inputs and OK has to follow changes in
    // both directions.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.code);
        form.edProjectName->setText(QLatin1String(c.name));
        form.edProjectCode->setText(QLatin1String(c.code));
        form.cbxCapexProject->setChecked(c.capex);
        form.cbBusinessUnit->setCurrentIndex(c.unitIndex);
        EXPECT_EQ(form.btOK->isEnabled(), c.ok);
    }
}

TEST_F(Projects, SavedUnderClientZeroWithTheEndOnlyAfterTheStart)
{
    ProgramOptions::Flags().UseCapitalProjects = true;
    // An end equal to the start is stored as no end, and one 7 days later is kept.
    const struct {
        const char *name;
        int end; // days from today; 0: the start itself
        const char *endStored;
    } cases[] = {{"Levee", 0, "-"}, {"Culvert", 7, "yes"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TProject p = TProject::NewProject();
        Answer([&](TfrmProjects *Form) {
            EXPECT_EQ(Form->windowTitle(), QStringLiteral("Add a Project"));
            Form->edProjectName->setText(QLatin1String(c.name));
            // The codes become "Lev" and "Cul": within the limit, and different, so the second
            // project is not stopped by the first one's code.
            Form->edProjectCode->setText(QLatin1String(c.name).left(3));
            SetDay(Form->dpEndDate, Today + c.end);
            Form->cbxCapexProject->setChecked(true);
            Form->cbBusinessUnit->setCurrentIndex(0);
        });
        ASSERT_TRUE(::ProjectForms::AddProjectDialog(p));
        const QStringList row = QueryRows(QStringLiteral("SELECT ClientID, StartDate, EndDate FROM Projects WHERE "
                                                         "ProjectID = %1")
                                              .arg(p.ProjectID));
        ASSERT_EQ(row.size(), 1);
        EXPECT_TRUE(row[0].startsWith(QStringLiteral("0|")));
        // A row's fields are joined by "|" and a missing value reads "-", so a project without an
        // end finishes in "|-".
        EXPECT_EQ(row[0].endsWith(QStringLiteral("|-")), QLatin1String(c.endStored) == QLatin1String("-")) << row[0].toStdString();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID FROM ClientProjects WHERE ProjectID = %1").arg(p.ProjectID)),
                  QStringList{QStringLiteral("5")});
    }

    // Without the options: the current tick, today's start, no end, no business unit.
    ProgramOptions::Flags().UseCapitalProjects = false;
    TProject plain = TProject::NewProject();
    Answer([](TfrmProjects *Form) {
        EXPECT_TRUE(Form->paCurrent->isVisibleTo(Form));
        Form->edProjectName->setText(QStringLiteral("Sheds"));
    });
    ASSERT_TRUE(::ProjectForms::AddProjectDialog(plain));
    TProject loaded;
    ASSERT_TRUE(loaded.Load(plain.ProjectID));
    EXPECT_EQ(loaded.StartDate, Today);
    EXPECT_EQ(loaded.EndDate, 0);
    EXPECT_EQ(loaded.Code, QString());
    // The two rows belong to Levee and Culvert; the plain project added none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ClientProjects")), QStringLiteral("2"));

    // A taken name reaches the error trap; nothing is written.
    TProject twin = TProject::NewProject();
    Answer([](TfrmProjects *Form) { Form->edProjectName->setText(QStringLiteral("SHEDS")); });
    // The trap below shows that OK was enabled and clicked: a taken name is found on saving, not
    // while typing.
    EXPECT_FALSE(::ProjectForms::AddProjectDialog(twin));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Saving Project"));
    // Two seeded projects plus Levee, Culvert and Sheds.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("5"));
}

TEST_F(Projects, AFailingBusinessUnitRowLeavesNoProject)
{
    // The trigger makes the insert into ClientProjects fail, so the save can succeed only in part
    // unless both rows are written as one unit.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON ClientProjects BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    TProject p = TProject::NewProject();
    p.SetProjectName(QStringLiteral("Bores"));
    // Both fields are needed for the save to write a business-unit row and so reach the trigger.
    p.IsCapex = true;
    p.BusinessUnitID = 5;
    EXPECT_ANY_THROW(p.Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Projects WHERE ProjectName = 'Bores'")), QStringLiteral("0"));
}

// Names with both quote kinds, ";", "%2" and letters outside ASCII are stored as typed and listed by the list's
// query; the same name in another case, the case folded for every script, is refused with nothing written.
TEST_F(Projects, OddNamesAreStoredAndFoundAgainInAnotherCase)
{
    // A name holding "%1" or "%2" would be changed if it were put into SQL by one arg() call and
    // followed by another, and the quotes would end a literal early.
    const char *names[] = {"O'Neil \"Bo\"; 5%2 zoë", "Été 100%2; drop table Projects", "\"%1\" and '%2'"};
    for (const char *name : names) {
        const QString typed = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        TProject p = TProject::NewProject();
        Answer([&](TfrmProjects *Form) { Form->edProjectName->setText(typed); });
        ASSERT_TRUE(::ProjectForms::AddProjectDialog(p));
        TProject loaded;
        ASSERT_TRUE(loaded.Load(p.ProjectID));
        EXPECT_EQ(loaded.ProjectName, typed);
        EXPECT_TRUE(TProjectDA::NameExists(0, -1, typed.toUpper()));
        // Traps add up over the loop, so each refusal is measured against the count just before
        // it.
        const qsizetype traps = Shell.Traps.size();
        TProject twin = TProject::NewProject();
        Answer([&](TfrmProjects *Form) { Form->edProjectName->setText(typed.toLower()); });
        EXPECT_FALSE(::ProjectForms::AddProjectDialog(twin));
        EXPECT_EQ(Shell.Traps.size(), traps + 1);
    }
    // Two seeded projects plus the three odd names; no twin was stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("5"));
}

} // namespace
