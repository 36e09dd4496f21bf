// The quality-assurance register: each section's caption, title, columns and Tools items by mask; the checks before
// a row posts; the machinery service schedule by basis, from actual hours only, the odometer warning and the
// calibration date; the grain treatment's labour mirrored and written back in one transaction; detail rows leaving
// with a cancelled or deleted row; the services and products list; the entry points.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/machinery/QARegister.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/machinery/forms/QAForms.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace QARegister;

namespace {

const int March1 = 46082; // 1 March 2026

// Fixture for client 1, with a machine for each service basis, one without a type and one manual
// task, plus labourers, silos and suppliers. Tests open a TQA on a section, call SetFormVariables,
// and then drive its dataset as the grid would. The helpers turn messages, column labels and Tools
// items into plain lists that can be compared whole.
class QARegisterTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        UserCaps::Permissions()->Cropping->SetWrite(true);
        // Kept so that TearDown can put back whatever value the option had before the test.
        m_scheduling = ProgramOptions::Flags().MachMaintenaceAndScheduling;
        ProgramOptions::Flags().MachMaintenaceAndScheduling = true;
        // The interval type picks the basis: 0 counts hours worked, 1 odometer increments, 2 days.
        // Tractors are thus due every 250 hours, trucks every 500 on the odometer and pumps every
        // 30 days.
        ExecValues(QStringLiteral("INSERT INTO MachineryTypes (ClientID, MachineryTypeID, Name, ServiceInterval, "
                                  "ServiceIntervalType) VALUES (1, 1, 'Tractors', 250, 0), (1, 2, 'Trucks', 500, 1), "
                                  "(1, 3, 'Pumps', 30, 2)"));
        // Boom and Shovel have no machinery type and so no service basis. Boom alone starts with a
        // calibration date, and Shovel is the manual task that the machine lookup has to leave
        // out.
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachineryTypeID, IsCurrent, Manual, LastCalibrationDate) "
            "VALUES (1, 20, 'Tractor 90', 1, True, False, NULL), (1, 21, 'Truck \"Big\"', 2, True, False, NULL), "
            "(1, 22, 'Fire Pump', 3, True, False, NULL), (1, 23, 'Boom', NULL, True, False, %1), "
            "(1, 24, 'Shovel', NULL, True, True, NULL)")
                       .arg(March1));
        // Actual and planned (budget) machinery rows of the tractor.
        ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, MethodID, PABRID, Hours) VALUES (1, 1, 20, 0, "
                                  "100.6), (1, 2, 20, 0, 20), (1, 3, 20, 7, 500)"));
        ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, IsCurrent, Staff) VALUES (40, 1, "
                                  "'Jo', True, True), (41, 1, 'Al', True, True)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm) VALUES (1, 60, "
                                  "'Silo 1', True), (1, 61, 'Buyer', False)"));
        // Supplier 71 is not a vendor and is there to be left out of vendor choices.
        ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor) VALUES (70, 1, "
                                  "'Seeds R Us', True), (71, 1, 'Not a vendor', False)"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::Flags().MachMaintenaceAndScheduling = m_scheduling;
        Version::Flags().Horticulture = false;
        UserCaps::Permissions()->Cropping->SetWrite(false);
        TVekDataFixture::TearDown();
    }
    // The messages shown so far, oldest first, as "heading: text". Comparing the whole list also
    // proves that no further message appeared.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Heading + QStringLiteral(": ") + m.Text;
        return texts;
    }
    // Column labels in grid order, with their "~" marks kept.
    static QStringList Headers(TQA &Form)
    {
        QStringList headers;
        for (int c = 0; c < Form.Grid()->ColumnCount(); ++c)
            headers << Form.Grid()->ColumnField(c)->DisplayLabel();
        return headers;
    }
    // Hidden items are left out and disabled ones are marked " (off)", so one list checks both
    // visibility and the mask.
    static QStringList VisibleTools(TQA &Form)
    {
        QStringList items;
        for (QAction *a : Form.ToolsMenu()->actions())
            if (a->isVisible())
                items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return items;
    }
    bool m_scheduling = false;
};

