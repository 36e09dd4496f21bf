// The work lists screen: pages and commands by rights, features, company modes and reporter mode (a reporter
// deletes no other cost item either); hide-non-current per user; a machine posted as not current leaving the list;
// the sprayer rules; moving items between the machinery and manual-task lists; other cost names unique ignoring
// case; deleting an other cost item recomputing every paddock-year, plan and budget that used it with the budget
// mode restored; the diary rebuilt after a machine deletion however the window was closed; a picture of the
// machinery page.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/WorkLists.h"
#include "vek/machinery/forms/ListsSetup2.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>

#include <functional>

using namespace ListsSetup2;
namespace CF = CroppingFixture;

namespace {

constexpr int Boomspray = 2; // the machine of the fixture's machinery records
// SetUp adds both as operations of the client's own. OwnSprayOp carries internal number 8 and so
// counts as spraying although its own ID is 20; Slashing carries 0 and does not.
constexpr int OwnSprayOp = 20, Slashing = 21;

// Each test gets a freshly seeded database plus a few process-wide hooks, which TearDown undoes.
// Inside this unnamed namespace the plain name WorkLists finds this class, so the namespace of the
// same name has to be written with a leading :: as in the registration test.
class WorkLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({1, 2, 3});
        // Deletions reach every registered client table.
        ListsTestSupport::RegisterClientTables();
        // InternalMachOpID 8 ties this operation to built-in operation 8. It is the case where an
        // operation counts as spraying through its internal number and not through its own ID.
        Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, InternalMachOpID) VALUES (%1, 'Own Spray Op', "
                            "8)")
                 .arg(OwnSprayOp));
        Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, InternalMachOpID) VALUES (%1, 'Slashing', 0)")
                 .arg(Slashing));
        // One row per situation the tests need: Old Tractor and Weeding are the non-current
        // entries of the machinery and manual lists, Spot Gun has sprayer type 4, and Pruning has
        // operation 0, for which no MachOps row exists. Changing a name or flag here changes the
        // expected lists in several tests.
        const struct {
            int id;
            const char *name;
            int op;
            bool current, manual;
            int sprayerType;
        } rows[] = {{Boomspray, "Boomspray", 8, true, false, 2},   {3, "Air Blast", OwnSprayOp, true, false, 1},
                    {4, "Spot Gun", 8, true, false, 4},            {5, "Old Tractor", Slashing, false, false, 0},
                    {1, "Pruning", 0, true, true, 0},              {6, "Weeding", Slashing, false, true, 0}};
        // Yes/no columns are written as -1 and 0, the Access form of True and False. Every row
        // gets the same cost of 12.5, which the picture test later expects to see as 12.50.
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, IsCurrent, Manual, "
                                "SprayerTypeID, WorkCost, WorkCostType, Labour, LabourCostType) VALUES (1, %1, '%2', "
                                "%3, %4, %5, %6, 12.5, 'A', 30, 'T')")
                     .arg(r.id)
                     .arg(QLatin1String(r.name))
                     .arg(r.op)
                     .arg(r.current ? -1 : 0)
                     .arg(r.manual ? -1 : 0)
                     .arg(r.sprayerType));
        // Date literals between # signs are read month first, so #3/2/2024# is 2 March 2024; the
        // screen shows it day first as 02/03/2024.
        Exec(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate) VALUES (9001, 1, 1, "
                            "%1, #3/2/2024#)")
                 .arg(Boomspray));
        // This record is later (2 May) but has action 3. Were the action ignored when the last
        // calibration is looked up, SprayerRules would see 02/05/2024 instead of 02/03/2024.
        Exec(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate) VALUES (9002, 1, 3, "
                            "%1, #5/2/2024#)")
                 .arg(Boomspray));
        // This is a global flag, reset in TearDown. Tests that build the form themselves pass
        // their own inputs, while ShowWorkLists and the registered creator take only a page and
        // options.
        UserCaps::SetUserIsAdmin(true);
    }
    // Everything undone here lives outside the fixture object and would otherwise leak into the
    // next test in the same process. The base class goes last, after the hooks and modes set on
    // top of it are gone.
    void TearDown() override
    {
        // Several runners capture a test's local variables by reference. Those locals are already
        // destroyed at this point, so a runner left installed would write to dead memory at the
        // next dialog.
        KeyForms::SetModalRunner(nullptr);
        // The diary test's handler also captures a local list by reference, so the entry must not
        // outlive the test.
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        // This branch really runs: the deletion test ends with its budget-mode case, and that test
        // expects the mode to be still on after the deletion.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        UserCaps::ResetUserFlags();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // Administrator rights alone are enough to edit; every other input keeps its default, so a
    // test adds only the feature or mode it is about.
    static TWorkListsInputs Editor()
    {
        TWorkListsInputs in;
        in.IsAdmin = true;
        return in;
    }
    // With all inputs at their defaults the user may not edit, yet the delete commands are still
    // offered. Only reporter mode takes those away, as the command table below shows.
    static TWorkListsInputs Viewer()
    {
        return TWorkListsInputs();
    }
    // Answers the item-name box with a name and the check box.
    void AnswerName(const QString &Name, bool Checked, int Result = 1)
    {
        // The captures are by value because the runner is called after AnswerName has returned. It
        // stays installed and answers every later dialog the same way until another runner
        // replaces it.
        KeyForms::SetModalRunner([=](QDialog *Dialog) {
            auto *box = dynamic_cast<TInputForm *>(Dialog);
            EXPECT_NE(box, nullptr);
            // EXPECT_NE records the failure but carries on, so the null pointer still has to be
            // caught here. ASSERT_NE cannot be used, since it needs a function returning void and
            // this lambda returns the dialog's result.
            if (!box)
                return 2;
            box->edInput()->setText(Name);
            box->cbx()->setChecked(Checked);
            return Result;
        });
    }
    QString OtherCosts()
    {
        return Scalar(QStringLiteral("SELECT Count(*) FROM OtherCostItems"));
    }
};

