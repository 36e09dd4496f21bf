// The agistment, transfer and produce reports on the month of livestock data: stock of outside parties arriving
// and leaving (the steers, one line each way; the mixed mob, which has no current stocking), the wethers sent away
// and partly returned, transfers of every kind, produce of two types and wool. Each line's rate and total, the
// expected income as at the last day, the footers' current tallies and sums; the transfers by direction; the
// produce statement and its standard reports; both selectors through StartupServices::Connect().

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/Agistments.h"
#include "vek/lsreports/Treatments.h"
#include "vek/lsreports/forms/AgistmentReports.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>

#include <cmath>

namespace {

using namespace LivestockFixture;
using namespace AgistmentReports;

class AgistmentReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Exec;
        using LSBoundSQL::Insert;
        // The steers' five arriving on the 12th: $10 a head with $5 of misc income.
        Exec(QStringLiteral("UPDATE LS_MobStats SET CostPerHead = 10, MiscIncome = 5, TotVal = 50 WHERE ActivityID = "
                            "1156"),
             {});
        // The wethers' ten away on the 9th to Top, four back on the 20th after 14 days.
        Exec(QStringLiteral("UPDATE LS_MobStats SET SupplierID = :p, CostPerHead = 3, MiscCosts = 10, TotVal = 30 "
                            "WHERE ActivityID = 1172"),
             {{QStringLiteral("p"), PdkTop}});
        Exec(QStringLiteral("UPDATE LS_MobStats SET SupplierID = :p, CostPerHead = 5, MiscCosts = 4, TotVal = 20, "
                            "TotalDays = 14 WHERE ActivityID = 1173"),
             {{QStringLiteral("p"), PdkTop}});
        const struct {
            int Mob;
            TDateTime Date;
            int Activity;
            double Agistments, Transfers, Cost, Misc, Days, Value;
            int Supplier;
        } rows[] = {
            // Two steers leaving on the 24th after 14 days at $20 a head, $4 of misc income.
            {MobSteers, Day(24), 1157, -2, 0, 20, 4, 14, 40, 0},
            // Three of the mixed mob arriving on the 5th at $7.
            {MobMixed, Day(5), 1156, 3, 0, 7, 0, 0, 21, 0},
            // Outside the dates.
            {MobSteers, Day(2, 8), 1156, 9, 0, 7, 0, 0, 63, 0},
            // Three wethers to another station.
            {MobWethers, Day(11), 1166, 0, 3, 0, 0, 0, 0, 77},
        };
        int job = 700;
        for (const auto &r : rows)
            Insert(QStringLiteral("LS_MobStats"), {{QStringLiteral("ClientID"), 1},
                                                   {QStringLiteral("JobNo"), ++job},
                                                   {QStringLiteral("Sequence"), 0},
                                                   {QStringLiteral("ActivityID"), r.Activity},
                                                   {QStringLiteral("TheDate"), double(r.Date)},
                                                   {QStringLiteral("MobID"), r.Mob},
                                                   {QStringLiteral("PdkID"), PdkRidge},
                                                   {QStringLiteral("Agistments"), r.Agistments},
                                                   {QStringLiteral("Transfers"), r.Transfers},
                                                   {QStringLiteral("CostPerHead"), r.Cost},
                                                   {QStringLiteral("MiscIncome"), r.Misc},
                                                   {QStringLiteral("TotalDays"), r.Days},
                                                   {QStringLiteral("TotVal"), r.Value},
                                                   {QStringLiteral("SupplierID"), r.Supplier}});
        Insert(QStringLiteral("QV_Stations"),
               {{QStringLiteral("StationID"), 77}, {QStringLiteral("ClientID"), 1}, {QStringLiteral("Station"), Station}});
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    const QString Suffix = Treatments::PeriodText(Day(1), Day(31));
    inline static const QString Station = QStringLiteral("North O'Brien \"Downs\"");
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

} // namespace