TEST_F(QARegisterTest, EachSectionOpensWithItsCaptionColumnsAndTools)
{
    // Mask 14 is binary 1110: it turns on the staff, silo and vendor items, while the machinery
    // list and service type items stay visible but off. Sections 0 and 8 hide the Tools button,
    // although the menu of section 0 still holds an item.
    const struct {
        int Section;
        const char *Caption, *Title;
        QStringList Headers;
        bool Tools;
        QStringList Items; // mask 14
    } cases[] = {
        {0, "Quality Assurance Document Register", "Quality Assurance Document Register",
         {"Document~Type", "Document~Name", "Code", "Date of~Certification", "Date~Amended #1", "Date~Amended #2",
          "Date~Amended #3", "Date~Amended #4"},
         false, {"Maintain Staff and Contractors..."}},
        {1, "Quality Assurance Corrective Action Records", "Quality Assurance Corrective Action Records",
         {"Date", "Incident Cause~and Details", "Corrective~Action Taken", "Quality~system~changed", "Signed~By"}, true,
         {"Maintain Staff and Contractors..."}},
        {2, "Quality Assurance Approved Vendor Records", "Quality Assurance Approved Vendor Records",
         {"Service / Product", "Vendor", "Justification"}, true,
         {"Maintain Vendors...", "Maintain Service / Product Type... (off)"}},
        {3, "Quality Assurance Training Records", "Quality Assurance Training Records",
         {"Date", "Trainee~(Staff)", "Activity", "Conducted~By", "Signed~By"}, true,
         {"Maintain Staff and Contractors...", "Maintain Vendors..."}},
        {4, "Quality Assurance Grain Storage & Treatment Records", "Quality Assurance Grain Storage & Treatment Records",
         {"Season", "Storage Silo", "Treatment~Date", "Moisture~Content %", "Chemical~Applications", "Signed~By"}, true,
         {"Maintain Staff and Contractors...", "Maintain Storage Silos..."}},
        {5, "Quality Assurance Sealed Storage Maintenance Records",
         "Quality Assurance Sealed Storage Maintenance Records",
         {"Date", "Storage Silo", "PressureTest", "RubberSeals", "CracksInWall", "CracksInSealant", "Signed~By"}, true,
         {"Maintain Staff and Contractors...", "Maintain Storage Silos..."}},
        {6, "Quality Assurance Unsealed Storage Maintenance Records",
         "Quality Assurance Unsealed Storage Maintenance Records",
         {"Date", "Silo", "Notes", "Hygiene Checked~(eg Mould)",
          "Site Cleaned (eg Clear of Chemicals,~Seed and Other Contaminates)", "Cover Quality~Checked",
          "Cover treated~with Chemicals", "Check~Stage", "Signed~By"},
         true, {"Maintain Staff and Contractors...", "Maintain Storage Silos..."}},
        {7, "Machinery Quality Assurance Records", "Machinery Quality Assurance Records",
         {"Date", "Machine", "Action", "Details~Of Action", "Current~Odometer", "Repair~Interval Basis",
          "Next Service~Due", "Cost", "Who~By?"},
         true,
         {"Maintain Machinery List... (off)", "Maintain Staff and Contractors..."}},
        {8, "Water Source Monitoring Records", "Water Source Monitoring Records",
         {"Date", "Water Source", "Reading", "Details~Of Action"}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Section);
        TQA form(c.Section, 14);
        ASSERT_TRUE(form.SetFormVariables());
        EXPECT_EQ(form.windowTitle(), QLatin1String(c.Caption));
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QLatin1String(c.Title));
        // The section's own title doubles the ampersand, for grain storage only, while the caption
        // and the label checked above show it once.
        EXPECT_EQ(Section(c.Section).Title.contains(QStringLiteral("&&")), c.Section == qaGrainStorage);
        EXPECT_EQ(Headers(form), c.Headers);
        EXPECT_EQ(form.ToolsButton()->isVisibleTo(&form), c.Tools);
        EXPECT_EQ(VisibleTools(form), c.Items);
        SaveShot(&form, QStringLiteral("qa-section-%1.png").arg(c.Section));
    }
    // Mask 0 enables every item; the horticulture edition has no grain storage section.
    for (int item = tiMachinery; item <= tiServices; ++item) {
        // Mask 0 is a special value meaning no restriction. Read as plain bits it would switch
        // every item off.
        EXPECT_TRUE(ToolsItemEnabled(0, item));
        EXPECT_EQ(ToolsItemEnabled(-1, item), true);
        EXPECT_EQ(ToolsItemEnabled(14, item), item >= tiStaff && item <= tiVendors);
    }
    // In the horticulture edition a request for section 4 opens the document register, section 0,
    // instead; other sections such as 7 are unaffected.
    EXPECT_EQ(OpenedSection(4, true), 0);
    EXPECT_EQ(OpenedSection(4, false), 4);
    EXPECT_EQ(OpenedSection(7, true), 7);
    // The machine lookup lists current machines that are not manual tasks; the vendors are vendors only.
    TQA machinery(7, 0);
    ASSERT_TRUE(machinery.SetFormVariables());
    QStringList names;
    // The choices come sorted by name, each with its MethodID as the value. Shovel is missing
    // because it is a manual task.
    for (const auto &choice : machinery.Grid()->PickList(QStringLiteral("MethodID")))
        names << choice.Text + u'=' + choice.Value.toString();
    EXPECT_EQ(names, (QStringList{"Boom=23", "Fire Pump=22", "Tractor 90=20", "Truck \"Big\"=21"}));
    // Without maintenance scheduling the odometer and schedule columns are not shown.
    ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
    // A new form is opened after the option is switched off, since the one above was set up with
    // it on.
    TQA unscheduled(7, 0);
    ASSERT_TRUE(unscheduled.SetFormVariables());
    EXPECT_EQ(Headers(unscheduled), (QStringList{"Date", "Machine", "Action", "Details~Of Action", "Cost", "Who~By?"}));
    QStringList actions;
    // The last argument stands for maintenance scheduling; without it the list offers no odometer
    // update.
    for (const auto &p : PickItems(7, QStringLiteral("Action"), false))
        actions << p.Text;
    EXPECT_EQ(actions, (QStringList{"Calibration", "Cleaning", "Maintenance - Service", "Repairs"}));
}