// The rules are first checked as plain data through Visibility, without a window; a few forms at
// the end then show that the screen applies them to its real commands.
TEST_F(WorkLists, CommandsByRightsFeaturesModesAndReporter)
{
    TWorkListsInputs admin = Editor();
    TWorkListsInputs writer;
    writer.ConfigAdminWrite = true;
    TWorkListsInputs reporter;
    reporter.Reporter = true;
    TWorkListsInputs sedrowick = admin;
    sedrowick.Sedrowick = true;
    TWorkListsInputs modes = writer;
    modes.Pemberlo = modes.Wendmoor = modes.MachMaintenance = modes.CapitalProjects = true;
    TWorkListsInputs maintenanceAdmin = admin;
    maintenanceAdmin.MachMaintenance = true;
    // Each row differs from a neighbour by little, so a failure points to one rule. Plain user and
    // reporter differ only in the delete commands; the Sedrowick row loses the move commands and
    // the calculator against the administrator; maintaining types needs both machinery maintenance
    // and administrator rights, so the non-admin row with all modes on does not get it.
    const struct {
        const char *name;
        TWorkListsInputs in;
        bool canEdit, deletes, moves, types, hideShown, calculator, chargeOut, tare, maintenance, sprayerIDRow, capex;
    } cases[] = {
        {"administrator", admin, true, true, true, false, true, true, false, false, false, true, false},
        {"list writer", writer, true, true, true, false, true, true, false, false, false, true, false},
        {"plain user", Viewer(), false, true, false, false, false, true, false, false, false, true, false},
        {"reporter", reporter, false, false, false, false, false, true, false, false, false, true, false},
        {"Sedrowick edition", sedrowick, true, true, false, false, true, false, false, false, false, true, false},
        {"company modes, not admin", modes, true, true, true, false, true, true, true, true, true, false, true},
        {"maintenance admin", maintenanceAdmin, true, true, true, true, true, true, false, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TWorkListsVisibility v = Visibility(c.in, pgMachinery, woQARecords | woBackdate);
        EXPECT_EQ(v.CanEdit, c.canEdit);
        // These commands share one expected column because they are shown or hidden together. A
        // new delete command that follows the same right belongs in this list.
        for (bool shown : {v.DeleteMachine, v.DeleteManualTask, v.DeleteStaff, v.DeleteProject, v.DeletePaymentType,
                           v.DeleteOtherCost})
            EXPECT_EQ(shown, c.deletes);
        for (bool shown : {v.MoveToManual, v.MoveToMachinery, v.MaintainOperations, v.MaintainCategories})
            EXPECT_EQ(shown, c.moves);
        EXPECT_EQ(v.MaintainTypes, c.types);
        EXPECT_EQ(v.HideBoxesShown, c.hideShown);
        EXPECT_EQ(v.CostsCalculator, c.calculator);
        EXPECT_EQ(v.ChargeOutPanel, c.chargeOut);
        EXPECT_EQ(v.TareWeightPanel, c.tare);
        EXPECT_EQ(v.MaintenancePanel, c.maintenance);
        EXPECT_EQ(v.SprayerIDRow, c.sprayerIDRow);
        EXPECT_EQ(v.CapexPanel, c.capex);
        // No back-dating dialog in this build: its commands stay hidden whatever the options.
        EXPECT_FALSE(v.Backdate);
        EXPECT_TRUE(v.QAEnabled);
    }
    // Back-dating needs both the dialog and the option bit. The loop above covers the option
    // without the dialog, and the second check here covers the dialog without the option.
    TWorkListsInputs backdate = admin;
    backdate.BackDaterAvailable = true;
    EXPECT_TRUE(Visibility(backdate, pgMachinery, woBackdate).Backdate);
    EXPECT_FALSE(Visibility(backdate, pgMachinery, woQARecords).Backdate);
    EXPECT_FALSE(Visibility(admin, pgMachinery, woBackdate).QAEnabled);
    // Captions depend on the inputs too. Tests look commands up by their caption, so a form built
    // with Horticulture set must be asked for "Spray Unit Calibration Records...", as SprayerRules
    // does.
    TWorkListsInputs hortiNZ = admin;
    hortiNZ.Horticulture = hortiNZ.StaffFeature = hortiNZ.NewZealand = true;
    EXPECT_EQ(Visibility(hortiNZ, pgMachinery, 0).QACaption, QStringLiteral("Spray Unit Calibration Records..."));
    EXPECT_EQ(Visibility(hortiNZ, pgMachinery, 0).CertifiedCaption, QStringLiteral("Grow Safe Accredited"));
    EXPECT_EQ(Visibility(admin, pgMachinery, 0).CertifiedCaption, QStringLiteral("Certified to &Use Chemicals"));

    // The screen applies them: a reporter sees no Delete command on any page, the other cost item's included.
    TLists2Form form(pgOtherCosts, 1, reporter);
    // Command returns an action, whose visibility does not depend on the window, so it can be
    // checked without showing the form. A widget's isVisible would be false here whatever the
    // rights.
    EXPECT_FALSE(form.Command(pgOtherCosts, QStringLiteral("&Delete Cost/Income Item"))->isVisible());
    EXPECT_TRUE(form.Command(pgOtherCosts, QStringLiteral("&Edit Cost/Income Item"))->isVisible());
    TLists2Form machines(pgMachinery, 1, reporter);
    EXPECT_FALSE(machines.Command(pgMachinery, QStringLiteral("&Delete Machine"))->isVisible());
    EXPECT_FALSE(machines.Command(pgMachinery, QStringLiteral("Move Item to Manual Tasks List"))->isVisible());
    EXPECT_FALSE(machines.Command(pgMachinery, QStringLiteral("&Backdate Costs..."))->isVisible());
    TLists2Form editor(pgMachinery, 1, admin);
    EXPECT_TRUE(editor.Command(pgMachinery, QStringLiteral("&Delete Machine"))->isVisible());
    EXPECT_TRUE(editor.Command(pgManualTasks, QStringLiteral("Move Item to Machinery Operations List"))->isVisible());
}

// Opening a page decides which tabs appear, the caption, the help button and whether the tab bar
// is there at all; the table holds one row per combination.
TEST_F(WorkLists, PagesTabsAndCaptionsByThePageOpened)
{
    TWorkListsInputs in = Editor();
    in.ManualFeature = false;
    in.ProjectsFeature = true;
    TWorkListsInputs noProjects = Editor();
    // Two rows are special. The staff page opens with the machinery tabs marked visible but the
    // tab bar hidden, and the projects page without its feature shows no tab and falls back to the
    // machinery caption.
    const struct {
        int page;
        TWorkListsInputs in;
        QList<int> tabs;
        const char *caption;
        bool help, tabBar;
    } cases[] = {
        {pgMachinery, in, {pgMachinery}, "Machinery and Manual Tasks", true, true},
        {pgManualTasks, Editor(), {pgMachinery, pgManualTasks}, "Machinery and Manual Tasks", true, true},
        {pgStaff, Editor(), {pgMachinery, pgManualTasks}, "Machinery and Manual Tasks", true, false},
        {pgProjects, in, {pgProjects}, "Projects List", false, true},
        {pgProjects, noProjects, {}, "Machinery and Manual Tasks", false, false},
        {pgOtherCosts, Editor(), {pgOtherCosts}, "Other Cost and Income Items List", false, true},
        {pgPaymentTypes, Editor(), {pgPaymentTypes}, "Payment Types List", false, true},
        {pgBasePayments, Editor(), {pgBasePayments}, "Base Payments List", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        TLists2Form form(c.page, 3, c.in);
        QList<int> tabs;
        // Every page index is tried, so a tab that appears where it should not fails the
        // comparison just as a missing one does.
        for (int p = 0; p < PageCount; ++p)
            if (form.PageControl()->isTabVisible(p))
                tabs << p;
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(form.windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(form.Shown().HelpShown, c.help);
        // The form is never shown, so isVisible would be false in every row. isHidden tells
        // whether the bar itself was hidden explicitly.
        EXPECT_EQ(!form.PageControl()->tabBar()->isHidden(), c.tabBar);
        // The requested page is current even where its own tab is not among the visible ones, as
        // for staff, or projects without the feature.
        EXPECT_EQ(form.PageControl()->currentIndex(), c.page);
    }
}

TEST_F(WorkLists, HideNonCurrentPerUserAndForUsersWhoMayNotEdit)
{
    // Both expected lists are in alphabetical order and not in MethodID order; Old Tractor is the
    // only difference between them.
    const QStringList current = {QStringLiteral("Air Blast"), QStringLiteral("Boomspray"), QStringLiteral("Spot Gun")};
    const QStringList all = {QStringLiteral("Air Blast"), QStringLiteral("Boomspray"), QStringLiteral("Old Tractor"),
                             QStringLiteral("Spot Gun")};
    {
        // No setting yet: checked; the editor unticks it and closes with OK, which stores the choice.
        TLists2Form form(pgMachinery, 3, Editor());
        // isVisibleTo asks whether the box would appear if the form were shown, which is needed
        // because this form never is.
        EXPECT_TRUE(form.HideMachines()->isVisibleTo(&form));
        EXPECT_TRUE(form.HideMachines()->isChecked());
        EXPECT_EQ(form.ItemTexts(pgMachinery), current);
        EXPECT_EQ(form.ItemTexts(pgManualTasks), QStringList{QStringLiteral("Pruning")});
        form.HideMachines()->click();
        EXPECT_EQ(form.ItemTexts(pgMachinery), all);
        form.CloseWithOK();
    }
    // The default passed in is the opposite of the expected value, so a setting that was never
    // stored fails the check. The manual-task box was not touched, yet the next line finds it
    // stored as true: OK saves both boxes.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QString::fromLatin1(HideMachinesSetting).left(50), true));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QString::fromLatin1(HideManualTasksSetting).left(50), false));
    {
        // The new form starts from the stored choice, so Old Tractor is listed without another
        // click.
        TLists2Form form(pgMachinery, 3, Editor());
        EXPECT_EQ(form.ItemTexts(pgMachinery), all);
        form.HideManualTasks()->click();
        EXPECT_EQ(form.ItemTexts(pgManualTasks), (QStringList{QStringLiteral("Pruning"), QStringLiteral("Weeding")}));
        form.reject(); // closed without OK: nothing stored
    }
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QString::fromLatin1(HideManualTasksSetting).left(50), false));
    {
        // A user who may not edit sees current items only, whatever the setting, and stores nothing.
        TLists2Form form(pgMachinery, 3, Viewer());
        EXPECT_FALSE(form.HideMachines()->isVisibleTo(&form));
        EXPECT_TRUE(form.HideMachines()->isChecked());
        EXPECT_EQ(form.ItemTexts(pgMachinery), current);
        form.CloseWithOK();
    }
    // The viewer's box was checked and the form closed with OK, yet the stored value is still the
    // editor's false. Had the viewer's state been saved, this would read true.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QString::fromLatin1(HideMachinesSetting).left(50), true));
}

TEST_F(WorkLists, PostedNonCurrentMachineLeavesTheList)
{
    // Both settings are needed: with hiding on, the posted machine must go; with it off, it must
    // stay although it is no longer current.
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        // The first pass leaves the machine stored as not current. Without this reset the second
        // pass would find the box already unticked, and the click would tick it again.
        Exec(QStringLiteral("UPDATE WorkList SET IsCurrent = True WHERE MethodID = %1").arg(Boomspray));
        // The setting is stored before the form is built, because the form takes its hide box from
        // it when it opens.
        ConfigFiler::SetConfigBoolean(2, QString::fromLatin1(HideMachinesSetting).left(50), hide);
        TLists2Form form(pgMachinery, 3, Editor());
        ASSERT_TRUE(form.SelectByName(pgMachinery, QStringLiteral("Boomspray")));
        auto *box = qobject_cast<QCheckBox *>(form.FieldControl(pgMachinery, QStringLiteral("IsCurrent")));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        box->click(); // as the user unticks it
        EXPECT_TRUE(form.ItemTexts(pgMachinery).contains(QStringLiteral("Boomspray"))); // not yet posted
        ASSERT_TRUE(form.PostPage(pgMachinery));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT IsCurrent FROM WorkList WHERE MethodID = %1").arg(Boomspray)),
                  QStringLiteral("False"));
        // With hide true the expected result is false, and the other way round. The same question
        // just before the post gave true in both passes, so it is the post and not the click that
        // changes the list.
        EXPECT_EQ(form.ItemTexts(pgMachinery).contains(QStringLiteral("Boomspray")), !hide);
        // SetUp gives no TheDate, so a value found here comes from posting the record. The check
        // takes text beginning with '<' as meaning that no date is stored.
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT TheDate FROM WorkList WHERE MethodID = %1").arg(Boomspray))
                         .startsWith(QLatin1Char('<')));
    }
}

