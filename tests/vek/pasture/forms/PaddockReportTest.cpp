// The planner's paddock report over a small monthly plan in memory: the work table's rows by paddock choice and by
// what is planned, the printed header, period, stock-class, total, feed and fertiliser texts, the note when nothing
// is planned; and its selector: the one report, the disabled stock-class list, the ticked paddocks it passes on.

#include "tests/vek/pasture/PastureFixture.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovcont/ovTreeView.h"
#include "platform/report/QRPrepared.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/pasture/PBClasses.h"
#include "vek/pasture/forms/PBPdkRpt.h"
#include "vek/pasture/forms/PBRptSelect.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidgetItem>

using namespace PB_Classes;

namespace {

// Every printed text in page order, one entry per printable per band print: "band.printable: text" with the lines
// of a memo joined by "|".
class TBandRecorder : public TReportRecorder {
public:
    // Rebuilds Printed from the prepared pages after the inherited recorder has handled the
    // report. Calls and Title, which the tests also read, are inherited.
    void Preview(TQRBaseReport &Report) override
    {
        TReportRecorder::Preview(Report);
        // Printed describes the latest report alone, while Calls goes on counting: the selector
        // test runs two reports and expects 2.
        Printed.clear();
        // The keys are listed separately because QMap iterates in sorted key order, and the tests
        // compare texts in the order they were printed.
        QList<QString> keys;
        QMap<QString, QStringList> lines;
        for (const TQRPage &p : Report.PreparedPages().Pages)
            for (const TQRPageItem &item : p.Items) {
                // Text in the page header, page footer and title bands is left out, so the
                // expected lists start at the column headings.
                if (item.Kind != ikText || item.Band() == QLatin1String("PageHeaderBand") ||
                    item.Band() == QLatin1String("PageFooter") || item.Band() == QLatin1String("Title"))
                    continue;
                // The band's print number is part of the key so that two prints of one band stay
                // apart. Without it the ridge's and the top paddock's ChildBand2.qrmFeed would
                // merge into one entry, "Hay: 3.00 Kg/Day|Hay: 9.50 Kg/Day".
                const QString key = QStringLiteral("%1#%2.%3").arg(item.Band()).arg(item.BandPrint).arg(item.Printable());
                if (!lines.contains(key))
                    keys << key;
                // Lines of one memo arrive as separate items under the same key, so the classes
                // end up as "Ewes: 120|Lambs: 80".
                lines[key] << item.Text;
            }
        for (const QString &k : keys) {
            QString band = k;
            // The print number has done its work once the lines are grouped.
            // "PdkGroup#2.QRLabel22" becomes "PdkGroup.QRLabel22", and expected texts need not
            // count prints.
            band.remove(QRegularExpression(QStringLiteral("#\\d+")));
            Printed << band + QStringLiteral(": ") + lines[k].join(u'|');
        }
        // A picture is written when VEK_SHOT_DIR is set, and it shows the first page alone. The
        // check for pages comes first because front() on an empty container is undefined.
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty() && !Report.PreparedPages().Pages.empty())
            QRPaint::RenderPage(Report.PreparedPages().Pages.front(), 96).save(dir + QStringLiteral("/pasture-paddock-report.png"));
    }
    QStringList Printed;
};

} // namespace

