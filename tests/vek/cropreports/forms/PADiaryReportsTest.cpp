// The paddock activities diary reports on the cropping client: the activity kinds found in the diary's columns,
// the exclusions and record kinds Generate hands the diary layer, the listing by paddocks with its calculated costs,
// sums and a job's notes once under its first row, plans only, and the by-date listing of entry 0.

#include "lib/ovcont/DatePanel.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/PADiaryReports.h"
#include "vek/cropreports/forms/PADiaryReportForms.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PADiary.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>

using namespace CroppingFixture;
using namespace PADiaryReports;

namespace {

// Sets up the area unit the diary costs are worked in and a recorder for the reports. The area
// unit object is global, so creating and freeing it must stay paired.
class PADiaryReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 1, True)"));
        // The units list is refreshed between adding the hectare row and creating the area unit
        // object, so the new unit is already listed when that object is made.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        PadGlobals::ValidatePAD(ClientID, 0, 0);
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        dbRecs::FreeGlobalAreaUnitObject();
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    // Opens the option form on one entry of its report list, with 2024 as the period. The change
    // handler is called directly after the index is set, and the dates come last so that nothing
    // done by the earlier steps replaces them.
    std::unique_ptr<TREP_PADReps> Form(int Entry)
    {
        auto form = T_ReportSelector::Create<TREP_PADReps>();
        form->FormShow();
        form->cbReportList->setCurrentIndex(Entry);
        form->cbReportListChange();
        form->DatePanel1->SetFromDate(SysUtils::EncodeDate(2024, 1, 1));
        form->DatePanel1->SetToDate(SysUtils::EncodeDate(2024, 12, 31));
        return form;
    }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(PADiaryReportsTest, TheActivitiesAreTheDiarysKindsWithRows)
{
    const QList<QPair<QString, int>> items = ActivityItems();
    ASSERT_FALSE(items.isEmpty());
    QStringList names;
    for (const auto &[name, id] : items) {
        names << name;
        // Name and ID must belong together, because the choice made by name on the form is turned
        // into exclusions by ID.
        EXPECT_EQ(name, dbRecs::GetDisplayNameForRecsID(id));
        EXPECT_GE(id, 0);
    }
    EXPECT_TRUE(names.contains(dbRecs::GetDisplayNameForRecsID(dbRecs::GetRecsIDForTableName(QStringLiteral("ChemRecs")))))
        << names.join(',').toStdString();
    // removeDuplicates returns how many entries it took out, so 0 means each activity is offered
    // once.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // None chosen: nothing left out; some chosen: the others listed.
    EXPECT_TRUE(Exclusions({1, 2, 3}, {}).none());
    // The set holds what to leave out, the opposite of what was chosen: with 2 chosen from 1, 2
    // and 3, bits 1 and 3 are set.
    const dbRecs::TRecsIDSet some = Exclusions({1, 2, 3, 70}, {2});
    EXPECT_TRUE(some.test(1) && some.test(3) && !some.test(2));
    EXPECT_EQ(some.count(), 2u); // 70 is past the set
    // The kinds are flags added together. The first gives 1, the second 4, and all three 21, which
    // leaves 16 for the third.
    EXPECT_EQ(RecordKinds(true, false, false), 1);
    EXPECT_EQ(RecordKinds(false, true, false), 4);
    EXPECT_EQ(RecordKinds(true, true, true), 21);
    const QString c = Condition(SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31), 7);
    // The two dates stay as placeholders in the condition and are filled in later, so the text
    // must hold exactly two.
    EXPECT_EQ(c.count(QLatin1String("%s")), 2);
    EXPECT_TRUE(c.endsWith(QLatin1String(" AND (ProjectID = 7)")));
    // Project -999 means no project filter, so the condition is on dates alone.
    EXPECT_FALSE(Condition(0, 1, -999).contains(QLatin1String("ProjectID")));
}