TEST_F(WorkLists, SprayerRules)
{
    // An operation is a sprayer when either its ID or its internal number is 8: the pair (8, 0)
    // and the pair (20, 8) both qualify, (21, 0) does not. Type 4 keeps the sprayer details but
    // loses calibration, and the type field appears only in the rows with horticulture on.
    const struct {
        int op, internal, type;
        bool horti;
        bool sprayer, details, calibration, typeShown;
    } rules[] = {
        {8, 0, 2, false, true, true, true, false},
        {OwnSprayOp, 8, 1, true, true, true, true, true},
        {8, 0, 4, true, true, true, false, true}, // spot sprayer: no calibration
        {Slashing, 0, 0, false, false, false, false, false},
    };
    for (const auto &r : rules) {
        SCOPED_TRACE(r.op);
        const TSprayerState s = SprayerState(r.op, r.internal, r.type, r.horti);
        EXPECT_EQ(s.IsSprayer, r.sprayer);
        EXPECT_EQ(s.DetailsEnabled, r.details);
        EXPECT_EQ(s.CalibrationEnabled, r.calibration);
        EXPECT_EQ(s.SprayerTypeShown, r.typeShown);
    }
    // On the screen: the operation read from MachOps, the last calibration (action 1 only), the enabled fields.
    ConfigFiler::SetConfigBoolean(2, QString::fromLatin1(HideMachinesSetting).left(50), false);
    TWorkListsInputs in = Editor();
    in.Horticulture = true;
    // The calibration command depends on the QA option as well as on the machine, so the form is
    // opened with woQARecords; otherwise the option would mask the sprayer rule.
    TLists2Form form(pgMachinery, woQARecords, in);
    // Only Boomspray has calibration records, so the other machines expect an empty date, which
    // also shows that the previous machine's date is cleared on moving. The operation text is
    // expected with its leading space.
    const struct {
        const char *machine;
        bool details, calibration;
        const char *lastCalibration, *operation;
    } screen[] = {
        {"Boomspray", true, true, "02/03/2024", " Chemical Application"},
        {"Air Blast", true, true, "", " Own Spray Op"},
        {"Spot Gun", true, false, "", " Chemical Application"},
        {"Old Tractor", false, false, "", " Slashing"},
    };
    for (const auto &s : screen) {
        SCOPED_TRACE(s.machine);
        ASSERT_TRUE(form.SelectByName(pgMachinery, QLatin1String(s.machine)));
        EXPECT_EQ(form.FieldControl(pgMachinery, QStringLiteral("TankVolume"))->isEnabled(), s.details);
        EXPECT_EQ(form.FieldControl(pgMachinery, QStringLiteral("SprayerTypeID"))->isEnabled(), s.details);
        EXPECT_EQ(form.Command(pgMachinery, QStringLiteral("Spray Unit Calibration Records..."))->isEnabled(),
                  s.calibration);
        EXPECT_EQ(form.LastCalibration()->text(), QLatin1String(s.lastCalibration));
        EXPECT_EQ(form.OperationText()->text(), QLatin1String(s.operation));
    }
    // Choosing the spot sprayer type takes the calibration away at once.
    ASSERT_TRUE(form.SelectByName(pgMachinery, QStringLiteral("Boomspray")));
    // Nothing is posted between this change and the check: the command must follow the value being
    // edited, not the one stored in the table.
    form.SetFieldValue(pgMachinery, QStringLiteral("SprayerTypeID"), 4);
    EXPECT_FALSE(form.Command(pgMachinery, QStringLiteral("Spray Unit Calibration Records..."))->isEnabled());
}