TEST_F(QARegisterTest, ARowMissingARequiredValueIsRefusedWithTheNote)
{
    // The checks run in a fixed order and stop at the first missing value. "20x5" is no year, so
    // the season still counts as missing; with 2025 the silo is asked for next. A new unsealed
    // check already has a date, which is why one case has to clear it. Machine 20 is a tractor,
    // whose choice leaves the action empty.
    const struct {
        int Section;
        std::function<void(TDataSet *)> Fill;
        const char *Missing;
    } cases[] = {
        {4, [](TDataSet *) {}, "Season"},
        {4, [](TDataSet *D) { D->FieldByName(QStringLiteral("Year"))->SetAsString(QStringLiteral("20x5")); }, "Season"},
        {4, [](TDataSet *D) { D->FieldByName(QStringLiteral("Year"))->SetAsString(QStringLiteral("2025")); },
         "Storage Silo"},
        {6, [](TDataSet *D) { D->FieldByName(QStringLiteral("TheDate"))->Clear(); }, "Date"},
        {6, [](TDataSet *) {}, "Storage Silo"},
        {7, [](TDataSet *) {}, "Machine"},
        {7, [](TDataSet *D) { D->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(20); }, "Action"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Missing);
        // The expected list holds exactly one message, so those of the previous case have to go
        // first.
        Shell.Messages.clear();
        TQA form(c.Section, 0);
        ASSERT_TRUE(form.SetFormVariables());
        form.Query()->Append();
        c.Fill(form.Query());
        EXPECT_FALSE(form.PostPending());
        EXPECT_EQ(MessageTexts(),
                  QStringList{QStringLiteral("Please Note: Please specify the %1 before proceeding.").arg(c.Missing)});
        // A refused row stays in insert state, so the user can fill in the missing value and post
        // again.
        EXPECT_EQ(form.Query()->State(), dsInsert);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Section(c.Section).Table)), QStringLiteral("0"));
    }
    // Filled in, the rows post with their new-row values; the unsealed check takes its date's year.
    TQA unsealed(6, 0);
    ASSERT_TRUE(unsealed.SetFormVariables());
    unsealed.Query()->Append();
    unsealed.Query()->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(March1);
    unsealed.Query()->FieldByName(QStringLiteral("HarvDestID"))->SetAsInteger(60);
    EXPECT_TRUE(unsealed.PostPending());
    // Neither ClientID nor Year was set here: the client comes with the new row, and 2026 comes
    // from the date.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, Year, HarvDestID FROM UnsealedStorage")),
              QStringList{QStringLiteral("1|2026|60")});
    TQA grain(4, 0);
    ASSERT_TRUE(grain.SetFormVariables());
    grain.Query()->Append();
    grain.Query()->FieldByName(QStringLiteral("Year"))->SetAsString(QStringLiteral("2025"));
    grain.Query()->FieldByName(QStringLiteral("HarvDestID"))->SetAsInteger(60);
    EXPECT_TRUE(grain.PostPending());
    // The date defaults to today, and the three costs are stored as 0, not left null.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Year, HarvDestID, TheDate, ChemCst, LabourCst, TotCst FROM InvChemRecs")),
              QStringList{QStringLiteral("2025|60|%1|0|0|0").arg(SysUtils::DateToStr(SysUtils::Date()))});
}