// Gives each test a plan with two paddocks and two stock classes but nothing planned yet; PlanSome
// adds the figures. Previews go to Recorder and message boxes to Messages, so a report runs
// through without a window waiting for an answer.
class TPaddockReportTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        // The label is global state and shows up in the printed total as "10.0 DSE/". TearDown
        // sets it back to empty for the tests that follow.
        Global::SetLivestockUnitLabel(QStringLiteral("DSE"));
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 3, 0,
                 {LivestockFixture::PdkTop, LivestockFixture::PdkRidge}, {ClassEwes, ClassLambs});
        PB_Globals::LoadIntakeDefaults();
        // The plan object is loaded by the ID used in MakePlan, so the plan has to be made first.
        Plan = std::make_unique<TMasterObj>(10);
        // Top and Ridge point into Plan's own paddock list. They are good only until TearDown
        // resets Plan.
        Top = Paddock(LivestockFixture::PdkTop);
        Ridge = Paddock(LivestockFixture::PdkRidge);
        Recorder = std::make_shared<TBandRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
        // The presenter captures this fixture, so TearDown has to remove it before the fixture is
        // gone. It notes the message and answers at once.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Caption + QStringLiteral(" / ") + R.Heading + QStringLiteral(" / ") + R.Text;
            return 6;
        });
    }
    void TearDown() override
    {
        // Both global handlers are taken out first, then the plan is released, and the base
        // fixture is torn down last, the reverse of SetUp.
        VekMessage::SetPresenter(nullptr);
        QRPreview::RegisterPreviewHandler(nullptr);
        Global::SetLivestockUnitLabel(QString());
        Plan.reset();
        TPastureTest::TearDown();
    }
    // The index goes straight on to GetItem, so PdkID has to be one of the plan's two paddocks.
    TPaddockObj *Paddock(int PdkID) const { return Plan->Paddocks.GetItem(Plan->Paddocks.IndexOfPaddock(PdkID)); }
    // 120 ewes and 80 lambs on the top paddock in July, urea and hay there; hay on the ridge in September and
    // urea on the ridge on 5 August (inside a period, not on its first day).
    void PlanSome()
    {
        // The tallies equal what is allocated to the top paddock below, 120 and 80. With a rating
        // of 1 per head the DSE total equals the head count, 200, which keeps the expected rate
        // easy to work out. RecalcIntake follows once both values are in.
        for (auto [cls, tally] : {std::pair{ClassEwes, 120}, std::pair{ClassLambs, 80}}) {
            TBudgetObj *b = Plan->Budgets.GetItem(Plan->Budgets.IndexOfStockClass(cls));
            b->Tallies.SetValue(true, true, Day(1, 7), TCurrency::FromInt(tally));
            b->DSERatings.SetValue(true, true, Day(1, 7), TCurrency::FromInt(1));
            b->RecalcIntake();
        }
        Top->Allocations.SetTally(ClassEwes, 0, Day(1, 7), TCurrency::FromInt(120), true, true);
        Top->Allocations.SetTally(ClassLambs, 1, Day(1, 7), TCurrency::FromInt(80), true, true);
        Top->Supplements.SetSupplement(ConUrea, QStringLiteral("Urea"), Day(1, 7), 1, TCurrency::FromInt(100),
                                       TCurrency(), TCurrency::FromInt(46), TCurrency::FromInt(50), QStringLiteral("Kg"));
        Top->Supplements.SetSupplement(ConHay, QStringLiteral("Hay"), Day(1, 7), 32, TCurrency::FromInt(40),
                                       TCurrency::FromInt(1), TCurrency(), TCurrency::FromDouble(9.5), QString());
        // A second hay entry inside July. The printed feed is expected to stay at 9.50, the figure
        // of 1 July, and not to become 7.00 or a sum.
        Top->Supplements.SetSupplement(ConHay, QStringLiteral("Hay"), Day(12, 7), 32, TCurrency::FromInt(40),
                                       TCurrency::FromInt(1), TCurrency(), TCurrency::FromInt(7), QString());
        // Feed without any stock: this gives the ridge a September row whose printout has no
        // stock-class or total text.
        Ridge->Supplements.SetSupplement(ConHay, QStringLiteral("Hay"), Day(1, 9), 32, TCurrency::FromInt(40),
                                         TCurrency::FromInt(1), TCurrency(), TCurrency::FromInt(3), QString());
        Ridge->Supplements.SetSupplement(ConUrea, QStringLiteral("Urea"), Day(5, 8), 1, TCurrency::FromInt(100),
                                         TCurrency(), TCurrency::FromInt(46), TCurrency::FromInt(60), QStringLiteral("Kg"));
        // Comes last because the stocking rate rests on the allocations and ratings set above.
        Plan->RecalcPaddockDSE();
    }
    // Reads back the table the report is filled from, as "ID|name|date|area". Ordering by name and
    // date makes the result independent of the order in which rows were inserted.
    static QStringList WorkRows()
    {
        return QueryRows(QStringLiteral("SELECT PaddockID, Paddock, TheDate, Area FROM PB_PaddockRpt "
                                        "ORDER BY Paddock, TheDate"),
                         true);
    }
    std::unique_ptr<TMasterObj> Plan;
    TPaddockObj *Top = nullptr, *Ridge = nullptr;
    std::shared_ptr<TBandRecorder> Recorder;
    QStringList Messages;
};