TEST_F(PADiaryReportsTest, ByPaddocksTheCostsAddUpAndAJobsNotesPrintOnce)
{
    auto form = Form(1);
    form->ShowNotes->setChecked(true);
    form->cbActuals->setChecked(true);
    form->cbPlans->setChecked(false);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Activities Diary Report : Activities Grouped by Paddocks : ") +
                                   SysUtils::DateToStr(SysUtils::EncodeDate(2024, 1, 1)) + QStringLiteral(" to ") +
                                   SysUtils::DateToStr(SysUtils::EncodeDate(2024, 12, 31)));
    // The report's total is every row's cost per area times its area, rows of no cost or area adding nothing.
    double total = 0;
    int plans = 0;
    // The report leaves its rows in the work table after the preview, which lets the test add them
    // up independently of the printed pages.
    auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT CostHa, Area, JobNo FROM PaDiaryReport"), dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // A blank or unreadable figure becomes 0 and adds nothing to the total.
        const double perHa = Global::SafeStrToFloat(rows->Field(0)->AsString(), 0);
        const double area = Global::SafeStrToFloat(rows->Field(1)->AsString(), 0);
        // A cost of 12.5 per area over 40 adds 500; a row with zero or negative area adds 0 even
        // when it has a cost.
        total += perHa != 0 && area > 0 ? perHa * area : 0;
        plans += rows->Field(2)->AsInteger() == JobPlan ? 1 : 0;
    }
    EXPECT_EQ(plans, 0);
    // Makes sure there was something to add, since a total of zero could match a report that found
    // no costs.
    EXPECT_GT(total, 0);
    const QString text = Recorder->Texts.join('|');
    // The total must appear as a whole printed text in money format, not merely as part of another
    // one.
    EXPECT_TRUE(Recorder->Texts.contains(SysUtils::Format(QStringLiteral("%m"), {total}))) << text.toStdString();
    for (const char *t : {"Farm :", "Paddock :", "Paddock Totals :", "Report Totals :", "Top"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    // Job 1's chemical and machinery rows share its notes: printed once.
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Sprayed before rain")), 1) << text.toStdString();
    // Plans only.
    form->cbActuals->setChecked(false);
    // The same form is used again, so the second run also shows that changed tick boxes take
    // effect without reopening it.
    form->cbPlans->setChecked(true);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    // The plan's job being the sole one left proves that the work table is filled afresh and does
    // not keep the actual records of the first run.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT JobNo FROM PaDiaryReport"), true),
              QStringList{QString::number(JobPlan)});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PADiaryReportsTest, ByDateTheDiarysOwnListingAndTheChosenActivitiesOnly)
{
    auto form = Form(0);
    // At least two activities are needed, or choosing one would leave nothing to exclude.
    ASSERT_GT(form->AvailableItems->count(), 1);
    EXPECT_TRUE(form->TheStory->text().endsWith(QLatin1String("groups records by date."))) << form->TheStory->text().toStdString();
    // Only the chemical applications.
    const QString chem = dbRecs::GetDisplayNameForRecsID(dbRecs::GetRecsIDForTableName(QStringLiteral("ChemRecs")));
    const QList<QListWidgetItem *> found = form->AvailableItems->findItems(chem, Qt::MatchExactly);
    // The exact match must find one entry before it is selected through first().
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.startsWith(QLatin1String("Paddock Activities Diary Report : Activities Grouped by Dates")));
    const QStringList activities = QueryRows(QStringLiteral("SELECT DISTINCT Activity FROM PaDiaryReport"), true);
    EXPECT_TRUE(activities.contains(chem)) << activities.join(',').toStdString();
    // The other listed kinds are left out; kinds past the exclusion set's 56 IDs cannot be, as the diary has it.
    for (const auto &[name, id] : ActivityItems()) {
        if (name != chem && id <= 55) {
            EXPECT_FALSE(activities.contains(name)) << name.toStdString();
        }
    }
    // Holds even when some kinds have IDs above 55 and were skipped in the loop: fewer activities
    // are reported than the list offers.
    EXPECT_LT(activities.size(), ActivityItems().size());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