TEST_F(WorkLists, MovingItemsBetweenTheTwoLists)
{
    // No hide setting is stored, so both lists show current items only. The two items moved here
    // are current; a non-current one would be absent from the list it arrives in.
    TLists2Form form(pgMachinery, 3, Editor());
    ASSERT_TRUE(form.SelectByName(pgMachinery, QStringLiteral("Spot Gun")));
    form.Command(pgMachinery, QStringLiteral("Move Item to Manual Tasks List"))->trigger();
    EXPECT_FALSE(form.ItemTexts(pgMachinery).contains(QStringLiteral("Spot Gun")));
    EXPECT_TRUE(form.ItemTexts(pgManualTasks).contains(QStringLiteral("Spot Gun")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Manual FROM WorkList WHERE MethodID = 4")), QStringLiteral("True"));

    // The second move starts from the manual page, so that page is brought to the front before its
    // item is selected.
    form.PageControl()->setCurrentIndex(pgManualTasks);
    ASSERT_TRUE(form.SelectByName(pgManualTasks, QStringLiteral("Pruning")));
    EXPECT_EQ(form.CategoryText()->text(), QString()); // category 0 has no MachOps row
    form.Command(pgManualTasks, QStringLiteral("Move Item to Machinery Operations List"))->trigger();
    EXPECT_TRUE(form.ItemTexts(pgMachinery).contains(QStringLiteral("Pruning")));
    EXPECT_FALSE(form.ItemTexts(pgManualTasks).contains(QStringLiteral("Pruning")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Manual FROM WorkList WHERE MethodID = 1")), QStringLiteral("False"));
    // Errors caught by the shell would not fail the test by themselves, so the list of trapped
    // errors is checked explicitly.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(WorkLists, OtherCostNamesAreUniqueIgnoringCase)
{
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES (801, 'Levies', "
                        "False)"));
    TLists2Form form(pgOtherCosts, 1, Editor());
    EXPECT_EQ(form.ItemTexts(pgOtherCosts), QStringList{QStringLiteral("Levies")});

    // A name that exists in another case is refused.
    AnswerName(QStringLiteral("LEVIES"), true);
    form.AddOtherCost();
    // ASSERT is used because the next line indexes the first message; with an empty list that
    // access would be invalid.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Other Cost and Income Item \"LEVIES\" already exists\n\nPlease "
                                                     "specify another Other Cost and Income Item before proceeding."));
    EXPECT_EQ(OtherCosts(), QStringLiteral("1"));

    // A new name is added with its income flag and a key of its own.
    AnswerName(QStringLiteral("Agistment Income"), true);
    form.AddOtherCost();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OtherCostType FROM OtherCostItems WHERE OtherCostName = 'Agistment "
                                    "Income'")),
              QStringLiteral("True"));
    // Key 801 was inserted by hand, so a larger value shows that the new key is taken above those
    // already in the table and cannot collide with it.
    EXPECT_GT(Scalar(QStringLiteral("SELECT OtherCostID FROM OtherCostItems WHERE OtherCostName = 'Agistment Income'"))
                  .toInt(),
              801);
    EXPECT_EQ(form.RecordTitle(pgOtherCosts)->text(), QStringLiteral("Agistment Income"));

    // Renaming only in case, or only ticking the income box, writes nothing; renaming onto another name is refused;
    // a real rename is written.
    ASSERT_TRUE(form.SelectByName(pgOtherCosts, QStringLiteral("Levies")));
    // The last column is the running number of messages, not the number per edit. It starts at 1
    // from the refused add; "LEVIES" adds none, "agistment income" clashes with another item and
    // makes it 2, and the real rename leaves it at 2. The income flag is saved only together with
    // a changed name: it is ticked in the first edit too, but stays False there.
    const struct {
        const char *name;
        bool income;
        const char *stored;
        int notes;
    } edits[] = {{"LEVIES", true, "Levies|False", 1},
                 {"agistment income", false, "Levies|False", 2},
                 {"Council Levies", true, "Council Levies|True", 2}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        AnswerName(QLatin1String(e.name), e.income);
        form.EditOtherCost();
        // Name and flag are joined as in "Levies|False", so one comparison covers both columns of
        // the row.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT OtherCostName FROM OtherCostItems WHERE OtherCostID = 801")) +
                      QLatin1Char('|') +
                      Scalar(QStringLiteral("SELECT OtherCostType FROM OtherCostItems WHERE OtherCostID = 801")),
                  QLatin1String(e.stored));
        EXPECT_EQ(Shell.Messages.size(), e.notes);
    }
}