TEST_F(QARegisterTest, TheServiceScheduleFollowsEachBasis)
{
    // Job 801 is a service (action 3) at 10000, and job 802 an odometer update (action 4) at
    // 10300. The next service counts from the first, the highest reading comes from the second.
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, OdometerStart) "
                              "VALUES (801, 1, 3, 21, %1, 10000), (802, 1, 4, 21, %1, 10300)")
                   .arg(March1));
    // Hours from actual rows only: 120.6 worked, the 500 planned hours do not count.
    EXPECT_DOUBLE_EQ(MachineTotalHours(20), 120.6);
    // Tractor: 120.6 hours worked + 250 gives 370.6, shown as 370. Truck: the service at 10000 +
    // 500 gives 10500, and the later update to 10600 still shows 10500 because an update does not
    // restart the interval. Pump: 1 March + 30 days is 31 March. Action 5 on the tractor has no
    // next service, and the boom has no type, so its basis is empty as well.
    const struct {
        TScheduleRow Row;
        const char *Odometer, *Basis, *Due;
    } cases[] = {
        {{20, 900, 3, March1, 0}, "N/A", "Hours Worked", "370"},
        {{20, 900, 5, March1, 0}, "N/A", "Hours Worked", ""},
        {{21, 801, 3, March1, 10000}, "10000", "Odometer Increments", "10500"},
        {{21, 900, 4, March1, 10600}, "10600", "Odometer Increments", "10500"},
        {{22, 900, 3, March1, 0}, "N/A", "Days", "31/03/2026"},
        {{23, 900, 3, March1, 0}, "N/A", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Due);
        const TScheduleCells cells = ScheduleFor(c.Row);
        EXPECT_EQ(cells.Odometer, QLatin1String(c.Odometer));
        EXPECT_EQ(cells.Basis, QLatin1String(c.Basis));
        EXPECT_EQ(cells.NextDue, QLatin1String(c.Due));
    }
    EXPECT_EQ(MachineService(23).Basis, ibNone);
    // The highest reading counts updates as well as services. A machine without any reading gives
    // null, not 0.
    EXPECT_EQ(HighestOdometer(21), QVariant(10300.0));
    EXPECT_TRUE(HighestOdometer(20).isNull());
    // The upper bound is the highest reading plus twice the next service value: 10300 + 2 * 10500
    // = 31300. With no next service there is nothing to scale by, so a fixed large maximum
    // applies.
    EXPECT_DOUBLE_EQ(OdometerMaximum(10300, 10500), 31300);
    EXPECT_DOUBLE_EQ(OdometerMaximum(10300, 0), 99999999);

    // An odometer update past the next service warns and still posts; a service stores the worked hours.
    TQA form(7, 0);
    ASSERT_TRUE(form.SetFormVariables());
    // Job 801 has to be the current row, because the two schedule fields read below are those of
    // the dataset's current row.
    ASSERT_TRUE(form.Query()->Locate(QStringLiteral("JobNo"), 801));
    EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("IntervalBasis"))->AsString(), QStringLiteral("Odometer Increments"));
    EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("NextServiceDue"))->AsString(), QStringLiteral("10500"));
    SaveShot(&form, QStringLiteral("qa-section-7-schedule.png"));
    // Choosing the truck starts its reading at the highest recorded one, as a service.
    form.Query()->Append();
    form.Query()->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(21);
    EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("OdometerStart"))->AsFloat(), 10300);
    EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("Action"))->AsInteger(), 3);
    // The bounds are a pointer, so the test stops here if there are none. The minimum of 10300
    // keeps a new reading from falling below the highest recorded one.
    ASSERT_NE(form.Grid()->NumberBounds(QStringLiteral("OdometerStart")), nullptr);
    EXPECT_EQ(form.Grid()->NumberBounds(QStringLiteral("OdometerStart"))->Minimum, 10300);
    EXPECT_EQ(form.Grid()->NumberBounds(QStringLiteral("OdometerStart"))->Maximum, 10300 + 2 * 10500);
    // Choosing the truck set the action to a service, so it is changed to an odometer update. The
    // reading of 10600 is inside the bounds of 10300 to 31300 but past the 10500 at which the
    // service is due, which brings the warning.
    form.Query()->FieldByName(QStringLiteral("Action"))->SetAsInteger(4);
    form.Query()->FieldByName(QStringLiteral("OdometerStart"))->SetAsFloat(10600);
    EXPECT_TRUE(form.PostPending());
    // The whole list is compared, so the warning must have come exactly once, with the reading,
    // the machine's name and the due value filled in.
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Please Note: The currently entered Odometer reading of ...\n\n10600\n\nfor the "
                                         "Machine ... \n\n\"Truck \"Big\"\"\n\nexceeds the next scheduled service value "
                                         "of ...\n\n10500")});
    // A service on a machine counted in hours: it has no odometer reading, and the total of 120.6
    // is stored with its decimal, unlike the due value, which is shown as a whole number.
    form.Query()->Append();
    form.Query()->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(20);
    form.Query()->FieldByName(QStringLiteral("Action"))->SetAsInteger(3);
    EXPECT_TRUE(form.PostPending());
    // The two seeded rows are left out. "-" marks a missing value: the tractor has no reading and
    // the truck's update has no hours.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodID, Action, OdometerStart, Hours FROM MachineryQARecs WHERE JobNo "
                                       "NOT IN (801, 802) ORDER BY MethodID")),
              (QStringList{"20|3|-|120.6", "21|4|10600|-"}));
}

TEST_F(QARegisterTest, ACalibrationMovesTheLastCalibrationDateOnOnlyWhenLater)
{
    TQA form(7, 0);
    ASSERT_TRUE(form.SetFormVariables());
    // Action 1 is a calibration. The boom starts at March1, so a date 5 days earlier changes
    // nothing and one 5 days later replaces it; the two cases share that row and depend on their
    // order. The tractor has no date yet and takes the first one. The pump's action 3 is a service
    // and leaves its date null.
    const struct {
        int Method, Action, Day, Stored; // 0: none
    } cases[] = {{23, 1, March1 - 5, March1}, {23, 1, March1 + 5, March1 + 5}, {20, 1, March1, March1},
                 {22, 3, March1, 0}};
    for (const auto &c : cases) {
        form.Query()->Append();
        form.Query()->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(c.Method);
        form.Query()->FieldByName(QStringLiteral("Action"))->SetAsInteger(c.Action);
        form.Query()->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(c.Day);
        EXPECT_TRUE(form.PostPending());
        // Scalar gives dates as text and a null as "<null>", so the expected value is built in the
        // same form.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT LastCalibrationDate FROM WorkList WHERE MethodID = %1").arg(c.Method)),
                  c.Stored ? SysUtils::DateToStr(c.Stored) : QStringLiteral("<null>"));
    }
}

