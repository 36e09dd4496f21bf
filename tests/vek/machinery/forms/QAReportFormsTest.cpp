// The quality-assurance reports' option form: the reports of each group, the step 2 list and the dates by report;
// the own listings read page by page (grain treatments, unsealed storage with its cover chemicals and notes,
// machinery records with and without scheduling, the maintenance schedule from actual hours, water sources), the
// schedule against its control image; the standard reports through their StandardReports rows; the entry points.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/machinery/QAReportsFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/DatePanel.h"
#include "platform/report/QRPreview.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "vek/machinery/forms/QAForms.h"
#include "vek/machinery/forms/QAReportForms.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using QAReportsFixture::March1;

namespace {

// Drives the quality-assurance report selector the way a user would and checks what reaches the
// preview. SetUp fills the data, fixes the clock and registers a recorder as the preview handler.
// Each test then opens a selector for a group, and Generate picks a report, names and dates and
// presses the button, after which the test reads titles, rows and texts back from the recorder.
// The recorder, the option flags and the program clock are shared by the forms a test opens, so a
// change made for one form also holds for the next until it is undone.
class QAReportFormsTest : public TVekDataFixture {
protected:
    // The base fixture goes first because the fill and the seed write into what it prepares. The
    // scheduling flag is saved before it is forced on, so that TearDown can put back the value the
    // test run started with. The recorder is new for each test, which is why the tests can count
    // its calls from zero.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_scheduling = ProgramOptions::Flags().MachMaintenaceAndScheduling;
        ProgramOptions::Flags().MachMaintenaceAndScheduling = true;
        QAReportsFixture::Fill();
        LoadSeed(QStringLiteral("StandardReportsQA.xml"));
        // Today: 10 April 2026, past the fire pump's service due on 31 March.
        SysUtils::SetProgramClock([] { return TDateTime(March1 + 40 + 0.5); });
        Recorder = std::make_shared<TPdfRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    // The handler, modal runner, clock and flags live outside the fixture and would carry over
    // into later tests. They are therefore reset here, even by tests that never changed them, and
    // before the base fixture takes its own part down.
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        SysUtils::SetProgramClock(nullptr);
        ProgramOptions::Flags().MachMaintenaceAndScheduling = m_scheduling;
        Version::Flags().Horticulture = false;
        TVekDataFixture::TearDown();
    }

