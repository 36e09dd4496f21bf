// The livestock activities diary reports on the livestock client of LivestockFixture (its mobs added and stocked in
// July 2024): the kinds offered, the kinds left out with and without a choice, the date condition and title under
// the pinned format, the category rows removed only for a partial choice, and the selector through
// StartupServices::Connect() listing by date and by paddock.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/RecsIDs.h"
#include "vek/lsreports/DiaryReports.h"
#include "vek/lsreports/forms/DiaryReportForms.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QListWidget>
#include <QScopeGuard>

namespace {

using namespace LivestockFixture;

// Checks the diary reports in three tests: the pure helpers of DiaryReports, the rows built into
// the LaDiaryReport work table, and the selector dialog driven from the menu command. A generated
// report goes to Recorder in place of a preview, and the tests read back its printed texts by name
// and the rows left in the work table. The date format, the report selections and the preview
// handler are shared by the whole program, so SetUp() sets them after the base fixture is ready
// and TearDown() clears the handler and selections before the base goes.
class DiaryReportFormsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TLivestockTest::TearDown();
    }
    // Reads which categories still have rows after the latest build; the order by CATID lets the
    // result be compared as a plain list.
    static QStringList ReportCategories()
    {
        QStringList ids;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DISTINCT CATID FROM LaDiaryReport ORDER BY CATID"), {}, QStringLiteral("VekWorkLocal"));
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Field(0)->AsString();
        return ids;
    }
    // Shared with the preview registry while registered; gtest makes a new fixture object for each
    // test, so no texts carry over between tests.
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

TEST_F(DiaryReportFormsTest, TheKindsOfferedAndLeftOut)
{
    const QList<DiaryReports::TKind> kinds = DiaryReports::Kinds();
    // Fatal, because offered.first() below needs at least one kind.
    ASSERT_FALSE(kinds.isEmpty());
    QList<int> offered;
    for (const DiaryReports::TKind &k : kinds) {
        EXPECT_NE(k.RecsID, 42);
        EXPECT_NE(k.RecsID, 48);
        EXPECT_EQ(k.Text, dbRecs::GetDisplayNameForRecsID(k.RecsID));
        offered << k.RecsID;
    }
    // Nothing chosen: only reclassifications and weanings left out; a choice leaves out every other offered kind.
    const LSDiaryLines::THiddenKinds none = DiaryReports::Excluded(offered, {});
    EXPECT_EQ(none.count(), 2u);
    EXPECT_TRUE(none.test(42) && none.test(48));
    const LSDiaryLines::THiddenKinds one = DiaryReports::Excluded(offered, {offered.first()});
    EXPECT_FALSE(one.test(std::size_t(offered.first())));
    // Two fixed kinds plus the offered ones not chosen: with ten offered, 2 + 10 - 1 = 11. The
    // last term keeps 42 and 48 from being counted twice should they be offered. The sum also
    // needs the offered ids to be distinct, since a repeated id sets the same bit.
    EXPECT_EQ(int(one.count()), 2 + int(offered.size()) - 1 - int(offered.count(42) + offered.count(48)));
    // Kind 60 is offered and not chosen, yet adds nothing to the two fixed kinds.
    EXPECT_EQ(DiaryReports::Excluded({60, offered.first()}, {offered.first()}).count(), 2u);

    EXPECT_EQ(DiaryReports::DateCondition(Day(1), Day(31)), QStringLiteral("TheDate >= '1/07/2024' and TheDate <= '31/07/2024'"));
    EXPECT_EQ(DiaryReports::Title(Day(1), Day(31)), QStringLiteral("1/07/2024 to 31/07/2024"));
    EXPECT_EQ(DiaryReports::Entries(false).size(), 2);
    // Asking for all entries adds a third; value(2) gives an empty text if it is absent, so the
    // check fails without reading past the end.
    EXPECT_EQ(DiaryReports::Entries(true).value(2), QStringLiteral("Livestock Activities : Grouped by Activity"));
    EXPECT_EQ(DiaryReports::Story(DiaryReports::deByPaddock, QStringLiteral("Block")),
              QStringLiteral("This report lists selected Livestock activities on selected block between two dates. The "
                             "report groups records by block."));
}

