// The printed stock advice notice read back from its prepared pages: the movement advice of a cattle station and the
// notice advice of client-company mode, their captions by notice type, the movement box, totals and masks, the
// sections that need rows, stock lines grouped, both layouts against control images, and the printed result.

#include "platform/report/QRPrepared.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/reports/forms/ReportsForms.h"
#include "vek/reports/forms/SANReport.h"
#include "vek/reports/forms/ovRepPreview.h"
#include "vek/shell/CompanySettings.h"

#include <QScopeGuard>

using namespace LivestockFixture;

namespace {

// Records the pages and, when asked, prints as the preview's Print button would.
class TPrintingRecorder : public TNamedRecorder {
public:
    // Runs the base recorder first, so names, title and call count are taken, then keeps the
    // prepared pages for the band and image checks. The global printed flag is set just when Print
    // is on. That lets a test tell a preview closed without printing from one the user printed
    // from, without any printer.
    void Preview(TQRBaseReport &Report) override
    {
        TNamedRecorder::Preview(Report);
        Pages = Report.PreparedPages();
        if (Print)
            ovRepPreview::ReportWasPrinted = true;
    }
    // Off by default, so a plain PrintSANForJob call in these tests reports false although its
    // pages were previewed.
    bool Print = false;
    // Holds the pages of the latest preview; the next report replaces them, so they must be read
    // before printing again.
    TPreparedReport Pages;
};

// Sets up a cattle station with one station, two suppliers, a breed, a transport mode, two yards
// and a charge. Tests add notices on top with Notice, print them by job number, then read the
// printed items by name through the recorder.
class PrintedNotice : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        // Stays on in the client-company test too: there the csQuvo switch is added to it, and the
        // switch must win for the notice layout to print.
        ProgramOptions::Flags().CattleStation = true;
        auto &terms = CompanySettings::LivestockTerms();
        // The long name is stored in mixed case but the tests expect it in capitals as the report
        // title. The prefix goes in front of the zero-filled notice number, as in VUR00042.
        terms.LSLongSAN = QStringLiteral("Stock Movement Advice");
        terms.LSShortSAN = QStringLiteral("SMA");
        terms.LSSANPrefix = QStringLiteral("VUR");
        terms.LSCCRegNo = QStringLiteral("CC-1234");
        // These keys are hard-coded in the rows Notice writes: station 900, supplier 31 as
        // consignee and supplier of the charge, supplier 32 as agent and carrier. Changing one
        // here breaks the names expected in the tests.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (900, 'Home Station')"));
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent) VALUES (31, 1, "
                            "'Gulf Traders', -1)"));
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent) VALUES (32, 1, "
                            "'Outback Haulage', -1)"));
        Exec(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (7, 1, 'Merino')"));
        Exec(QStringLiteral("INSERT INTO QV_TransportModes (ModeID, ClientID, Mode, IsCurrent) VALUES (5, 1, 'Road "
                            "Train', -1)"));
        Exec(QStringLiteral("INSERT INTO QV_Yards (YardID, ClientID, Yard, IsCurrent) VALUES (1, 1, 'Roma', -1)"));
        Exec(QStringLiteral("INSERT INTO QV_Yards (YardID, ClientID, Yard, IsCurrent) VALUES (2, 1, 'Cloncurry', -1)"));
        Exec(QStringLiteral("INSERT INTO QV_OtherCharges (OtherChargesID, ClientID, OtherCharges, IsCurrent) VALUES "
                            "(3, 1, 'Rail Freight', -1)"));
    }
    void TearDown() override
    {
        // Switch, flag, terms and preview handler are global state, so they go back to their
        // defaults whether or not the test changed them. Otherwise the next test would print with
        // this one's captions or into this one's recorder.
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        ProgramOptions::Flags().CattleStation = false;
        CompanySettings::LivestockTerms() = CompanySettings::TLivestockTerms();
        QRPreview::RegisterPreviewHandler(nullptr);
        TLivestockTest::TearDown();
    }
    // A notice of the type for the job, with or without transport, a charge and stock.
    void Notice(int SANID, int JobNo, int Type, bool Rows, const QString &Notes = QString())
    {
        // Placeholder %1 occurs twice, so SANID and the displayed number are the same. The date is
        // a ready SQL literal and goes in unquoted. Empty notes become NULL, which is how a test
        // gets a notice without a notes line. They are filled in last, so a percent sign in their
        // text cannot be taken for a later placeholder.
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                            "StationID, TheDate, TheTime, ConsignedToID, ConsigneeID, AgentID, Waybill, VendorDEC, "
                            "Brands, OtherBrands, Strangers, TotalDOA, TravelledWell, NumPregnancyTested, NumHorned, "
                            "NumSpeyed, NumEntires, OtherSMA, Notes) VALUES (%1, 1, %1, %2, %3, 'O', 0, 900, %4, "
                            "'09:30', 31, 31, 32, 'W-77', 'VD-5', 'Circle H', 'Bar 2', 'None seen', 2, -1, 10, 4, 0, "
                            "3, 'SMA-9', %5)")
                 .arg(SANID)
                 .arg(JobNo)
                 .arg(Type)
                 .arg(dbUtil::DateToSQL(Day(3)))
                 .arg(Notes.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Notes + QLatin1Char('\'')));
        // Stopping here leaves a notice with its header alone: totals print as 0 and the
        // transport, charge and stock lines have nothing to show.
        if (!Rows)
            return;
        Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, TransportModeID, CarrierID, SourceYardID, "
                            "DestinationYardID, Decks, InvoiceNumber) VALUES (1, %1, 5, 32, 1, 2, 2, 'INV-1')")
                 .arg(SANID));
        // The supplier is stored both as text and as contact 31. The cost of 120 is expected on
        // paper as 120.00.
        Exec(QStringLiteral("INSERT INTO QV_SANOtherCharges (ClientID, SANID, OtherChargeID, OCSupplier, "
                            "OCSupplierID, OCCost) VALUES (1, %1, 3, 'Gulf Traders', 31, 120)")
                 .arg(SANID));
        // Rams and ewes of one breed, class, year and weight; wethers of another class.
        const struct {
            // Sales are stored positive and transfers out negative. The ewes' -8 must still count
            // as 8 head on the notice, so rams and ewes together make 12 + 8 = 20.
            int Mob, Sales, Transfers;
            const char *Price;
        } stats[] = {{MobRams, 12, 0, "$3/kg"}, {MobEwes, 0, -8, "$3/kg"}, {MobWethers, 5, 0, "$3/kg"}};
        // All three rows get breed 7, weight 45, dressed flag 0 and the same price, so what parts
        // the wethers from the others comes from the mobs themselves. The flag 0 is what prints as
        // LW in the client-company layout.
        for (const auto &s : stats)
            Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, Sales, "
                                "Transfers, SANID, BreedID, AvgWeight, DressedorLiveWeight, PriceDetails) VALUES (1, "
                                "%1, %2, 10, %3, 1160, %4, %5, %6, 7, 45, 0, '%7')")
                     .arg(JobNo)
                     .arg(s.Mob)
                     .arg(dbUtil::DateToSQL(Day(3)))
                     .arg(s.Sales)
                     .arg(s.Transfers)
                     .arg(SANID)
                     .arg(QLatin1String(s.Price)));
        // A row without the notice is not part of it.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, Sales, "
                            "SANID) VALUES (1, %1, %2, 10, %3, 1160, 99, 0)")
                 .arg(JobNo)
                 .arg(MobSteers)
                 .arg(dbUtil::DateToSQL(Day(3))));
    }
    // An item that was not printed gives an empty list, which is how the tests check that
    // something is absent.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    // Gives the first printed value, or an empty string when the item is missing. It cannot tell a
    // missing item from one printed with empty text; a zero printed as a single space does differ
    // from both.
    QString One(const QString &Name) const { return Named(Name).value(0); }
    // The bands printed, in order, once each.
    QStringList Bands() const
    {
        // Walks the items page by page and notes a band when it differs from the one before,
        // passing over items that belong to no band. Two stock lines therefore give LivestockLine
        // once.
        QStringList bands;
        for (const TQRPage &p : Recorder->Pages.Pages)
            for (const TQRPageItem &item : p.Items)
                if (!item.Band().isEmpty() && (bands.isEmpty() || bands.last() != item.Band()))
                    bands << item.Band();
        // A band that comes back later, for example on a second page, is dropped here; the first
        // place it appeared is kept, so the order is still that of first printing.
        bands.removeDuplicates();
        return bands;
    }
    // Made anew with the fixture, so the call count and recorded names start empty in each test.
    std::shared_ptr<TPrintingRecorder> Recorder = std::make_shared<TPrintingRecorder>();
};

} // namespace