TEST_F(WorkLists, DeletingAnOtherCostItemRecomputesWhatUsedItAndKeepsTheBudgetMode)
{
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES (801, 'Levies', "
                        "False)"));
    // Used by an actual paddock-year and by the budget; stale totals in both summaries.
    for (int pabr : {0, CF::BudgetID})
        Exec(QStringLiteral("INSERT INTO OtherCostRecs (ClientID, OtherCostID, TotalAmount, FarmID, PdkID, [Year], "
                            "PABRID) VALUES (1, 801, 250, %1, %2, '%3', %4)")
                 .arg(CF::FarmNorth)
                 .arg(CF::PdkTop)
                 .arg(CF::SeasonNew)
                 .arg(pabr));
    // The actual year and the budget keep their totals in separate tables; the budget row is also
    // picked by its BudgetID. Both must be recomputed whichever mode the user is in.
    const QString actual =
        QStringLiteral("SELECT Other1 FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'").arg(CF::PdkTop).arg(CF::SeasonNew);
    const QString budget = QStringLiteral("SELECT Other1 FROM fpystats_Budget WHERE PdkID = %1 AND [Year] = '%2' AND "
                                          "BudgetID = %3")
                               .arg(CF::PdkTop)
                               .arg(CF::SeasonNew)
                               .arg(CF::BudgetID);
    // The order matters: the declined case leaves item 801 and its 250 in place for the second
    // case, which removes them. A deletion is confirmed twice, hence two answers there, while one
    // No ends the first case.
    const struct {
        const char *name;
        QList<int> answers;
        bool budgetMode;
        const char *other1, *items;
    } cases[] = {
        // Declined: the item stays, and the totals are brought up to date all the same.
        {"declined in actuals", {VekMessage::mrNo}, false, "250", "1"},
        {"deleted in budget mode", {VekMessage::mrYes, VekMessage::mrYes}, true, "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is neither of the expected totals (250 with the item, 0 without it), so a summary
        // that was not recomputed is noticed in both cases.
        Exec(QStringLiteral("UPDATE fpystats SET Other1 = 99"));
        Exec(QStringLiteral("UPDATE fpystats_Budget SET Other1 = 99"));
        PadGlobals::SetBudgetMode(c.budgetMode, c.budgetMode ? CF::BudgetID : PABR::NoPABRID);
        TLists2Form form(pgOtherCosts, 1, Editor());
        ASSERT_TRUE(form.SelectByName(pgOtherCosts, QStringLiteral("Levies")));
        Shell.MessageAnswers = c.answers;
        form.Command(pgOtherCosts, QStringLiteral("&Delete Cost/Income Item"))->trigger();
        EXPECT_EQ(OtherCosts(), QLatin1String(c.items));
        EXPECT_EQ(Scalar(actual), QLatin1String(c.other1));
        EXPECT_EQ(Scalar(budget), QLatin1String(c.other1));
        // One deletion has to bring both actual and budget figures up to date, so the mode and
        // budget ID in force before it are checked again afterwards. If they were not restored,
        // the user would go on working in the wrong set of figures.
        EXPECT_EQ(PABR::InBudgetMode(), c.budgetMode);
        EXPECT_EQ(PABR::Context().CurrentPABRID, c.budgetMode ? CF::BudgetID : PABR::NoPABRID);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(WorkLists, DiaryRebuiltAfterAMachineDeletionHoweverTheWindowCloses)
{
    QList<int> rebuilt;
    // Each call appends three numbers, so the expected list of three entries also proves that the
    // rebuild happened exactly once; a second call would give six.
    Registry::Entry<ClientDataServices::TValidatePAD>() = [&](int Client, int Options, TDateTime Date) {
        rebuilt << Client << Options << int(Date);
    };
    // The deletion case closes with Rejected on purpose: the records are already gone by then, so
    // the diary must be rebuilt whatever result the window returns. Closing with Accepted alone
    // must not trigger it.
    const struct {
        const char *name;
        bool deleteIt;
        int closeResult;
        QList<int> rebuilt;
    } cases[] = {
        {"closed with Close, nothing deleted", false, QDialog::Accepted, {}},
        {"deleted, closed with the title-bar button", true, QDialog::Rejected, {-1, 3, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rebuilt.clear();
        // The runner stands in for the modal loop: it receives the window that ShowWorkLists
        // built, acts on it as the user would, and its return value becomes the dialog's result.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = dynamic_cast<TLists2Form *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (form && c.deleteIt) {
                EXPECT_TRUE(form->SelectByName(pgMachinery, QStringLiteral("Boomspray")));
                Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
                form->Command(pgMachinery, QStringLiteral("&Delete Machine"))->trigger();
                EXPECT_FALSE(form->ItemTexts(pgMachinery).contains(QStringLiteral("Boomspray")));
            }
            return c.closeResult;
        });
        ShowWorkLists(pgMachinery, 3);
        EXPECT_EQ(rebuilt, c.rebuilt);
    }
    // The machine went with the records that used it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM WorkList WHERE MethodID = %1").arg(Boomspray)),
              QStringLiteral("0"));
    // The fixture's machinery records use this machine, so a count of zero shows that the deletion
    // reached the dependent table as well as WorkList.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs WHERE MethodID = %1").arg(Boomspray)),
              QStringLiteral("0"));
}