TEST_F(QARegisterTest, ATreatmentsLabourIsMirroredAndWrittenBackWhole)
{
    // WorkRecsKey 5001 ties the treatment to its labour rows; JobNo plays no part in that link.
    ExecValues(QStringLiteral("INSERT INTO InvChemRecs (ClientID, JobNo, Year, HarvDestID, TheDate, WorkRecsKey, "
                              "ChemCst, LabourCst, TotCst) VALUES (1, 901, '2025', 60, %1, 5001, 0, 0, 0)")
                   .arg(March1));
    // Labourer 40 has two rows, at 50 / 2 = 25 and 40 / 1 = 40 an hour. The mirror adds them up to
    // 3 hours and 90, but takes the larger rate of 40, not the average of 30. Labourer 41 has a
    // cost but no hours, so his rate is 0 and nothing is divided by zero.
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) VALUES "
                              "(1, 5001, 40, 2, 50, 'U1'), (1, 5001, 40, 1, 40, 'U2'), (1, 5001, 41, 0, 15, 'U3')"));
    TQA form(4, 0);
    ASSERT_TRUE(form.SetFormVariables());
    form.Query()->First();
    // One row per labourer: summed hours and cost, the largest cost per hour of rows with hours.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrId, HoursWorked, TotalCost, Rate, URI FROM LabrRecsWork "
                                       "ORDER BY LabrId"),
                        true),
              (QStringList{"5001|40|3|90|40|U1", "5001|41|0|15|0|U3"}));
    // The two rows of labourer 40 are told apart by cost, highest first, so the text has one fixed
    // order.
    const QString before = QStringLiteral("40|2|50,40|1|40,41|0|15");
    // Reads the stored labour rows, not the LabrRecsWork mirror, so it shows what a write-back
    // really changed.
    const auto labour = [this] {
        return QueryRows(QStringLiteral("SELECT LabrID, HoursWorked, TotalCost FROM LabrRecs WHERE WorkRecsKey = 5001 "
                                        "ORDER BY LabrID, TotalCost DESC"))
            .join(u',');
    };
    // Opening the section and filling the mirror must not have touched the stored rows.
    ASSERT_EQ(labour(), before);
    // A fault half-way through the write-back leaves the old rows.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LabrRecs WHEN NEW.LabrID = 41 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    // A change to the water percentage alone is enough: posting the treatment also writes its
    // mirrored labour back.
    form.Query()->Edit();
    form.Query()->FieldByName(QStringLiteral("PcWater"))->SetAsFloat(12.5);
    EXPECT_ANY_THROW(form.Query()->Post());
    // All three old rows are still there, so both the removal of the old rows and any insert made
    // before the fault were undone.
    EXPECT_EQ(labour(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    // After the failed post the dataset may still be editing or may have left that state. Posting
    // again covers the first case; in the second the write-back is called directly, so the check
    // below holds either way.
    if (Global::IsEditOrInsert(form.Query()))
        form.Query()->Post();
    else
        ReplaceTreatmentLabour(5001, MirroredLabour(5001));
    // The write-back replaces the rows by the mirror's: labourer 40's two rows become one with 3
    // hours and 90.
    EXPECT_EQ(labour(), QStringLiteral("40|3|90,41|0|15"));
}

TEST_F(QARegisterTest, TheVarietiesDeliveredIntoTheSiloFollowTheSeasonAndSilo)
{
    // Farm, paddock, crop and variety names are needed because the list shows names, while the
    // delivery rows hold only their IDs.
    ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
    ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 11, 'Creek'), (1, 1, 12, "
                              "'Hill')"));
    ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat'), (1, 2, 'Barley')"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 101, 1, "
                              "'Scepter'), (1, 102, 2, 'Spartacus')"));
    // The ampersand in the silo's name tests how the label above the list writes it.
    ExecValues(QStringLiteral("UPDATE HarDsLst SET Destination = 'Silo 1 & 2' WHERE HarvDestID = 60"));
    // Actual deliveries (twice from the hill), a planned one, another season's and another silo's.
    ExecValues(QStringLiteral(
        "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, Year, PABRID, CropID, VarietyID, HarvDestID) VALUES "
        "(1, 1, 12, '2025', 0, 1, 101, 60), (1, 2, 12, '2025', NULL, 1, 101, 60), (1, 3, 11, '2025', 0, 2, 102, 60), "
        "(1, 4, 11, '2025', 5, 1, 101, 60), (1, 5, 11, '2024', 0, 1, 101, 60), (1, 6, 11, '2025', 0, 1, 101, 61)"));
    // Inventory rows carry no season column: the year of their date decides, so the first belongs
    // to 2025 and the second to 2024. LocID 60 is the silo.
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, TheDate, VarietyID, LocID, Quantity) VALUES (1, %1, 102, 60, "
                              "5), (1, %2, 101, 60, 5)")
                   .arg(int(SysUtils::EncodeDate(2025, 6, 1)))
                   .arg(int(SysUtils::EncodeDate(2024, 6, 1))));
    // Jobs 1 and 2 come from the same paddock and variety and merge into one Hill row; the null
    // PABRID of job 2 counts as actual, just like 0. Job 4 is planned, job 5 is another season's
    // and job 6 another silo's, so all three drop out. The inventory row has no farm or paddock,
    // and those columns stay empty.
    QStringList rows;
    for (const QStringList &r : DeliveredVarieties(QStringLiteral("2025"), 60))
        rows << r.join(u'|');
    EXPECT_EQ(rows, (QStringList{"Harvest Deliveries|Home|Creek|Barley|Spartacus", "Harvest Deliveries|Home|Hill|Wheat|Scepter",
                                 "Inventory|||Barley|Spartacus"}));
    // A season that is not a number gives an empty list, not an error, so a half-typed year does
    // no harm.
    EXPECT_TRUE(DeliveredVarieties(QStringLiteral("20x5"), 60).isEmpty());
    // The ampersand is doubled in the label text. With false as the second argument the silo's
    // name is left off and only the fixed words remain.
    EXPECT_EQ(DeliveredVarietiesLabel(QStringLiteral("A & B"), true),
              QStringLiteral("Crop Varieties delivered into Inventory Storage : A && B"));
    EXPECT_EQ(DeliveredVarietiesLabel(QStringLiteral("A"), false), QStringLiteral("Crop Varieties delivered into Inventory Storage : "));

    // On the screen: a new row's silo and season fill the list as they are chosen.
    TQA form(4, 0);
    ASSERT_TRUE(form.SetFormVariables());
    EXPECT_EQ(form.Varieties()->rowCount(), 0);
    form.Query()->Append();
    form.Query()->FieldByName(QStringLiteral("HarvDestID"))->SetAsInteger(60);
    // The silo alone is not enough; the list fills once the season is there too.
    EXPECT_EQ(form.Varieties()->rowCount(), 0);
    form.Query()->FieldByName(QStringLiteral("Year"))->SetAsString(QStringLiteral("2024"));
    // For 2024 these are job 5 and the inventory row dated 1 June 2024.
    EXPECT_EQ(form.Varieties()->rowCount(), 2);
    EXPECT_EQ(form.VarietiesLabel()->text(), QStringLiteral("Crop Varieties delivered into Inventory Storage : Silo 1 & 2"));
    SaveShot(&form, QStringLiteral("qa-section-4-varieties.png"));
    form.Query()->Cancel();
    // Cancelling leaves no current treatment, so the list must empty and not keep the cancelled
    // row's varieties.
    EXPECT_EQ(form.Varieties()->rowCount(), 0);
}