    // A group of -1 opens the combined selector, other numbers the selector of one register. Group
    // numbers are not the tens of the report codes: group 4 offers report 50, group 7 offers 80
    // and 81, and group 8 offers 90. Pending events are processed before returning, so work queued
    // by showing the form is done when a test reads its controls.
    std::unique_ptr<TREPQAReports> Open(int Group)
    {
        auto form = T_ReportSelector::Create<TREPQAReports>(Group);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Returns the texts by value and in display order, so it can be used on a form that lives only
    // for one expression, as in Entries(*Open(8)).
    static QStringList Entries(const TREPQAReports &Form)
    {
        QStringList list;
        for (int i = 0; i < Form.cbReportList->count(); ++i)
            list << Form.cbReportList->itemText(i);
        return list;
    }
    static QStringList Items(const TREPQAReports &Form)
    {
        QStringList list;
        for (int i = 0; i < Form.AvailableItems->count(); ++i)
            list << Form.AvailableItems->item(i)->text();
        return list;
    }
    // Chooses the report, every name of its list (or the named ones) and March, and generates it.
    void Generate(TREPQAReports &Form, int Code, const QStringList &Names = {})
    {
        // Reports are found by the code stored as item data, not by position, since the position
        // depends on the group and the flags. A code the list does not hold gives index -1, which
        // leaves nothing chosen.
        Form.cbReportList->setCurrentIndex(Form.cbReportList->findData(Code));
        // Called directly because the combo box emits no change when the index stays the same, as
        // with a group that has a single report. It has to run before the names are selected,
        // since the step 2 list depends on the report.
        Form.cbReportListChange();
        for (int i = 0; i < Form.AvailableItems->count(); ++i)
            Form.AvailableItems->item(i)->setSelected(Names.isEmpty() ||
                                                      Names.contains(Form.AvailableItems->item(i)->text()));
        // The range is set for reports that hide the dates as well. March1 + 30 is 31 March, so
        // the range covers the whole month with both end days named.
        Form.DatePanel1->SetFromDate(March1);
        Form.DatePanel1->SetToDate(March1 + 30);
        Form.btDoItClick();
    }

    // Owned jointly with the preview registration, so a test can still read the results after the
    // form that printed them is gone.
    std::shared_ptr<TPdfRecorder> Recorder;
    bool m_scheduling = true;
};

TEST_F(QAReportFormsTest, EachGroupsReportsWithTheirListsAndDates)
{
    // The combined selector has twelve reports and leaves out the grain treatments (50) and the
    // water sources (90), which are reached through groups 4 and 8.
    auto all = Open(-1);
    EXPECT_EQ(all->windowTitle(), QStringLiteral("Quality Assurance Reports"));
    EXPECT_EQ(all->cbReportList->count(), 12);
    EXPECT_EQ(all->cbReportList->currentIndex(), 0);
    EXPECT_FALSE(Entries(*all).contains(QStringLiteral("Water Source Monitoring : For Selected Water Source")));
    SaveShot(all.get(), QStringLiteral("qa-report-selector.png"));
    const struct {
        int Code;
        const char *Step2;
        QStringList Items;
        bool Dates;
    } cases[] = {
        {10, "Step &2 : Document Type Selection", {"Records", "System", "Work Procedures"}, true},
        {20, "Step &2 : Staff Selection", {"Al", "Jo O'Neil \"JJ\""}, true},
        {30, "Step &2 : Service/Product Selection", {"Fumigation", "Spraying \"wet\""}, false},
        {31, "Step &2 : Vendor Selection", {"Seeds; R_Us 5%"}, false},
        {41, "Step &2 : Conductor Selection", {"Seeds; R_Us 5%"}, true},
        // Storage silos: on-farm inventory stores and off-farm stores that are not; every destination for 60.
        {60, "Step &2 : Storage Silo Selection", {"Bunker", "Shed", "Silo 1"}, true},
        {70, "Step &2 : Storage Silo Selection", {"Bunker", "Silo 1"}, true},
        {80, "Step &2 : Machinery Selection", {"Boom", "Fire Pump", "Tractor 90", "Truck"}, true},
        {81, "Step &2 : Machinery Selection", {"Boom", "Fire Pump", "Tractor 90", "Truck"}, false},
    };
    // One form is switched through all the cases, so a title, list or date box left over from the
    // previous report would show up as a failure in the next.
    for (const auto &c : cases) {
        all->cbReportList->setCurrentIndex(all->cbReportList->findData(c.Code));
        all->cbReportListChange();
        EXPECT_EQ(all->grpSelect_1->title(), QLatin1String(c.Step2)) << c.Code;
        EXPECT_EQ(Items(*all), c.Items) << c.Code;
        // isHidden tells whether the box itself was hidden, whatever the state of its parents,
        // which isVisible would mix in.
        EXPECT_EQ(!all->grpDateSelection->isHidden(), c.Dates) << c.Code;
        EXPECT_TRUE(all->grpSelect_2->isHidden()) << c.Code;
        EXPECT_EQ(all->TheStory->text(), QStringLiteral("Quality Assurance Records Report")) << c.Code;
    }
    auto grain = Open(4);
    EXPECT_EQ(Entries(*grain), QStringList{"Grain Storage Treatments : Ordered by Storage Silo"});
    EXPECT_TRUE(grain->TheStory->text().endsWith(QStringLiteral("The report groups records by Storage Silo.")));
    EXPECT_EQ(Entries(*Open(8)), QStringList{"Water Source Monitoring : For Selected Water Source"});
    EXPECT_EQ(Items(*Open(8)), (QStringList{"Bore 1", "Dam"}));
    // The flag is cleared before the form is opened, and the new form's list then loses the
    // schedule (81) and keeps only report 80. TearDown restores the flag.
    ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
    EXPECT_EQ(Entries(*Open(7)), QStringList{"Machinery QA Maintenance : For Selected Machine"});
}

TEST_F(QAReportFormsTest, TheOwnListingsPrintTheChosenNamesRows)
{
    auto form = Open(-1);
    // Begins with a space although the report titles it is added to already end with one, so the
    // expected titles hold two spaces before "Between".
    const QString between = QStringLiteral(" Between 1/03/2026 and 31/03/2026");

    // Unsealed storage: the silo's cover chemicals under its record, its notes; the bunker has neither.
    Recorder->Shot = QStringLiteral("qa-report-unsealed.png");
    Generate(*form, 70);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Unsealed Storage Maintenance Report : Listed by Storage ") + between);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSignatory")), (QStringList{"Al", "Jo O'Neil \"JJ\""}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtTheCheckStage")), (QStringList{"Post-Filling", "Pre-Filling"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtSilo")), (QStringList{"Silo 1", "Bunker"}));
    // The cover chemical lines are recognised by their tab, which separates the padded name from
    // the quantity. The count is asserted first because the checks below index into the list, and
    // it would also catch a tab in any other printed text.
    QStringList chemicals;
    for (const QString &text : Recorder->Texts)
        if (text.contains(u'\t'))
            chemicals << text;
    ASSERT_EQ(chemicals.size(), 2) << Recorder->Texts.join(u'|').toStdString();
    EXPECT_TRUE(chemicals[0].startsWith(QStringLiteral("Cover Spray "))) << chemicals[0].toStdString();
    EXPECT_TRUE(chemicals[0].endsWith(QStringLiteral("\t\t1.250  litres"))) << chemicals[0].toStdString();
    EXPECT_TRUE(chemicals[1].endsWith(QStringLiteral("\t\t0.500  litres"))) << chemicals[1].toStdString();
    // A single entry for two storages: the bunker prints no notes line at all, rather than an
    // empty one.
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtNotes")), QStringList{"Tarp patched"});
    // Names padded to the width of 30 underscores, whatever their own width.
    const QFont font;
    const QFontMetrics metrics(font);
    // One name is far narrower than the 30 underscores, the other is long, so both ends of the
    // padding are tried with the same font the line is built for.
    for (const QString &name : {QStringLiteral("W"), QStringLiteral("A much longer chemical name here")}) {
        const QString line = QAReportForms::CoverChemicalLine(font, name, 2, QStringLiteral("L"));
        const QString padded = line.section(u'\t', 0, 0);
        EXPECT_GE(metrics.horizontalAdvance(padded), metrics.horizontalAdvance(QString(30, u'_')));
        // Checks that the padding stops as soon as it is wide enough. If 30 underscores took 240
        // pixels, a name 100 and each padding character 7, twenty of them would reach exactly 240,
        // and without the last one the text would be 233, below the limit. For a name wider than
        // the underscores the limit is its own width, and the + 1 lets the strict comparison
        // accept equality.
        EXPECT_LT(metrics.horizontalAdvance(padded.chopped(1)),
                  std::max(metrics.horizontalAdvance(QString(30, u'_')), metrics.horizontalAdvance(name) + 1));
    }

    // Grain treatments: one row per chemical and target, by season and silo.
    auto grain = Open(4);
    Recorder->Shot = QStringLiteral("qa-report-grain.png");
    Generate(*grain, 50, {QStringLiteral("Silo 1")});
    // The count goes on from the unsealed storage report, because both forms print to the same
    // recorder.
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Grain Storage and Treatments Report : Listed by Silos ") + between);
    // Asserted, not just expected, because Rows[0] is read below. It also shows that choosing Silo
    // 1 alone gives a single row.
    ASSERT_EQ(Recorder->Rows.size(), 1u);
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("txtConsumable")), QStringLiteral("Fumigant \"K\""));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("txtRate")) + Recorder->Rows[0].value(QStringLiteral("txtApplUnit")),
              QStringLiteral("2.5L"));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("txtItemName")), QStringLiteral("Weevils"));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtSeason")), QStringList{"2026"});

    // Machinery records of the chosen machines in March, by machine, with the odometer column.
    auto machinery = Open(7);
    Recorder->Shot = QStringLiteral("qa-report-machinery.png");
    // The names are given with the truck first, while the report is expected to group the tractor
    // first: the order comes from the report, not from the selection.
    Generate(*machinery, 80, {QStringLiteral("Truck"), QStringLiteral("Tractor 90")});
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtGroup")), (QStringList{"Tractor 90", "Truck"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtActionTaken")),
              (QStringList{"Maintenance - Service", "Cleaning", "Maintenance - Service", "Update Odometer Reading"}));
    // Two rows belong to each machine. The tractor, which is measured in hours, leaves the column
    // empty, and the truck shows 10000 at its service and 10600 at the later reading.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtOdometerStart")), (QStringList{"", "", "10000", "10600"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDoneBy")).first(), QStringLiteral("Jo O'Neil \"JJ\""));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Odometer")));
    // A new form is opened after the flag is cleared. All four machines are chosen this time,
    // which gives six rows, and the odometer field is still there in each of them but empty, while
    // its heading is gone.
    ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
    Generate(*Open(7), 80);
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Odometer")));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtOdometerStart")), QStringList(6, QString()));
    // Set back here rather than left to TearDown, so that the rest of this test runs with
    // scheduling on.
    ProgramOptions::Flags().MachMaintenaceAndScheduling = true;

    // Water sources in March; an empty step 2 list (no water sources left) prints no rows.
    Recorder->Shot = QStringLiteral("qa-report-water.png");
    Generate(*Open(8), 90);
    Recorder->Shot.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Water Source Monitoring Report: Listed By Water Source ") + between);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtReading")), (QStringList{"4.5", "3"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtGroup")), (QStringList{"Bore 1", "Dam"}));
    // Remembered so that the check below can tell that the empty report really reached the
    // preview. Without it, empty rows could not be told from a report that was never generated.
    const int calls = Recorder->Calls;
    // The sources are deleted before the form is opened, so that its step 2 list is filled from
    // the emptied table.
    ExecValues(QStringLiteral("DELETE FROM PumpList"));
    auto none = Open(8);
    EXPECT_EQ(none->AvailableItems->count(), 0);
    Generate(*none, 90);
    EXPECT_EQ(Recorder->Calls, calls + 1);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(QAReportFormsTest, TheScheduleWorksEachMachineOutFromItsServicesAndActualHours)
{
    auto form = Open(7);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set only around this one Generate, so the recorder writes this report to a file. The
    // temporary directory is removed when the test ends, so the comparison with the control image
    // has to happen inside it.
    Recorder->PdfFile = dir.filePath(QStringLiteral("schedule.pdf"));
    Generate(*form, 81);
    Recorder->PdfFile.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    // The "as at" date comes from the program clock fixed in SetUp, not from the March range that
    // Generate enters.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Machinery Maintenance Schedule: Listed by Machine as at 10/04/2026"));
    EXPECT_TRUE(Recorder->Texts.contains(
        QStringLiteral("Please Note: Only Machines that have had prior maintenance recorded will be listed here")));
    // Machines with a service only, by name: the tractor's 1500 actual hours (not the 400 planned) pass the service
    // due at 1450; the truck's odometer passed 10500; the pump's 30 days ran out on 31 March.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMachine")), (QStringList{"Fire Pump", "Tractor 90", "Truck"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("valCurrent")), (QStringList{"", "1500 Hrs", "10600"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("valLastService")), (QStringList{"1/03/2026", "1200Hrs", "10000"}));
    // The mark follows a due value that has been passed. The tractor was serviced at 1200 hours
    // and is due at 1450, and 1500 is past that. The truck went from 10000 to a due reading of
    // 10500 and stands at 10600. The pump's 1 March plus 30 days is 31 March, before the clock's
    // 10 April.
    EXPECT_EQ(Recorder->Column(QStringLiteral("valNextDue")), (QStringList{"31/03/2026 !", "1450Hrs !", "10500 !"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRegistration")), (QStringList{"", "ABC-123", ""}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtAssetID")), (QStringList{"", "A7", ""}));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(dir.filePath(QStringLiteral("schedule.pdf")), 1, 72),
                                           QStringLiteral("qa-maintenance-schedule.png"), 0.01));
}