// The menus' creator and the opener of the data services below (the job's project dialog) open the same page.
TEST_F(WorkLists, RegisterConnectsTheScreenAndTheDataServicesOpener)
{
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    // The entry is emptied first, so that finding it filled further down can only be the work of
    // Register.
    Registry::Entry<::WorkLists::TShowWorkLists>() = {};
    MachineryForms::Register([&](const QString &Creator, std::function<QVariant(const QVariantList &)> Screen) {
        screens.insert(Creator, std::move(Screen));
    });
    // QMap returns its keys sorted, so this list is alphabetical whatever the order of
    // registration. A newly registered screen has to be inserted at its sorted place.
    EXPECT_EQ(screens.keys(), (QStringList{QStringLiteral("ShowContacts"), QStringLiteral("ShowHarvestDestinations"),
                                           QStringLiteral("ShowMachineryCostsCalculator"),
                                           QStringLiteral("ShowQualityAssuranceRecords"),
                                           QStringLiteral("ShowQualityAssuranceReports"),
                                           QStringLiteral("ShowSprayCalibrationReport"),
                                           QStringLiteral("ShowSprayerCalibrationRecords"), QStringLiteral("ShowStaffHours"),
                                           QStringLiteral("ShowTimeSheetQuickAdd"), QStringLiteral("ShowWorkLists")}));
    const std::function<QVariant(const QVariantList &)> creator = screens.value(QStringLiteral("ShowWorkLists"));
    ASSERT_TRUE(creator);
    ASSERT_TRUE(Registry::Entry<::WorkLists::TShowWorkLists>());
    QList<int> opened;
    // The runner only notes which page is current and rejects the dialog, so neither opener blocks
    // the test or changes data.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        if (auto *form = dynamic_cast<TLists2Form *>(Dialog))
            opened << form->PageControl()->currentIndex();
        return int(QDialog::Rejected);
    });
    creator({int(pgProjects), 3});
    // This page number comes from the WorkLists namespace and the expected one is the form's own.
    // The test fails if the two ever disagree, since the opener would then land on another page.
    Registry::Entry<::WorkLists::TShowWorkLists>()(::WorkLists::pgProjects, 1);
    // TearDown does not reset this entry, so the test clears it itself.
    Registry::Entry<::WorkLists::TShowWorkLists>() = {};
    EXPECT_EQ(opened, (QList<int>{pgProjects, pgProjects}));
}