TEST_F(QARegisterTest, DetailRowsLeaveWithACancelledOrDeletedRow)
{
    // Gives three row counts as "detail/target/batch". The last two tables are shared by both
    // sections, so rows left by one half of the test also count in the other.
    const auto details = [this](const char *Table) -> QString {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table))) + u'/' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsTgt")) + u'/' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsBatch"));
    };
    // Adds one chemical to a job, with a linked row in each shared table. Key serves as both
    // ChemRecsKey and BatchID: the target row is found by the key alone, the batch row by job and
    // batch together.
    const auto addDetails = [this](const char *Table, int Job, int Key) {
        ExecValues(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, ConId, ChemRecsKey, BatchID) VALUES (1, %2, 5, %3, %3)")
                       .arg(QLatin1String(Table))
                       .arg(Job)
                       .arg(Key));
        ExecValues(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey) VALUES (1, %1)").arg(Key));
        ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID) VALUES (1, %1, %2)").arg(Job).arg(Key));
    };
    // A new grain treatment with chemicals picked, cancelled.
    TQA grain(4, 0);
    ASSERT_TRUE(grain.SetFormVariables());
    grain.Query()->Append();
    // The job number exists as soon as the row is appended, before any post, which is why
    // chemicals can be stored for a treatment that is then cancelled.
    const int job = grain.Query()->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    addDetails("InvChemRecsDet", job, 7001);
    addDetails("InvChemRecsDet", 12345, 7002); // another treatment's
    grain.Query()->Cancel();
    // One row is left in each table, that of job 12345: the cancel took all three rows of its own
    // job and nothing else.
    EXPECT_EQ(details("InvChemRecsDet"), QStringLiteral("1/1/1"));
    // An unsealed check deleted, with its cover chemicals.
    ExecValues(QStringLiteral("INSERT INTO UnsealedStorage (ClientID, JobNo, TheDate, HarvDestID, Year) VALUES (1, 950, "
                              "%1, 60, '2026')")
                   .arg(March1));
    addDetails("UnsealedStorageDet", 950, 7003);
    TQA unsealed(6, 0);
    ASSERT_TRUE(unsealed.SetFormVariables());
    // An empty query would leave nothing to delete, and the counts below would then mislead.
    ASSERT_FALSE(unsealed.Query()->IsEmpty());
    unsealed.Query()->Delete();
    // The check's own detail row is gone. The 1/1 still counted belongs to job 12345 from the
    // first half.
    EXPECT_EQ(details("UnsealedStorageDet"), QStringLiteral("0/1/1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM UnsealedStorage")), QStringLiteral("0"));
    EXPECT_EQ(ChemicalsSummary(0), QStringLiteral("(space)"));
    EXPECT_EQ(ChemicalsSummary(3), QStringLiteral("(3 Selected)"));
}