TEST_F(TPaddockReportTest, TheWorkTableHoldsEachChosenPaddocksPlannedPeriods)
{
    PlanSome();
    // The first two arg calls fill %1 and %2. The date and area places stay open and are filled
    // for the period wanted below.
    const QString top = QStringLiteral("%1|%2|%3|%4").arg(LivestockFixture::PdkTop).arg(Top->Pdk);
    const QString ridge = QStringLiteral("%1|%2|%3|%4").arg(LivestockFixture::PdkRidge).arg(Ridge->Pdk);
    const QString topJuly = top.arg(SysUtils::DateToStr(Day(1, 7))).arg(Top->Area.ToDouble());
    const QString ridgeSeptember = ridge.arg(SysUtils::DateToStr(Day(1, 9))).arg(Ridge->Area.ToDouble());
    // Names is the choice handed to the form and Rows what the work table must then hold. An empty
    // choice means every paddock, whereas a choice that matches nothing gives no rows.
    struct TCase {
        const char *Name;
        QStringList Names, Rows;
    } cases[] = {
        // The ridge's 5 August urea starts no period: August has no row.
        {"none ticked: every paddock", {}, {ridgeSeptember, topJuly}},
        {"one named", {Ridge->Pdk}, {ridgeSeptember}},
        {"names match exactly", {Ridge->Pdk.toUpper()}, {}},
    };
    auto form = T_StdListingForm::Create<TfmPBPdkRpt>(Plan.get());
    EXPECT_EQ(form->lblFeed->Font().pointSize(), 8);
    // One form serves the cases in turn, so they also show that a fill replaces the rows before
    // it: two rows, then one, then none.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        form->FillReportTable(c.Names);
        EXPECT_EQ(WorkRows(), c.Rows);
    }
    // A paddock named with both quote kinds goes in whole.
    Top->Pdk = QStringLiteral("Bob's \"Top\"");
    // The name was changed in the plan object alone, so finding it in the table shows that the
    // fill takes names from memory.
    form->FillReportTable({});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Paddock FROM PB_PaddockRpt ORDER BY Paddock"), true),
              (QStringList{QStringLiteral("Bob's \"Top\""), Ridge->Pdk}));
}

TEST_F(TPaddockReportTest, ThePrintedStockingFeedAndFertiliserOfEachPaddockAndPeriod)
{
    PlanSome();
    PB_PdkRpt::RunPBPaddockReport(Plan.get(), {});
    // The remaining checks read what the preview recorded, so the test stops here if there was
    // none.
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pasture Budgeting Paddock Report"));
    // The unit's short name is read from the settings and put into the expected texts, so they
    // hold whatever area unit is set.
    const QString area = Global::GetAreaUnitShortName();
    // 200 head on 20 ha: 10 DSE/ha. The ridge's September has hay only: no stock lines and no total band.
    const QString rate = SysUtils::FormatFloat(QStringLiteral("0.0"), Top->GetValue(1, Day(1, 7)).ToDouble());
    // Checks the plan's own rate before the printed one, so a wrong calculation can be told from a
    // wrong printout.
    EXPECT_EQ(rate, QStringLiteral("10.0"));
    // Paddocks come in name order, the ridge first. The ridge's August urea appears nowhere
    // because August has no row, so its group goes from September's hay straight to the top
    // paddock.
    EXPECT_EQ(Recorder->Printed,
              (QStringList{
                  QStringLiteral("ColHead.lblStocking: Stocking"), QStringLiteral("ColHead.lblFeed: Supplementary Feed"),
                  QStringLiteral("ColHead.lblFert: Fertiliser"),
                  QStringLiteral("PdkGroup.QRLabel22: %1 (50.0%2)").arg(Ridge->Pdk, area),
                  QStringLiteral("Details.qrlMonth: September 2024"), QStringLiteral("ChildBand2.qrmFeed: Hay: 3.00 Kg/Day"),
                  QStringLiteral("PdkGroup.QRLabel22: %1 (20.0%2)").arg(Top->Pdk, area),
                  QStringLiteral("Details.qrlMonth: July 2024"), QStringLiteral("ChildBand2.qrmSC: Ewes: 120|Lambs: 80"),
                  QStringLiteral("ChildBand2.qrmFeed: Hay: 9.50 Kg/Day"),
                  QStringLiteral("ChildBand2.qrmFert: Urea: 50.00 Kg/%1").arg(area),
                  QStringLiteral("ChildBand1.qrmTotal: Total: 200 (10.0 DSE/%1)").arg(area)}));
    EXPECT_EQ(Messages, QStringList());
}