// Type 0 with all its rows: the fullest check of the movement advice, from header to stock
// details, including what must stay off a sale.
TEST_F(PrintedNotice, TheMovementAdviceOfASale)
{
    Notice(42, 700, 0, true, QStringLiteral("Two lame"));
    // The page was shown but not printed, so the result is false; the call count below proves that
    // a preview did take place.
    EXPECT_FALSE(SANReport::PrintSANForJob(700, 0));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("STOCK MOVEMENT ADVICE"));
    EXPECT_EQ(One(QStringLiteral("QRTitle")), QStringLiteral("STOCK MOVEMENT ADVICE"));
    // The displayed number 42 is filled with zeros to five digits and put after the prefix.
    EXPECT_EQ(One(QStringLiteral("lblSMANumber")), QStringLiteral("VUR00042"));
    EXPECT_EQ(One(QStringLiteral("txtSMAStation")), QStringLiteral("Home Station"));
    EXPECT_EQ(One(QStringLiteral("txtSMAConsignedTo")), QStringLiteral("Gulf Traders"));
    EXPECT_EQ(One(QStringLiteral("txtAgent")), QStringLiteral("Outback Haulage"));
    EXPECT_EQ(One(QStringLiteral("txtCCRegNo")), QStringLiteral("CC-1234"));
    EXPECT_EQ(One(QStringLiteral("txtSMAWaybill")), QStringLiteral("W-77"));
    EXPECT_EQ(One(QStringLiteral("txtSMAVendorDec")), QStringLiteral("VD-5"));
    // Received-from and the other advice's number belong to a transfer in.
    EXPECT_TRUE(Named(QStringLiteral("lblReceivedFrom")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("txtOtherSMA")).isEmpty());
    // One X, in the Sale box.
    EXPECT_EQ(Named(QStringLiteral("lblMovementX0")), QStringList{QStringLiteral("X")});
    // Box 0 is marked above, so the loop starts at 1 and makes sure that none of the other five
    // boxes carries a mark.
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(Named(QStringLiteral("lblMovementX%1").arg(i)).isEmpty()) << i;
    // Rams and ewes are one line: same breed, class, year, weight and price.
    EXPECT_EQ(Named(QStringLiteral("txtLCattleType")), (QStringList{QStringLiteral("Crossbred"),
                                                                   QStringLiteral("Merino")}));
    // The lists run in parallel, one entry per printed stock line. The 5 wethers come before the
    // 20 rams and ewes although they were inserted last, so the order follows the class name and
    // not the order of entry.
    EXPECT_EQ(Named(QStringLiteral("txtLNumber")), (QStringList{QStringLiteral("5"), QStringLiteral("20")}));
    EXPECT_EQ(Named(QStringLiteral("txtLAgeGroup")), (QStringList{QStringLiteral("22"), QStringLiteral("22")}));
    EXPECT_EQ(Named(QStringLiteral("txtLWeight")), (QStringList{QStringLiteral("45"), QStringLiteral("45")}));
    EXPECT_EQ(One(QStringLiteral("lblSMATotalCaption")), QStringLiteral("TOTAL SENT"));
    // 12 + 8 + 5 = 25. The 99 steers of the same job and day belong to notice 0; counting by job
    // instead of by notice would give 124.
    EXPECT_EQ(One(QStringLiteral("lblSMATotal")), QStringLiteral("25"));
    // The notice does store 2 dead on arrival and a travelled-well answer, so their absence here
    // comes from the type, not from missing data.
    EXPECT_TRUE(Named(QStringLiteral("lblDOA")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblTravelled")).isEmpty());
    EXPECT_EQ(One(QStringLiteral("txtNotes")), QStringLiteral("Two lame"));
    EXPECT_EQ(Named(QStringLiteral("txtSTCarrier")), QStringList{QStringLiteral("Outback Haulage")});
    EXPECT_EQ(Named(QStringLiteral("txtSTSource")), QStringList{QStringLiteral("Roma")});
    EXPECT_EQ(Named(QStringLiteral("txtSTDestination")), QStringList{QStringLiteral("Cloncurry")});
    EXPECT_EQ(Named(QStringLiteral("txtSTInvoice")), QStringList{QStringLiteral("INV-1")});
    EXPECT_EQ(Named(QStringLiteral("txtSCCharge")), QStringList{QStringLiteral("Rail Freight")});
    // The charge's supplier comes through its contact ID.
    EXPECT_EQ(Named(QStringLiteral("txtSCSupplier")), QStringList{QStringLiteral("Gulf Traders")});
    EXPECT_EQ(Named(QStringLiteral("txtSCCost")), QStringList{QStringLiteral("120.00")});
    // The stock details, a zero left blank.
    EXPECT_EQ(One(QStringLiteral("txtPregnancy")), QStringLiteral("10"));
    EXPECT_EQ(One(QStringLiteral("txtHorned")), QStringLiteral("4"));
    // The stored 0 prints as one space, so the item is still on the page; an item left out
    // altogether would give an empty string here.
    EXPECT_EQ(One(QStringLiteral("txtSpeyed")), QStringLiteral(" "));
    EXPECT_EQ(One(QStringLiteral("txtEntires")), QStringLiteral("3"));
    // Title first, then heads before their lines, and the stock details last. This pins the whole
    // order, so an extra or missing section fails as well.
    EXPECT_EQ(Bands(), (QStringList{QStringLiteral("Title"), QStringLiteral("SMANoticeBand"),
                                    QStringLiteral("LivestockHead"), QStringLiteral("LivestockLine"),
                                    QStringLiteral("TotalsBand"), QStringLiteral("SMATransportHead"),
                                    QStringLiteral("SMATransportLine"), QStringLiteral("SMAChargesHead"),
                                    QStringLiteral("SMAChargeLine"), QStringLiteral("StockDetailsBand")}));
    // The control image covers the first page. Cutting the list to one page also means that
    // front() exists even if nothing was recorded.
    Recorder->Pages.Pages.resize(1);
    EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                           QStringLiteral("sma-sale.png"), 0.01));
}