TEST_F(QARegisterTest, PickedChemicalsSetTheCostAndSummaryAndGoWithACancelledRow)
{
    QVariantList asked;
    // Takes the place of the chemical picker. Like a real pick it stores the chosen rows itself,
    // then returns whether it was accepted, the total cost and the number picked: 30 + 12.5 = 42.5
    // for 2 chemicals.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPickAppliedChemicals"), [&asked, this](const QVariantList &Args) {
        asked = Args;
        ExecValues(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, ConId, Cost) VALUES (1, %2, 5, 30), (1, %2, 6, 12.5)")
                       .arg(Args.value(0).toString())
                       .arg(Args.value(1).toInt()));
        return QVariant(QVariantList{true, 42.5, 2});
    });
    // The registered function holds a reference to a local, so it must go when the test ends. The
    // guard also runs when a failed ASSERT returns early.
    const auto restore = qScopeGuard([] { ScafoldCommands::RegisterScreen(QStringLiteral("ShowPickAppliedChemicals"), {}); });
    // Both sections use the same picker with their own field and detail table. Unsealed storage
    // has no labour cost field, shown as "-".
    const struct {
        int Section;
        const char *Field, *Table, *Costs;
    } cases[] = {{4, "Chems", "InvChemRecsDet", "42.5|0|42.5"}, {6, "CoverChems", "UnsealedStorageDet", "42.5|-|42.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Table);
        TQA form(c.Section, 0);
        ASSERT_TRUE(form.SetFormVariables());
        form.Query()->Append();
        const int job = form.Query()->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        ASSERT_TRUE(form.Grid()->OpenCellDialog(form.Query()->FieldByName(QLatin1String(c.Field))));
        // The picker receives the detail table's name, the job number and the row's date as a
        // whole day number, here today's default.
        EXPECT_EQ(asked, (QVariantList{QLatin1String(c.Table), job, double(int(SysUtils::Date()))}));
        EXPECT_EQ(form.Query()->FieldByName(QLatin1String(c.Field))->AsString(), QStringLiteral("(2 Selected)"));
        // The total is chemicals plus labour where there is labour: 42.5 + 0. FindField is asked
        // first because one of the two tables lacks that field.
        const QString costs = form.Query()->FieldByName(QStringLiteral("ChemCst"))->AsString() + u'|' +
                              (form.Query()->FindField(QStringLiteral("LabourCst"))
                                   ? form.Query()->FieldByName(QStringLiteral("LabourCst"))->AsString()
                                   : QStringLiteral("-")) +
                              u'|' + form.Query()->FieldByName(QStringLiteral("TotCst"))->AsString();
        EXPECT_EQ(costs, QLatin1String(c.Costs));
        // The picked rows are already stored while the treatment itself is not yet posted, so the
        // cancel below has to remove them.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE JobNo = %2").arg(QLatin1String(c.Table)).arg(job)),
                  QStringLiteral("2"));
        form.Query()->Cancel();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.Table))), QStringLiteral("0"));
    }
}

TEST_F(QARegisterTest, ServicesAndProductsAreKeptUniqueAndDeletedWithTheirVendorRecords)
{
    // Quotes, a semicolon and the wildcards "%", "_" and "*" must all be taken as plain text, both
    // when stored and when compared.
    const QString hostile = QStringLiteral("Grain \"fumigation\" O'Neil; 5%_*");
    const int fumigation = AddServiceProduct(hostile);
    const int seed = AddServiceProduct(QStringLiteral("Seed"));
    EXPECT_EQ(ServiceNameTaken(QStringLiteral("SEED")),
              QStringLiteral("Service / Product Name\n\n\"SEED\" already exists\n\nPlease try again."));
    // Passing a service's own ID leaves it out of the search, so it can keep its name or change
    // only its case.
    EXPECT_TRUE(ServiceNameTaken(QStringLiteral("SEED"), seed).isEmpty());
    // The whole name is compared: "Grain" is merely the beginning of an existing one and is free.
    EXPECT_TRUE(ServiceNameTaken(QStringLiteral("Grain")).isEmpty());
    EXPECT_FALSE(ServiceNameTaken(hostile.toUpper()).isEmpty());
    // Jobs 1 and 2 belong to Seed and job 3 to the other service, so deleting Seed must leave job
    // 3 alone.
    ExecValues(QStringLiteral("INSERT INTO ApprovedSuppRec (ClientID, JobNo, ServiceProdID, SupplierID) VALUES (1, 1, %1, "
                              "70), (1, 2, %1, 70), (1, 3, %2, 70)")
                   .arg(seed)
                   .arg(fumigation));

    // Through the list: a duplicate refused, a rename, a delete on Yes.
    QStringList answers{QStringLiteral("seed"), QStringLiteral("Seed grain"), QString::fromUtf8("Ölsaat")};
    // Replaces the name prompt. Each prompt takes the next answer, in the order add, edit, add, so
    // the clicks below must ask exactly three times.
    QAForms::AskName() = [&answers](const QString &, const QString &, QString &Value) {
        Value = answers.takeFirst();
        return true;
    };
    KeyForms::SetModalRunner([this](QDialog *Dialog) {
        auto *list = Dialog->findChild<QListWidget *>(QStringLiteral("lstServices"));
        Dialog->findChild<QPushButton *>(QStringLiteral("btnAdd"))->click(); // "seed": taken
        EXPECT_EQ(list->count(), 2);
        list->setCurrentRow(1); // Seed
        // Takes the second answer and renames Seed to "Seed grain"; the following add takes
        // "Ölsaat".
        Dialog->findChild<QPushButton *>(QStringLiteral("btnEdit"))->click();
        Dialog->findChild<QPushButton *>(QStringLiteral("btnAdd"))->click();
        SaveShot(Dialog, QStringLiteral("qa-services.png"));
        // The row is found by its text, since the rename and the add may have changed the order of
        // the list.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == QLatin1String("Seed grain"))
                list->setCurrentRow(i);
        // Set just before the delete, so that this Yes answers the confirmation and not an earlier
        // message.
        Shell.MessageAnswers = {VekMessage::mrYes};
        Dialog->findChild<QPushButton *>(QStringLiteral("btnDelete"))->click();
        return int(QDialog::Accepted);
    });
    QAForms::ShowServiceProductList(0);
    // The prompt refers to the local list of answers and must not outlive it.
    QAForms::AskName() = nullptr;
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ServiceProd FROM ServiceProdList ORDER BY ServiceProd")),
              (QStringList{hostile, QString::fromUtf8("Ölsaat")}));
    // The vendor records of the deleted service, jobs 1 and 2, went with it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM ApprovedSuppRec")), QStringList{"3"});
    ASSERT_FALSE(MessageTexts().isEmpty());
    EXPECT_EQ(MessageTexts().first(),
              QStringLiteral("Please Note: Service / Product Name\n\n\"seed\" already exists\n\nPlease try again."));
    EXPECT_EQ(MessageTexts().last(),
              QStringLiteral("Confirmation: Are you sure you want to delete Seed grain?\n\nIf you select \"Yes\" then all "
                             "records containing this Service / Product will be permanently removed."));
    // A failure half-way leaves both.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON ServiceProdList BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    // The trigger refuses to delete the service itself, so its vendor record of job 3 may be gone
    // only if both deletions were not one unit.
    EXPECT_ANY_THROW(DeleteServiceProduct(fumigation));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM ApprovedSuppRec")), QStringList{"3"});
}