// Each line's rate: misc per head off the rate (none for no head), made weekly over the days for stock leaving
// (in and out) or returning (away and return); the total for stock leaving and every away line.
TEST(AgistmentLines, RatesTotalsAndTheExpectedIncome)
{
    const struct {
        const char *Name;
        bool Away;
        double Tally, Cost, Misc, Days, Value;
        double Rate;
        bool Weekly, HasTotal;
    } cases[] = {
        {"arriving", false, 5, 10, 5, 0, 50, 9, false, false},
        {"leaving", false, -2, 20, 4, 14, 40, 9, true, true},
        {"leaving without days", false, -2, 20, 4, 0, 40, 0, true, true},
        {"no head", false, 0, 10, 5, 7, 0, 10, false, false},
        {"sent away", true, -10, 3, 10, 0, 30, 2, false, true},
        {"returning", true, 4, 5, 4, 14, 20, 2, true, true},
    };
    for (const auto &c : cases) {
        const Agistments::TLine line = Agistments::LineFigures(c.Away, c.Tally, c.Cost, c.Misc, c.Days, c.Value);
        EXPECT_DOUBLE_EQ(line.Rate, c.Rate) << c.Name;
        EXPECT_EQ(line.Weekly, c.Weekly) << c.Name;
        EXPECT_EQ(line.HasTotal, c.HasTotal) << c.Name;
        EXPECT_DOUBLE_EQ(line.Total, c.Value - c.Misc) << c.Name;
    }
    // As at the 31st: an arrival on the 12th earns 19 days, a departure on the 24th gives back 7.
    const Agistments::TLine in = Agistments::LineFigures(false, 5, 10, 5, 0, 50);
    const Agistments::TLine out = Agistments::LineFigures(false, -2, 20, 4, 14, 40);
    const TDateTime asAt = SysUtils::EncodeDate(2024, 7, 31);
    EXPECT_DOUBLE_EQ(Agistments::ExpectedIncome(in, 5, SysUtils::EncodeDate(2024, 7, 12), asAt), 5 * 9 / 7.0 * 19);
    EXPECT_DOUBLE_EQ(Agistments::ExpectedIncome(out, -2, SysUtils::EncodeDate(2024, 7, 24), asAt), -(2 * 9 / 7.0 * 7));
    EXPECT_EQ(Agistments::ExpectedIncome(in, 0, SysUtils::EncodeDate(2024, 7, 12), asAt), 0);
    EXPECT_EQ(Agistments::TransferDirection(1165), QStringLiteral("Transfered From: "));
    EXPECT_EQ(Agistments::TransferDirection(1174), QStringLiteral("Transfered To: "));
    EXPECT_EQ(Agistments::TransferDirection(1166), QStringLiteral("Transfered To: "));
}