TEST_F(WorkLists, MachineryPagePicture)
{
    ConfigFiler::SetConfigBoolean(2, QString::fromLatin1(HideMachinesSetting).left(50), false);
    TWorkListsInputs in = Editor();
    in.Horticulture = true;
    TLists2Form form(pgMachinery, woQARecords, in);
    // A fixed size keeps the picture's dimensions the same from run to run.
    form.resize(760, 560);
    ASSERT_TRUE(form.SelectByName(pgMachinery, QStringLiteral("Boomspray")));
    form.show();
    const QImage image = form.grab().toImage();
    EXPECT_EQ(form.RecordTitle(pgMachinery)->text(), QStringLiteral("Boomspray"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(form.FieldControl(pgMachinery, QStringLiteral("WorkCost")))->text(),
              QStringLiteral("12.50"));
    EXPECT_FALSE(image.isNull());
    // The picture is written only when the variable names a directory, and it is for looking at:
    // the test checks that an image was produced but compares it with nothing.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QStringLiteral("WorkListsMachinery.png")));
}

} // namespace

namespace {

TEST_F(WorkLists, EmptyListsProjectsAndTitles)
{
    // An empty page: only "&Add..." works; adding the first item enables the page.
    TWorkListsInputs in = Editor();
    in.ProjectsFeature = true;
    {
        // The form lives in its own block, so it is closed before the project part of the test
        // opens another one.
        TLists2Form form(pgPaymentTypes, 3, in);
        EXPECT_TRUE(form.ItemTexts(pgPaymentTypes).isEmpty());
        EXPECT_FALSE(form.RecordPanel(pgPaymentTypes)->isEnabled());
        EXPECT_FALSE(form.Command(pgPaymentTypes, QStringLiteral("&Edit Payment Type"))->isEnabled());
        EXPECT_TRUE(form.AddButton(pgPaymentTypes)->isEnabled());
        // The check box of the name dialog changes meaning with the page: here it becomes
        // IsCurrent, which is read back below, while for other cost items it is the income flag.
        AnswerName(QStringLiteral("Per Tonne"), true);
        form.AddButton(pgPaymentTypes)->click();
        EXPECT_EQ(form.ItemTexts(pgPaymentTypes), QStringList{QStringLiteral("Per Tonne")});
        EXPECT_TRUE(form.RecordPanel(pgPaymentTypes)->isEnabled());
        EXPECT_TRUE(form.Command(pgPaymentTypes, QStringLiteral("&Edit Payment Type"))->isEnabled());
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsCurrent FROM PaymentTypes WHERE PaymentType = 'Per Tonne'")),
              QStringLiteral("True"));

    // Deleting a project asks nothing and takes its client rows and job assignments with it.
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCurrent) VALUES (71, 1, 'Dams & "
                        "Drains', True)"));
    Exec(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (1, 71)"));
    Exec(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 900, 71, 5)"));
    TLists2Form form(pgProjects, 1, in);
    ASSERT_TRUE(form.SelectByName(pgProjects, QStringLiteral("Dams & Drains")));
    EXPECT_EQ(form.RecordTitle(pgProjects)->text(), QStringLiteral("Dams & Drains"));
    // Names are typed by users, so the label must not interpret them: with plain text, characters
    // such as < and & appear as entered instead of being taken as markup.
    EXPECT_EQ(form.RecordTitle(pgProjects)->textFormat(), Qt::PlainText);
    form.Command(pgProjects, QStringLiteral("&Delete Project"))->trigger();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The project's own row, its client link and its job assignment must all go. Anything left in
    // the last two would refer to a project that no longer exists.
    for (const char *table : {"Projects", "ClientProjects", "ProjectJobs"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE ProjectID = 71").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    EXPECT_TRUE(form.ItemTexts(pgProjects).isEmpty());
}

} // namespace


namespace {

TEST_F(WorkLists, DoubleClickEditsTheItem)
{
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES (801, 'Levies', "
                        "False)"));
    TLists2Form form(pgOtherCosts, 1, Editor());
    // The double click below is aimed by position, so the form has to be shown first for the list
    // to be laid out.
    form.show();
    int asked = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        ++asked;
        auto *box = dynamic_cast<TInputForm *>(Dialog);
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_EQ(box->edInput()->text(), QStringLiteral("Levies"));
        }
        // The same result that AnswerName gives for an unexpected dialog: the box is dismissed and
        // the item is left alone.
        return 2;
    });
    TMultiOutline *list = form.Outline(pgOtherCosts);
    // Half a row height down from the top of the viewport falls in the first row, which is Levies,
    // the only item. The count afterwards must be exactly 1, so a double click that opened the box
    // twice would fail too.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->DefaultRowHeight() / 2));
    EXPECT_EQ(asked, 1);
}

} // namespace