TEST_F(QARegisterTest, AMemoCellIsEditedWithItsLinkedDocuments)
{
    ExecValues(QStringLiteral("INSERT INTO CorrectiveActionRec (ClientID, JobNo, TheDate) VALUES (1, 990, %1)").arg(March1));
    QString typed = QStringLiteral("Auger \"jammed\"; 50% O'Neil_*");
    QString linked = QStringLiteral("report.pdf");
    // Replaces the notes editor. It refers to typed and linked, so changing those two variables
    // changes what the next opening enters. The rich text box for linked documents may be null and
    // is checked first.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int, QTextEdit *Rich, const QString &) {
        Lines.SetText(typed);
        if (Rich)
            Rich->setPlainText(linked);
        return true;
    };
    const auto restore = qScopeGuard([] { Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr; });
    TQA form(1, 0);
    ASSERT_TRUE(form.SetFormVariables());
    form.Query()->First();
    ASSERT_TRUE(form.Grid()->OpenCellDialog(form.Query()->FieldByName(QStringLiteral("Cause"))));
    // Trimmed, so that a line break at the end of the stored text does not matter.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cause FROM CorrectiveActionRec")).trimmed(), typed);
    // Checked by content only, since the stored documents may hold more than the bare text.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT LinkedDocuments_Cause FROM CorrectiveActionRec")).contains(linked));
    // The edited cell posts its row by itself; the user does not have to save the grid row as
    // well.
    EXPECT_EQ(form.Query()->State(), dsBrowse);
    // A memo of blanks counts as empty: both the text and its linked documents end up without a
    // value.
    typed = QStringLiteral("  ");
    linked.clear();
    ASSERT_TRUE(form.Grid()->OpenCellDialog(form.Query()->FieldByName(QStringLiteral("Cause"))));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Cause, LinkedDocuments_Cause FROM CorrectiveActionRec")),
              QStringList{QStringLiteral("-|-")});
}

TEST_F(QARegisterTest, TheEntryPointsOpenTheirSectionAndMask)
{
    QList<QPair<QString, QStringList>> opened;
    // Records each register that opens and closes it at once as cancelled, so the calls below
    // return. The cast skips any dialog that is not a register.
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        if (auto *form = dynamic_cast<TQA *>(Dialog))
            opened.append({form->windowTitle(), VisibleTools(*form)});
        return int(QDialog::Rejected);
    });
    // Cleared first, so that the screen found below is the one that Register has just added.
    ScafoldCommands::ResetScreens();
    MachineryForms::Register(ScafoldCommands::RegisterScreen);
    // The arguments are the section and the mask. The same register is opened through the screen
    // table here and by a direct call on the next line.
    ScafoldCommands::FindScreen(QStringLiteral("ShowQualityAssuranceRecords"))({8, -1});
    MachineryScreens::ShowQualityAssuranceRecords(7, 14);
    Version::Flags().Horticulture = true;
    ScafoldCommands::FindScreen(QStringLiteral("ShowQualityAssuranceRecords"))({4, -1});
    ScafoldCommands::ResetScreens();
    // -1 reads as every bit set; 14 enables staff, silos and vendors only.
    EXPECT_EQ(opened, (QList<QPair<QString, QStringList>>{
                          {QStringLiteral("Water Source Monitoring Records"), {}},
                          {QStringLiteral("Machinery Quality Assurance Records"),
                           {"Maintain Machinery List... (off)", "Maintain Staff and Contractors..."}},
                          {QStringLiteral("Quality Assurance Document Register"), {"Maintain Staff and Contractors..."}}}));
    // An error on opening could be caught and reported without failing the test, so the traps are
    // checked as well.
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    // Without write access to the cropping records nothing can be changed.
    UserCaps::Permissions()->Cropping->SetWrite(false);
    // Starts as true, so the check at the end also fails if the dialog never opened.
    bool addEnabled = true;
    KeyForms::SetModalRunner([&addEnabled](QDialog *Dialog) {
        addEnabled = Dialog->findChild<QPushButton *>(QStringLiteral("btnAdd"))->isEnabled();
        return int(QDialog::Rejected);
    });
    QAForms::ShowQualityAssuranceRecords(3, 0);
    EXPECT_FALSE(addEnabled);
}

} // namespace