TEST_F(TPaddockReportTest, NothingPlannedShowsTheNoteAndNoPreview)
{
    // PlanSome is not called here: the plan has paddocks and classes but no figures, which must
    // lead to the note in place of an empty preview.
    PB_PdkRpt::RunPBPaddockReport(Plan.get(), {});
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Pasture Budgeting Paddock Report / Please Note / ") +
                                    PB_PdkRpt::NoRecordsText});
    EXPECT_EQ(WorkRows(), QStringList());
}

TEST_F(TPaddockReportTest, TheSelectorOffersOneReportAndPassesTheTickedPaddocks)
{
    PlanSome();
    auto form = T_ReportSelector::Create<TfmPBPdkSRSelect>(Plan.get());
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pasture Budget Reports"));
    EXPECT_EQ(form->SelectorKind, 1);
    ASSERT_EQ(form->cbReportList->count(), 1);
    EXPECT_EQ(form->cbReportList->currentText(), QStringLiteral("Paddock Report"));
    // The plan's classes in the model's order, kept by ID, in a disabled silver list.
    ASSERT_EQ(form->AvailableItems->count(), 2);
    EXPECT_EQ(form->AvailableItems->item(0)->text(), Plan->Budgets.GetItem(0)->StockClass);
    EXPECT_EQ(form->AvailableItems->item(1)->data(Qt::UserRole).toInt(), Plan->Budgets.GetItem(1)->StockClassID);
    // The classes are there to be seen, not picked: the report is run with paddock names alone, so
    // the list and its three buttons are all disabled.
    for (QWidget *w : {static_cast<QWidget *>(form->AvailableItems), static_cast<QWidget *>(form->SelectAll),
                       static_cast<QWidget *>(form->DeSelectAll), static_cast<QWidget *>(form->Invert)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(form->AvailableItems->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));

    SaveShot(form.get(), QStringLiteral("pasture-report-selector.png"));
    form->show();
    // Nothing ticked: every paddock.
    EXPECT_EQ(form->GetSelectedPaddockNames(), QStringList());
    // The empty selection reaches the report as "every paddock", hence the two rows: the ridge's
    // September and the top paddock's July.
    form->btDoIt->click();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(WorkRows().size(), 2);
    // The ridge and the flat ticked (the flat is not in the plan): the names sorted, only the ridge reported.
    for (QTreeWidgetItem *node : form->tvAvailableAreas->GetLowestNodeList())
        if (node->text(0) == Ridge->Pdk || node->text(0) == QStringLiteral("Flat"))
            form->tvAvailableAreas->SelectNode(node, true);
    QStringList ticked{QStringLiteral("Flat"), Ridge->Pdk};
    // The selector returns names sorted, not in the order ticked. Sorting here avoids assuming how
    // the ridge's name compares with "Flat".
    ticked.sort();
    EXPECT_EQ(form->GetSelectedPaddockNames(), ticked);
    form->btDoIt->click();
    // The count runs on from the first click, so the second report makes it 2.
    ASSERT_EQ(Recorder->Calls, 2);
    // The flat is dropped without a message, and the top paddock's row from the first run is gone.
    EXPECT_EQ(WorkRows(), QStringList{QStringLiteral("%1|%2|%3|%4")
                                          .arg(LivestockFixture::PdkRidge)
                                          .arg(Ridge->Pdk)
                                          .arg(SysUtils::DateToStr(Day(1, 9)))
                                          .arg(Ridge->Area.ToDouble())});
    EXPECT_EQ(Messages, QStringList());
}