// In and out: the outside party's two categories (cattle first), each line's rate and total, the days only for
// the leaving line; the category footers with the mob's current tally (none for the mixed mob, which has no
// current stocking) and the expected income; the party's and the report's sums. In the PDF the lines read so.
TEST_F(AgistmentReportsTest, AgistmentsInAndOutWithTheExpectedIncome)
{
    Recorder->Shot = QStringLiteral("ls-agistments-in-out.png");
    Recorder->PdfFile = QDir(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")))
                            .filePath(QStringLiteral("agist-%1.pdf").arg(QCoreApplication::applicationPid()));
    const auto removePdf = qScopeGuard([this] { QFile::remove(Recorder->PdfFile); });
    RunAgistmentReport(Suffix, Agistments::ReportSQL(Agistments::aeInOut, Day(1), Day(31)), false, Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Agisted In/Out mobs  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtMobCode")), (QStringList{"U-22-005-02A", "U-22-005-02A", "X-MX-004-01B"}));
    EXPECT_EQ(Named(QStringLiteral("txtTally")), (QStringList{"5", "-2", "3"}));
    EXPECT_EQ(Named(QStringLiteral("txtParty")).value(0), QStringLiteral("External Party"));
    EXPECT_EQ(Named(QStringLiteral("txtDays")), QStringList{QStringLiteral("14")});
    EXPECT_EQ(Named(QStringLiteral("txtMisc")), (QStringList{"$5.00", "$4.00", "$0.00"}));
    EXPECT_EQ(Named(QStringLiteral("txtRate")), (QStringList{"$9.00", "$9.00", "$7.00"}));
    EXPECT_EQ(Named(QStringLiteral("txtTotal")), QStringList{QStringLiteral("$36.00")});
    EXPECT_EQ(Named(QStringLiteral("lblMisc")), QStringList{QStringLiteral("Misc. Income")});
    // Cattle: 5 x 9 / 7 x 19 days less 2 x 9 / 7 x 7; sheep: 3 x 7 / 7 x 26.
    const double cattle = 5 * 9 / 7.0 * 19 - 2 * 9 / 7.0 * 7, sheep = 3 * 26.0;
    const auto money = [](double V) -> QString { return QStringLiteral("$") + QString::number(V, 'f', 2); };
    EXPECT_EQ(Named(QStringLiteral("sumTally0")), (QStringList{"3", "3"}));
    EXPECT_EQ(Named(QStringLiteral("sumExpected0")), (QStringList{money(cattle), money(sheep)}));
    EXPECT_EQ(Named(QStringLiteral("lblCurrent0")), QStringList{QStringLiteral("(Current Mob Tally : 20)")});
    EXPECT_EQ(Named(QStringLiteral("lblExpected0")).value(0), QStringLiteral("Expected Income as at 31/07/2024 :"));
    for (const char *level : {"1", "2"}) {
        EXPECT_EQ(Named(QStringLiteral("sumTally") + QLatin1String(level)), QStringList{QStringLiteral("6")}) << level;
        EXPECT_EQ(Named(QStringLiteral("sumMisc") + QLatin1String(level)), QStringList{QStringLiteral("$9.00")}) << level;
        EXPECT_EQ(Named(QStringLiteral("sumTotal") + QLatin1String(level)), QStringList{QStringLiteral("$36.00")});
        EXPECT_EQ(Named(QStringLiteral("sumExpected") + QLatin1String(level)), QStringList{money(cattle + sheep)});
        EXPECT_EQ(Named(QStringLiteral("lblCurrent") + QLatin1String(level)), QStringList{QStringLiteral("(Current : 20)")});
    }
    EXPECT_EQ(Named(QStringLiteral("lblExpected2")), QStringList{QStringLiteral("Total Expected Income :")});

    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("24/07/2024")),
              QStringLiteral("24/07/2024 U-22-005-02A U-22-005-02A mob External Party -2 14 $4.00 $9.00 $36.00"));
    EXPECT_FALSE(LineStarting(pages[0], QStringLiteral("Expected Income as at 31/07/2024 :")).isEmpty());
    EXPECT_TRUE(LineStarting(pages[0], QStringLiteral("Total Expected Income :")).endsWith(money(cattle + sheep)));
    // The page against its control image (the printing time in the footer differs).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("lsreports-agistments-in-out.png"), 0.01));
}