// Prints a bare notice of eight types and compares box, total caption and arrival fields with the
// table; then checks the travelled-well mark and the number format by themselves.
TEST_F(PrintedNotice, TheMovementAdviceByType)
{
    struct TCase {
        int Type;
        // Index of the box that gets the X, or -1 for a type without one; with -1 the loop below
        // expects all six boxes empty.
        int Box;
        const char *Total;
        // Arrival covers the dead-on-arrival and travelled-well fields, ReceivedFrom the sender
        // and the other advice's number. They are separate since type 1 prints the first pair
        // without the second.
        bool Arrival, ReceivedFrom;
    };
    // The box number is not the type number: type 1 marks box 2, type 2 box 3 and type 3 box 1.
    // Type 6 shares the trucked-alive caption with 1 and 2 and yet prints no arrival fields.
    const TCase cases[] = {{0, 0, "TOTAL SENT", false, false},
                           {1, 2, "TOTAL RECEIVED / TRUCKED ALIVE", true, false},
                           {2, 3, "TOTAL RECEIVED / TRUCKED ALIVE", true, true},
                           {3, 1, "TOTAL SENT", false, false},
                           {5, -1, "TOTAL RECEIVED", false, false},
                           {6, 4, "TOTAL RECEIVED / TRUCKED ALIVE", false, false},
                           {7, 5, "TOTAL SENT", false, false},
                           {11, -1, "TOTAL RECEIVED", false, false}};
    // Used as both notice and job number, running from 800 to 807, so each case finds its own
    // notice and stays clear of 900 below.
    int job = 800;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Type);
        Notice(job, job, c.Type, false);
        SANReport::PrintSANForJob(job, c.Type);
        // These counts rely on the recorder holding the names of the latest preview alone; names
        // left from the case before would show up as extra marks.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Named(QStringLiteral("lblMovementX%1").arg(i)).size(), i == c.Box ? 1 : 0) << i;
        // The mapping is also asked directly, so a wrong mark on paper can be told apart from a
        // wrong mapping.
        EXPECT_EQ(SANReport::MovementBoxOfType(c.Type), c.Box);
        EXPECT_EQ(One(QStringLiteral("lblSMATotalCaption")), QLatin1String(c.Total));
        EXPECT_EQ(One(QStringLiteral("lblSMATotal")), QStringLiteral("0"));
        EXPECT_EQ(Named(QStringLiteral("lblDOA")).size(), c.Arrival ? 1 : 0);
        EXPECT_EQ(Named(QStringLiteral("txtDOA")), c.Arrival ? QStringList{QStringLiteral("2")} : QStringList());
        // Travelled well: the mark goes round Yes.
        EXPECT_EQ(Named(QStringLiteral("lblTravelled")).size(), c.Arrival ? 1 : 0);
        // For the other types the item is not printed and One gives an empty string, which
        // compares equal to QString().
        EXPECT_EQ(One(QStringLiteral("txtReceivedFrom")), c.ReceivedFrom ? QStringLiteral("Gulf Traders") : QString());
        EXPECT_EQ(One(QStringLiteral("txtOtherSMA")), c.ReceivedFrom ? QStringLiteral("SMA-9") : QString());
        // Without notes, transport or charges their lines are absent; the stock details always print.
        EXPECT_TRUE(Named(QStringLiteral("txtNotes")).isEmpty());
        EXPECT_FALSE(Bands().contains(QStringLiteral("SMATransportHead")));
        EXPECT_FALSE(Bands().contains(QStringLiteral("SMAChargesHead")));
        EXPECT_TRUE(Bands().contains(QStringLiteral("StockDetailsBand")));
        ++job;
    }
    // The travelled-well mark: round Yes when it travelled well, else round No.
    const auto marks = [this] {
        // Reads the recorder when called, not when defined, so it reports on whichever notice was
        // printed last. It needs at least one page.
        QStringList shapes;
        for (const TQRPageItem &item : Recorder->Pages.Pages.front().Items)
            if (item.Printable() == QLatin1String("shpYes") || item.Printable() == QLatin1String("shpNo"))
                shapes << item.Printable();
        return shapes;
    };
    // Type 1 is an arrival, so the mark is printed. The same notice is printed twice with its
    // stored answer changed in between, which leaves that answer as the one difference.
    Notice(900, 900, 1, false);
    SANReport::PrintSANForJob(900, 1);
    EXPECT_EQ(marks(), QStringList{QStringLiteral("shpYes")});
    Exec(QStringLiteral("UPDATE QV_san SET TravelledWell = 0 WHERE SANID = 900"));
    SANReport::PrintSANForJob(900, 1);
    EXPECT_EQ(marks(), QStringList{QStringLiteral("shpNo")});
    // A stored number that is not a number keeps its text after the prefix.
    EXPECT_EQ(SANReport::MovementAdviceNumber(QStringLiteral("VUR"), QStringLiteral("42")), QStringLiteral("VUR00042"));
    EXPECT_EQ(SANReport::MovementAdviceNumber(QStringLiteral("VUR"), QStringLiteral("A7")), QStringLiteral("VURA7"));
}