TEST_F(QAReportFormsTest, TheStandardReportsListTheChosenNamesRows)
{
    auto form = Open(-1);
    const QString between = QStringLiteral(" Between 1/03/2026 and 31/03/2026");
    // Each case names values from a column other than the one the report is grouped by: report 60
    // groups by silo and is checked by its signatory, 61 the other way round. The number of values
    // is also the expected number of rows, so a new case needs one value for each printed row.
    const struct {
        int Code;
        QStringList Names; // chosen in step 2 (empty: all)
        const char *Title;
        QStringList Values; // of one column, row by row
    } cases[] = {
        // System's document is dated after March.
        {10, {}, "Document Register", {"Spray log \"A\"", "Loading"}},
        {20, {}, "Corrective Action Records", {"Spill"}},
        // No dates for the approved vendors.
        {30, {}, "Approved Vendors by Service/Product", {"Seeds; R_Us 5%"}},
        {31, {}, "Approved Vendors by Vendor", {"Spraying \"wet\""}},
        {40, {"Al"}, "Training Records by Trainee", {"Chemical handling"}},
        {40, {"Jo O'Neil \"JJ\""}, "Training Records by Trainee", {}},
        {41, {}, "Training Records by Conductor", {"Al"}},
        {42, {}, "Training Records by Signatory", {"Seeds; R_Us 5%"}},
        {60, {}, "Sealed Storage Maintenance by Storage Silo", {"Al"}},
        {61, {}, "Sealed Storage Maintenance by Signatory", {"Silo 1"}},
    };
    int calls = 0;
    for (const auto &c : cases) {
        Recorder->Shot = QStringLiteral("qa-report-%1.png").arg(c.Code);
        Generate(*form, c.Code, c.Names);
        // Every case must reach the preview once, including the trainee without training in March,
        // whose report has no rows.
        ASSERT_EQ(Recorder->Calls, ++calls) << c.Code;
        EXPECT_EQ(Recorder->Rows.size(), size_t(c.Values.size())) << c.Code;
        // With no rows expected, the row count above is the whole check, and the title given in
        // the case is not compared.
        if (c.Values.isEmpty())
            continue;
        // Integer division picks out 30 and 31, the vendor reports without dates, whose title
        // stands alone. The others get the range after two spaces, as in "Document Register
        // Between 1/03/2026 and 31/03/2026".
        const QString title = QLatin1String(c.Title) + (c.Code / 10 == 3 ? QString() : QLatin1Char(' ') + between);
        EXPECT_TRUE(Recorder->Texts.contains(title)) << c.Code << Recorder->Texts.join(u'|').toStdString();
        // The printed texts that are the column's expected values, in print order (no group prints them).
        QStringList values;
        // Texts are kept in print order and repeats are not dropped, so a wrong order fails, and
        // so does a value that some other field prints as well.
        for (const QString &text : Recorder->Texts)
            if (c.Values.contains(text))
                values << text;
        EXPECT_EQ(values, c.Values) << c.Code;
    }
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(QAReportFormsTest, TheRegisteredScreenAndTheRegistersReportsButtonOpenTheirGroup)
{
    QList<QStringList> opened;
    // Stands in for running the dialog modally, so the test does not wait for a user. It notes the
    // report codes of each selector it is handed, ignores other dialogs, and answers as if the
    // user had cancelled.
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        if (auto *form = dynamic_cast<TREPQAReports *>(Dialog)) {
            QStringList entries;
            for (int i = 0; i < form->cbReportList->count(); ++i)
                entries << QString::number(form->cbReportList->itemData(i).toInt());
            opened << entries;
        }
        return int(QDialog::Rejected);
    });
    // Cleared before registering, so that the screen found below can only be the one
    // MachineryForms registers here.
    ScafoldCommands::ResetScreens();
    MachineryForms::Register(ScafoldCommands::RegisterScreen);
    ScafoldCommands::FindScreen(QStringLiteral("ShowQualityAssuranceReports"))({8});
    ScafoldCommands::FindScreen(QStringLiteral("ShowQualityAssuranceReports"))({-1});
    // Write permission is granted just for the register form, which sits in its own block so that
    // it is destroyed before the permission is withdrawn.
    UserCaps::Permissions()->Cropping->SetWrite(true);
    {
        TQA form(7, 0);
        ASSERT_TRUE(form.SetFormVariables());
        form.findChild<QPushButton *>(QStringLiteral("btnReports"))->click();
    }
    UserCaps::Permissions()->Cropping->SetWrite(false);
    ScafoldCommands::ResetScreens();
    // One entry for each opening, in order: the screen with group 8, the screen with -1, and the
    // button of the register opened for group 7, which must pass its own group on to the selector.
    EXPECT_EQ(opened, (QList<QStringList>{{"90"}, {"10", "20", "30", "31", "40", "41", "42", "60", "61", "70", "80", "81"},
                                          {"80", "81"}}));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

} // namespace