// Away and return: the paddock the wethers went to as the other party, the headings of an expense, the returning
// line's rate per week over its 14 days, both totals, and no expected income.
TEST_F(AgistmentReportsTest, AgistmentsAwayAndReturnAreAnExpense)
{
    RunAgistmentReport(Suffix, Agistments::ReportSQL(Agistments::aeAwayReturn, Day(1), Day(31)), true, Day(31));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Agisted Away/Return mobs  Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtParty")), (QStringList{"Top", "Top"}));
    EXPECT_EQ(Named(QStringLiteral("txtTally")), (QStringList{"-10", "4"}));
    EXPECT_EQ(Named(QStringLiteral("txtRate")), (QStringList{"$2.00", "$2.00"}));
    EXPECT_EQ(Named(QStringLiteral("txtTotal")), (QStringList{"$20.00", "$16.00"}));
    EXPECT_EQ(Named(QStringLiteral("txtDays")), QStringList{QStringLiteral("14")});
    // The headings, wrapped over their lines.
    const QString page = Recorder->Pages.value(0).replace(u'|', u' ');
    for (const char *heading : {"Number Away/Return", "Expense per Head per Week (excl. Misc Costs)",
                                "Total Expense (excl. Misc Costs)"})
        EXPECT_TRUE(page.contains(QLatin1String(heading))) << heading << page.toStdString();
    EXPECT_EQ(Named(QStringLiteral("sumTotal2")), QStringList{QStringLiteral("$36.00")});
    EXPECT_EQ(Named(QStringLiteral("sumMisc2")), QStringList{QStringLiteral("$14.00")});
    EXPECT_EQ(Named(QStringLiteral("lblCurrent0")), QStringList{QStringLiteral("(Current Mob Tally : 25)")});
    EXPECT_TRUE(Named(QStringLiteral("sumExpected0")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblExpected2")).isEmpty());
}

// Transfers: "Transfered From: " for 1165, "Transfered To: " for 1166 and 1174 with the station's name, each
// direction and category summed; grouped by business unit the unit adds its own total.
TEST_F(AgistmentReportsTest, TransfersByDirection)
{
    for (const bool byUnit : {false, true}) {
        ReportSelections::GroupByBusinessUnit = byUnit;
        RunTransfersReport(Suffix, Agistments::ReportSQL(Agistments::aeTransfers, Day(1), Day(31), byUnit), Day(31));
        EXPECT_EQ(Recorder->Title, QStringLiteral("Transfered Mobs  Between 1/07/2024 and 31/07/2024")) << byUnit;
        EXPECT_EQ(Named(QStringLiteral("txtDirection")), (QStringList{"Transfered From: ", "Transfered To: "}));
        EXPECT_EQ(Named(QStringLiteral("txtOtherParty")),
                  (QStringList{"Transfered From: ", QStringLiteral("Transfered To: ") + Station, "Transfered To: "}));
        EXPECT_EQ(Named(QStringLiteral("txtTally")), (QStringList{"6", "3", "4"}));
        EXPECT_EQ(Named(QStringLiteral("sumDirection")), (QStringList{"6", "7"}));
        EXPECT_EQ(Named(QStringLiteral("sumReport")), QStringList{QStringLiteral("13")});
        EXPECT_EQ(Named(QStringLiteral("sumBusinessUnit")), byUnit ? QStringList{QStringLiteral("13")} : QStringList());
    }
}

// The produce: the item list leaves out wool, the statement keeps the dates and sorts by the entry's order, and
// each entry runs its standard report (by mobs, then by paddock with the selector on paddocks).
TEST_F(AgistmentReportsTest, ProduceListingsAndTheirSelector)
{
    using LSBoundSQL::Insert;
    const struct {
        int ID;
        const char *Item;
    } types[] = {{1, "Milk"}, {2, "Eggs"}, {3, "Wool"}};
    for (const auto &t : types)
        Insert(QStringLiteral("LS_HarvestTypes"),
               {{QStringLiteral("HarvestID"), t.ID}, {QStringLiteral("ClientID"), 1}, {QStringLiteral("Item"), QLatin1String(t.Item)}});
    const struct {
        int Mob, Pdk, Type;
        TDateTime Date;
        double Tally, Yield, Price;
    } harvests[] = {{MobSteers, PdkRidge, 1, Day(20), 20, 300, 0.5},
                    {MobEwes, PdkFlat, 2, Day(3), 30, 60, 0.25},
                    {MobSteers, PdkRidge, 1, Day(4), 0, 100, 0.5},
                    {MobSteers, PdkRidge, 1, Day(1, 8), 20, 999, 0.5}};
    int job = 800;
    for (const auto &h : harvests)
        Insert(QStringLiteral("LS_Harvest"), {{QStringLiteral("ClientID"), 1},
                                              {QStringLiteral("JobNo"), ++job},
                                              {QStringLiteral("MobID"), h.Mob},
                                              {QStringLiteral("PdkID"), h.Pdk},
                                              {QStringLiteral("TheDate"), double(h.Date)},
                                              {QStringLiteral("HarvestID"), h.Type},
                                              {QStringLiteral("Tally"), h.Tally},
                                              {QStringLiteral("TotalYield"), h.Yield},
                                              {QStringLiteral("UnitPrice"), h.Price},
                                              {QStringLiteral("TotVal"), h.Yield * h.Price}});
    {
        auto q = dbUtil::OpenBoundQuery(Agistments::ProduceSQL(Agistments::peByMobs, Day(1), Day(31)), {});
        QStringList rows;
        for (; !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("MobCode"))->AsString() + u'|' +
                        SysUtils::DateToStr(q->FieldByName(QStringLiteral("TheDate"))->AsFloat()) + u'|' +
                        q->FieldByName(QStringLiteral("Item"))->AsString() + u'|' +
                        q->FieldByName(QStringLiteral("RateHd"))->AsString();
        // By mob code, then date; a record of no head yields nothing per head.
        EXPECT_EQ(rows, (QStringList{"F-22-002-01A|3/07/2024|Eggs|2", "U-22-005-02A|4/07/2024|Milk|0",
                                     "U-22-005-02A|20/07/2024|Milk|15"}));
    }
    LoadSeed(QStringLiteral("StandardReportsLSProduce.xml"));
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    int shown = 0;
    QStringList titles;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TLSProduceRepsForm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        QStringList items;
        for (int i = 0; i < form->AvailableItems->count(); ++i)
            items << form->AvailableItems->item(i)->text();
        EXPECT_EQ(items, (QStringList{"Eggs", "Milk"}));
        EXPECT_EQ(form->SelectorKind, 2);
        SaveShot(form, QStringLiteral("ls-produce-selector.png"));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        form->btDoItClick();
        titles << Recorder->Title;
        // The steers' milk, $150 and $50, under their mob; the ewes' eggs $15.
        const QString byMobs = Recorder->Pages.join(u'|');
        for (const char *text : {"Mob Code :", "U-22-005-02A", "Mob Totals :", "200.00", "15.00", "215.00"})
            EXPECT_TRUE(byMobs.contains(QLatin1String(text))) << text << byMobs.toStdString();
        EXPECT_FALSE(byMobs.contains(QLatin1String("499.50")));
        form->cbReportList->setCurrentIndex(Agistments::peByPaddocks);
        EXPECT_EQ(form->SelectorKind, 3);
        EXPECT_TRUE(form->TheStory->text().contains(QStringLiteral("listed by the paddock they were in")))
            << form->TheStory->text().toStdString();
        form->btDoItClick();
        titles << Recorder->Title;
        const QString byPaddocks = Recorder->Pages.join(u'|');
        for (const char *text : {"Paddock :", "Ridge", "Flat", "Paddock Totals :", "215.00"})
            EXPECT_TRUE(byPaddocks.contains(QLatin1String(text))) << text << byPaddocks.toStdString();
        form->hide();
        return 2;
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("Produce (Milk, &Eggs etc) Reports..."),
                                   QStringLiteral("ShowProduceReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Livestock Produce : Listed by Mobs Between 1/07/2024 and 31/07/2024"),
                                   QStringLiteral("Livestock Produce : Listed by Paddock Between 1/07/2024 and "
                                                  "31/07/2024")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The agistment selector through the program's wiring: three entries with their stories, each generated over the
// month.
TEST_F(AgistmentReportsTest, TheAgistmentSelectorThroughTheProgramsWiring)
{
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    QStringList titles;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMobHistoryRepsForm1 *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Mob Agistments and Transfers"));
        EXPECT_EQ(form->cbReportList->count(), 3);
        EXPECT_EQ(form->SelectorKind, 2);
        SaveShot(form, QStringLiteral("ls-agistment-selector.png"));
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        for (int entry = 0; entry < 3; ++entry) {
            form->cbReportList->setCurrentIndex(entry);
            EXPECT_EQ(form->TheStory->text(), Agistments::Story(entry)) << entry;
            form->btDoItClick();
            titles << Recorder->Title;
        }
        form->hide();
        return 2;
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("A&gisted and Transferred Mobs Reports..."),
                                   QStringLiteral("ShowAgistmentReports"), {}, QStringLiteral("test"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Agisted In/Out mobs  Between 1/07/2024 and 31/07/2024"),
                                   QStringLiteral("Agisted Away/Return mobs  Between 1/07/2024 and 31/07/2024"),
                                   QStringLiteral("Transfered Mobs  Between 1/07/2024 and 31/07/2024")}));
    EXPECT_EQ(Named(QStringLiteral("sumReport")), QStringList{QStringLiteral("13")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