TEST_F(DiaryReportFormsTest, TheDateConditionReadsTheSameUnderEitherDateFormat)
{
    // Builds the table afresh and counts it, so each call shows how the condition's date text is
    // read under the format in force at that moment.
    const auto rows = [] {
        LSDiaryLines::BuildLADiaryReport(false, DiaryReports::DateCondition(Day(1), Day(31)),
                                         DiaryReports::Excluded({}, {}), Day(1), true, true, false);
        return dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM LaDiaryReport"), {},
                                      QStringLiteral("VekWorkLocal"))
            ->Field(0)
            ->AsInteger();
    };
    // Must be above zero, or the equality below would also hold for two empty tables.
    const int dayFirst = rows();
    EXPECT_GT(dayFirst, 0);
    // Year first, with dashes.
    TFormatSettings &fs = SysUtils::FormatSettings();
    // The slashes stand for DateSeparator, so 1 July is written 2024-07-01. The settings are
    // shared, and this change lasts until the format is pinned again.
    fs.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    fs.DateSeparator = u'-';
    EXPECT_EQ(DiaryReports::DateCondition(Day(1), Day(31)),
              QStringLiteral("TheDate >= '2024-07-01' and TheDate <= '2024-07-31'"));
    EXPECT_EQ(rows(), dayFirst);
    // Nothing before the period.
    TestSupport::PinFormatSettings();
    // January's dates. The table still holds July's rows from the builds above, so a count of 0
    // also shows that a build replaces the earlier rows.
    LSDiaryLines::BuildLADiaryReport(false, DiaryReports::DateCondition(Day(1, 1), Day(31, 1)),
                                     DiaryReports::Excluded({}, {}), Day(1), true, true, false);
    EXPECT_EQ(dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM LaDiaryReport"), {},
                                     QStringLiteral("VekWorkLocal"))
                  ->Field(0)
                  ->AsInteger(),
              0);
}

TEST_F(DiaryReportFormsTest, TheSelectorListsByDateAndByPaddockAndKeepsTheChosenCategories)
{
    StartupServices::Connect();
    // Registered again after Connect(), so that the recorder is the handler in force whatever the
    // wiring registers.
    QRPreview::RegisterPreviewHandler(Recorder);
    QStringList titles, all, sheepOnly;
    int shown = 0;
    // Runs in place of the dialog's modal loop, so the whole exchange with the selector happens
    // inside OpenScreenFor(). The checks in it are EXPECT, since a fatal gtest assertion cannot be
    // used in a lambda that returns a value.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TRep_LSDiaryfrm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Livestock Activities Diary Reports"));
        EXPECT_EQ(form->cbReportList->count(), 2);
        EXPECT_EQ(form->lbKinds->count(), DiaryReports::Kinds().size());
        EXPECT_EQ(form->lbCategories->count(), 2);
        SaveShot(form, QStringLiteral("ls-diary-reports-selector.png"));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        form->btDoItClick();
        titles << Recorder->ByName.value(QStringLiteral("QRTitle")).value(0);
        // Read before the next report is generated, because that build replaces the table's rows.
        all = ReportCategories();
        // Both categories chosen: nothing removed; the sheep alone: the cattle's rows go.
        form->ChangeCategories(0);
        form->cbReportList->setCurrentIndex(DiaryReports::deByPaddock);
        form->btDoItClick();
        titles << Recorder->ByName.value(QStringLiteral("QRTitle")).value(0);
        EXPECT_EQ(ReportCategories(), all);
        // Clears the choice, so that selecting one row next leaves exactly one category chosen.
        // Row 1 is the sheep, although their id sorts first: the list does not follow the order of
        // CATID.
        form->ChangeCategories(1);
        form->lbCategories->item(1)->setSelected(true);
        form->btDoItClick();
        sheepOnly = ReportCategories();
        form->hide();
        return 2;
    });
    // The runner holds references to this test's locals, so it must be removed on every way out,
    // including the fatal check below. Declared after them, the guard runs before they are
    // destroyed.
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Activities Diary Reports..."), QStringLiteral("ShowLSDiaryReports"),
                                   {0}, QStringLiteral("test"));
    // Without this, a command that opened no selector would skip every check in the runner
    // unnoticed.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(titles.size(), 2);
    for (const QString &t : titles)
        EXPECT_TRUE(t.contains(QStringLiteral("1/07/2024 to 31/07/2024"))) << t.toStdString();
    EXPECT_EQ(all, (QStringList{QString::number(CatSheep), QString::number(CatCattle)}));
    EXPECT_EQ(sheepOnly, QStringList{QString::number(CatSheep)});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