// The same notice data printed in the other layout: its captions, stock lines split by sex, three
// totals, and the sections left when there are no rows.
TEST_F(PrintedNotice, TheNoticeAdviceOfClientCompanyMode)
{
    // The terms are changed along with the switch because both title and number label are built
    // from them. TearDown puts everything back.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    CompanySettings::LivestockTerms().LSLongSAN = QStringLiteral("Stock Advice Notice");
    CompanySettings::LivestockTerms().LSShortSAN = QStringLiteral("SAN");
    Notice(42, 700, 3, true);
    SANReport::PrintSANForJob(700, 3);
    EXPECT_EQ(Recorder->Title, QStringLiteral("STOCK ADVICE NOTICE"));
    EXPECT_EQ(One(QStringLiteral("lblNumber")), QStringLiteral("SAN No.:"));
    // This layout prints the number as stored, with neither prefix nor leading zeros.
    EXPECT_EQ(One(QStringLiteral("txtNumber")), QStringLiteral("42"));
    EXPECT_EQ(One(QStringLiteral("txtTime")), QStringLiteral("09:30"));
    EXPECT_EQ(One(QStringLiteral("lblConsignedFrom")), QStringLiteral("TRANSFER OUT FROM (Category):"));
    EXPECT_EQ(One(QStringLiteral("lblTo")), QStringLiteral("TO:"));
    EXPECT_EQ(One(QStringLiteral("lblTransport")), QStringLiteral("Transport:"));
    EXPECT_EQ(Named(QStringLiteral("txtTMode")), QStringList{QStringLiteral("Road Train")});
    EXPECT_EQ(Named(QStringLiteral("txtTCarrier")), QStringList{QStringLiteral("Outback Haulage")});
    EXPECT_EQ(Named(QStringLiteral("txtTDecks")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Named(QStringLiteral("txtCSupplier")), QStringList{QStringLiteral("Gulf Traders")});
    // Rams and ewes grouped into one line: males and females apart, a zero printed blank.
    EXPECT_EQ(Named(QStringLiteral("txtSClass")), (QStringList{QStringLiteral("Cro"), QStringLiteral("Mer")}));
    // The wethers count as males, giving 5 and 0; rams and ewes share the second line as 12 and 8.
    // The ewes' 8 comes from a stored transfer of -8.
    EXPECT_EQ(Named(QStringLiteral("txtSMales")), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));
    EXPECT_EQ(Named(QStringLiteral("txtSFemales")), (QStringList{QStringLiteral(" "), QStringLiteral("8")}));
    EXPECT_EQ(Named(QStringLiteral("txtSAge")), (QStringList{QStringLiteral("22"), QStringLiteral("22")}));
    EXPECT_EQ(Named(QStringLiteral("txtSDressed")), (QStringList{QStringLiteral("LW"), QStringLiteral("LW")}));
    EXPECT_EQ(Named(QStringLiteral("txtSPrice")), (QStringList{QStringLiteral("$3/kg"), QStringLiteral("$3/kg")}));
    // 5 + 12 = 17 males and 8 females, 25 in all, the same total as on the movement advice.
    EXPECT_EQ(One(QStringLiteral("lblMalesTotal")), QStringLiteral("17"));
    EXPECT_EQ(One(QStringLiteral("lblFemalesTotal")), QStringLiteral("8"));
    EXPECT_EQ(One(QStringLiteral("lblTotal")), QStringLiteral("25"));
    EXPECT_EQ(One(QStringLiteral("txtBrands")), QStringLiteral("Circle H"));
    EXPECT_EQ(One(QStringLiteral("txtStrangers")), QStringLiteral("None seen"));
    EXPECT_EQ(One(QStringLiteral("lblManager")), QStringLiteral("Station Manager"));
    Recorder->Pages.Pages.resize(1);
    EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                           QStringLiteral("san-transfer-out.png"), 0.01));

    // The consigned-from caption by type; "TO (Herd):" for stock arriving into a herd.
    const struct {
        // Type 3 is missing from the table because the full notice above already checks its
        // caption.
        int Type;
        const char *From, *To;
    } captions[] = {{0, "EXTERNAL SALE FROM (Category):", "TO:"},     {1, "EXTERNAL PURCHASE FROM:", "TO (Herd):"},
                    {2, "TRANSFER IN FROM:", "TO (Herd):"},           {4, "AGISTED STOCK IN FROM:", "TO:"},
                    {5, "AGISTED STOCK OUT TO:", "TO:"},              {6, "AGISTMENT RETURN FROM:", "TO (Herd):"},
                    {7, "AGISTED FROM (Category):", "TO (Herd):"},    {12, "GROUP SALE FROM (Herd):", "TO:"}};
    int job = 800;
    for (const auto &c : captions) {
        SCOPED_TRACE(c.Type);
        Notice(job, job, c.Type, false);
        SANReport::PrintSANForJob(job, c.Type);
        EXPECT_EQ(One(QStringLiteral("lblConsignedFrom")), QLatin1String(c.From));
        EXPECT_EQ(One(QStringLiteral("lblTo")), QLatin1String(c.To));
        // No transport: the heading alone, without its label or columns; no charges or stock sections.
        EXPECT_TRUE(Named(QStringLiteral("lblTransport")).isEmpty());
        EXPECT_TRUE(Named(QStringLiteral("lblTMode")).isEmpty());
        // Without rows four bands remain. The transport heading is among them, while the movement
        // advice leaves its own out.
        EXPECT_EQ(Bands(), (QStringList{QStringLiteral("Title"), QStringLiteral("NoticeBand"),
                                        QStringLiteral("TransportHead"), QStringLiteral("BrandsBand")}));
        ++job;
    }
}

// Calls the report through the hook the livestock code uses, and checks that its result means
// printed, not merely shown.
TEST_F(PrintedNotice, PrintedOnlyWhenPrintedFromThePreview)
{
    ReportsForms::RegisterLivestockReports();
    // Taken after the registration above, which fills the entry. The assertion stops the test
    // early, since calling an empty function would throw.
    const auto &print = Registry::Entry<LSReportHooks::THooks>().PrintSANForJob;
    ASSERT_TRUE(print);
    Notice(42, 700, 0, false);
    // Left on as if by an earlier report. The call must clear it before previewing, or the next
    // line would get true for a notice nobody printed.
    ovRepPreview::ReportWasPrinted = true;
    EXPECT_FALSE(print(700, 0));
    Recorder->Print = true;
    EXPECT_TRUE(print(700, 0));
    // A job without a notice previews nothing.
    EXPECT_FALSE(print(701, 0));
    // Two previews for three calls: job 701 has no notice. It also returned false with Print still
    // on and the flag left set by the call before.
    EXPECT_EQ(Recorder->Calls, 2);
}
