// The wool sale windows and the summary page on a client made from schema/ beside another business unit: the
// new-sale dialog, the sales details window (the purge first, the formats, delete asking), the pick dialog's items
// with the custom lot summary's figures, the summary page's linked cost edits as a table, and the wool book's
// recalculation reaching the sales and the summary row from its pages.

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/WoolSales.h"
#include "vek/advices/forms/WoolBook.h"
#include "vek/advices/forms/WoolSalesForms.h"
#include "vek/advices/forms/WoolSummaryPage.h"
#include "vek/advices/forms/WoolSuperSummary.h"
#include "vek/advices/forms/WoolTestsForm.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

// Shared data for the wool forms: client 1 has shearing 301 with lots 71, 72 and 73, and client 2
// has lot 91 and sale 901 on the same shearing number. A query that filters by shearing but
// forgets the client picks up lot 91's large figures and fails on the totals.
class WoolSalesFormsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        // Held outside the test object, so TearDown has to clear it again; the same goes for the
        // settings store above.
        LSEditRecs::SetLSLivestockWrite(true);
        // CurrentShearingID() hands back a reference to shared state. Resetting it to -1 keeps a
        // shearing chosen by an earlier test from deciding what the wool book opens on.
        WoolBook::CurrentShearingID() = -1;
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate, ShearYear, ShearMonth) "
                            "VALUES (301, 1, 'Spring', 45000, '2023', '03')"));
        // The list rows get IDs 1 to 3 under ClientID 0, while the lots refer to brands 41 to 43.
        // The type letter ends up in the pick list's text.
        int id = 1;
        for (const auto &[brand, descr, type] :
             {std::tuple{41, "AAA", "F"}, std::tuple{42, "BBB", "P"}, std::tuple{43, "LLL", "L"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES "
                                "(%1, 0, %2, '%3', '%4')")
                     .arg(id++)
                     .arg(brand)
                     .arg(QLatin1String(descr), QLatin1String(type)));
        // Lots 71 and 72 make up sale 801: 800 + 300 = 1100 greasy kg, 560 + 180 = 740 clean kg, 6
        // bales, and 800 x 10 + 300 x 5 = 9500 gross. Lot 72's micron of 0 stands for not
        // measured, and lot 73 has neither brand nor sale (both 0). The expected values in the
        // tests below rest on these numbers.
        const struct {
            int Client, Lot, Brand;
            const char *Number;
            double Bales, GWeight, CWeight, GPrice, Micron;
            int Sale;
        } lots[] = {{1, 71, 41, "1", 4, 800, 560, 10, 20, 801},
                    {1, 72, 42, "2", 2, 300, 180, 5, 0, 801},
                    {1, 73, 0, "3", 1, 100, 70, 8, 18, 0},
                    {2, 91, 41, "1", 9, 999, 999, 99, 30, 901}};
        for (const auto &l : lots)
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, Buyerstype, "
                                "WoolBrandID, Bales, GWeight, CWeight, GPrice, Micron, SummaryID) VALUES (%1, %2, 301, "
                                "'%3', 'AFY', %4, %5, %6, %7, %8, %9, %10)")
                     .arg(l.Lot)
                     .arg(l.Client)
                     .arg(QLatin1String(l.Number))
                     .arg(l.Brand)
                     .arg(l.Bales)
                     .arg(l.GWeight)
                     .arg(l.CWeight)
                     .arg(l.GPrice)
                     .arg(l.Micron)
                     .arg(l.Sale));
        // No lot points at sale 802, which makes it the one the purge has to remove. The sales go
        // in without totals, so these read as null until a recalculation writes them.
        for (const auto &[client, sale, number] :
             {std::tuple{1, 801, "A1"}, std::tuple{1, 802, "gone"}, std::tuple{2, 901, "Z"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber, TheDate) VALUES "
                                "(%1, %2, 301, '%3', 45010)")
                     .arg(sale)
                     .arg(client)
                     .arg(QLatin1String(number)));
        // This tally of 500 is where the summary's SumTally comes from when the wool book
        // recalculates.
        Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally) VALUES (1, 301, 5001, "
                            "11, 500)"));
    }
    void TearDown() override
    {
        // The runners installed by the tests capture locals by reference, so one left in place
        // would refer to variables that are gone.
        KeyForms::SetModalRunner(nullptr);
        LSEditRecs::ClearLSLivestockWrite();
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    // Each row comes back as one string with its columns joined by "|" and a null shown as "-",
    // which is the form the expected lists are written in.
    QStringList Table(const char *SQL) { return QueryRows(QLatin1String(SQL)); }
};

// The clash is on date and number together within the shearing: A1 on day 45010 is sale 801 from
// the fixture.
TEST_F(WoolSalesFormsTest, TheNewSaleDialogRefusesATakenDateAndNumber)
{
    TScriptedShell shell;
    Tls_NewWoolSaleForm form(301);
    EXPECT_EQ(form.eNumber->text(), QStringLiteral("none"));
    EXPECT_EQ(form.eNumber->maxLength(), 10);
    EXPECT_FALSE(form.lblInvalid->isVisible() && form.isVisible());
    form.eDate->setDate(SysUtils::DateTimeToQDate(45010));
    form.eNumber->setText(QStringLiteral("A1"));
    EXPECT_FALSE(form.OKClick());
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Add New Wool Sale..."));
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("This Sale Date and Number has already been defined.\n\nPlease "
                                                     "select another combination."));
    // An emptied number is stored as "none". The date is still 45010, but no sale has that pair
    // yet, so the same dialog now accepts.
    form.eNumber->clear();
    ASSERT_TRUE(form.OKClick());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ShearingID, SaleNumber FROM LS_WoolSales WHERE SaleID = %1")
                            .arg(form.SaleID)),
              QStringList{"301|none"});
    // Through AddWoolSale, the ID comes back as text.
    KeyForms::SetModalRunner([](QDialog *D) {
        // The runner stands in for the dialog's modal loop: it fills in the form, clicks OK and
        // returns the result the caller would have had from a user.
        auto *f = qobject_cast<Tls_NewWoolSaleForm *>(D);
        f->eNumber->setText(QStringLiteral("12"));
        f->btOK()->click();
        return f->result();
    });
    QString sale;
    // The ID can be appended to the SQL below as it stands because it is already text.
    ASSERT_TRUE(WoolSalesForms::AddWoolSale(301, sale));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SaleNumber FROM LS_WoolSales WHERE SaleID = ") + sale),
              QStringList{"12"});
}

// Runs the details window over sale 801, first answering No to the delete question and then Yes.
TEST_F(WoolSalesFormsTest, TheSalesDetailsPurgeFirstShowTheFiguresAndDeleteAfterAsking)
{
    QList<int> missing;
    // Fills in the totals from the lots beforehand, since the fixture's sales have none and the
    // window would have no figures to show.
    WoolSales::UpdateWoolSales(301, missing);
    TScriptedShell shell;
    QStringList shown;
    QString header;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TWoolSalesDetails *>(D);
        // The labels are copied to locals because the form belongs to ShowWoolSalesDetails and
        // can't be read once that has returned.
        header = f->lblHeader->text();
        for (QLabel *v : f->Values)
            shown << v->text();
        // 7 is the answer No and 6 is Yes, as in the Windows message box results. After No the
        // single sale must still be listed; after Yes the list is empty.
        shell.MessageAnswers = {7};
        f->btnDelete->click();
        EXPECT_EQ(f->Sales.size(), 1);
        shell.MessageAnswers = {6};
        f->btnDelete->click();
        EXPECT_TRUE(f->Sales.isEmpty());
        return 1;
    });
    WoolSalesForms::ShowWoolSalesDetails(301, QStringLiteral("Spring"));
    EXPECT_EQ(header, QStringLiteral("Wool Sales details for Spring"));
    // Sale 802 had no lot and went first; 801 holds lots 71 and 72.
    ASSERT_EQ(shown.size(), 12);
    // The ratios come from the sale's own lots: 740 / 1100 = 67.27 % yield, 1100 / 6 = 183.3 kg a
    // bale, and 6 bales / 2 lots = 3. Micron is 20 rather than an average of 20 and 0, as lot 72
    // has no measurement.
    EXPECT_EQ(shown.mid(1), (QStringList{"A1", "1100", "6", SysUtils::Format(QStringLiteral("%m "), {9500.0}), "740",
                                         "4", "2", "20", "67.27", "183.3", "3"}));
    // Compared apart from the rest because its text depends on the day and month format, so the
    // expected value is built with the same formatter.
    EXPECT_EQ(shown[0], SysUtils::FormatDateTime(QStringLiteral("ddd d/m/yyyy"), 45010));
    ASSERT_EQ(shell.Messages.size(), 2);
    EXPECT_TRUE(shell.Messages[1].Text.startsWith(
        QStringLiteral("Are you sure you wish to remove this Wool Sale?\n\nA1 on ")));
    // Both of client 1's sales are gone, 802 by the purge and 801 by the delete, while the other
    // client's sale stays.
    EXPECT_EQ(Table("SELECT ClientID, SaleID FROM LS_WoolSales"), QStringList{"2|901"});
    // Deleting a sale releases its lots by setting SummaryID to null; the lots themselves stay.
    // Lot 73 keeps its 0, as it was not in the sale.
    EXPECT_EQ(Table("SELECT WoolLotID, SummaryID FROM LS_WoolLots ORDER BY WoolLotID"),
              (QStringList{"71|-", "72|-", "73|0", "91|901"}));
}

// Follows the lots from the pick dialog into the summary's figures, then opens the pick a second
// time to see that the choice was kept.
TEST_F(WoolSalesFormsTest, ThePickListsEveryLotSelectedAndTheSummaryAddsTheChosenOnes)
{
    TScriptedShell shell;
    QStringList items;
    int runs = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *pick = qobject_cast<TWoolPick *>(D);
        // The runner is called for whatever dialog opens, so one that is not the pick is closed
        // with a plain result and is not counted.
        if (!pick)
            return 1;
        ++runs;
        // The asterisk records how each item was selected when the dialog opened, before the
        // runner changes anything.
        for (int i = 0; i < pick->List->count(); ++i)
            items << pick->List->item(i)->text() + (pick->List->item(i)->isSelected() ? "*" : "");
        // The third lot (no brand, 100 kg) is left out.
        pick->List->item(2)->setSelected(false);
        return int(QDialog::Accepted);
    });
    TWoolLotSummary form(301, QStringLiteral("Spring"));
    EXPECT_FALSE(form.lblUnsold->isHidden());
    // Loads the lots and runs the pick; the figures are worked out from what is still selected
    // when the dialog is accepted.
    ASSERT_TRUE(form.SelectLots(true));
    ASSERT_EQ(items.size(), 3);
    // The padding is measured in pixels, so the expected text matches only if it is built with the
    // list's own font.
    const QFont font = form.Pick->List->font();
    const auto pad = [&font](const char *Text, int Count) {
        return ReportSelections::PadTextToPixelWidth(QLatin1String(Text), font, Count, QLatin1Char('_'),
                                                     QLatin1Char(' '));
    };
    // A lot with a brand shows description and wool type in separate tab columns; one without
    // shows "[No Brand]" and has no type column, so its tabs differ.
    EXPECT_EQ(items[0], pad("1", 20) + "\t" + pad("AAA", 7) + "\t\tF\t" + pad("AFY", 9) + "*");
    EXPECT_EQ(items[2], pad("3", 20) + "\t[No Brand]\t" + pad("AFY", 9) + "*");
    QStringList figures;
    for (QLabel *v : form.Values)
        figures << v->text();
    // Micron over lot 71 only (72 has none); the count is every item of the list.
    EXPECT_EQ(figures, (QStringList{"1100.00 ", "6.00 ", "4.00 ", "2.00 ", "740.00 ", "183.3 ", "3.0 ", "67.3 ",
                                    "20.0 ", SysUtils::Format(QStringLiteral("%m "), {9500.0}), "3"}));
    // Again without reloading: the choice survives.
    items.clear();
    // The second run must find the third item still deselected, so the button may not reload the
    // list, which would select it again.
    form.btnSelect->click();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(items[2].endsWith(QLatin1Char('*')));
}

// A cost row has three linked edits: the total, the cost per greasy kg, and a third whose base
// depends on the row. Typing in one has to set the other two.
TEST_F(WoolSalesFormsTest, TheThreeEditsOfEachCostRowFollowOneAnother)
{
    // Round bases make the cases easy to follow: 500 head, 1000 kg, 10 bales, 4 lots and 5000
    // gross.
    Exec(QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary, SumTally, "
                        "SumTotGfw, SumBales, SumLots, SumGross, SumShearing, SumFreight, SumTests, SumLevy, SumTax, "
                        "SumBroker, SumOther) VALUES (601, 1, 301, 0, 500, 1000, 10, 4, 5000, 0, 0, 0, 0, 0, 0, 0)"));
    // The third edit is per head in row 0 (2 x 500 = 1000), per bale in row 1 (500 / 10 = 50), per
    // lot in row 2 (10 x 4 = 40), and a percentage of gross in rows 3 and 6 (2 % of 5000 = 100;
    // 500 is 10 %). Row 0 comes twice, so its second entry of 250 replaces the 1000 in the totals
    // below.
    const struct {
        int Row, Kind;
        double Value, Total, PerKg, Third;
    } cases[] = {{0, 2, 2, 1000, 1, 2},       {0, 0, 250, 250, 0.25, 0.5}, {1, 1, 0.5, 500, 0.5, 50},
                 {2, 2, 10, 40, 0.04, 10},    {3, 2, 2, 100, 0.1, 2},      {6, 0, 500, 500, 0.5, 10}};
    TWoolSummaryPage page;
    page.Load(301);
    for (const auto &c : cases) {
        // Setting the value from code is enough to set off the linked edits, so no typing has to
        // be imitated here.
        page.Edits[c.Row][c.Kind]->SetValue(c.Value);
        EXPECT_DOUBLE_EQ(page.Edits[c.Row][0]->Value(), c.Total) << c.Row << c.Kind;
        EXPECT_DOUBLE_EQ(page.Edits[c.Row][1]->Value(), c.PerKg) << c.Row << c.Kind;
        EXPECT_DOUBLE_EQ(page.Edits[c.Row][2]->Value(), c.Third) << c.Row << c.Kind;
        // The page's record follows with each change, before anything is posted; Post then writes
        // from it.
        EXPECT_DOUBLE_EQ(page.Summary.Costs[c.Row], c.Total);
    }
    // 250 + 500 + 40 + 100 + 500 of costs against 5000 of gross.
    EXPECT_EQ(page.lblTotalCost->text(), SysUtils::Format(QStringLiteral("%m "), {1390.0}));
    // 1390 / 5000 = 27.8 %, and the net is 5000 - 1390 = 3610.
    EXPECT_EQ(page.lblTotalCostPerc->text(), QStringLiteral("27.8"));
    EXPECT_EQ(page.lblNet->text(), SysUtils::Format(QStringLiteral("%m "), {3610.0}));
    EXPECT_TRUE(page.btnPost->isEnabled());
    page.btnPost->click();
    // The rows map to these columns in order, row 0 to SumShearing and row 6 to SumOther. SumNet
    // is stored along with them.
    EXPECT_EQ(Table("SELECT SumShearing, SumFreight, SumTests, SumLevy, SumTax, SumBroker, SumOther, SumNet FROM "
                    "LS_WoolSummaries"),
              QStringList{"250|500|40|100|0|0|500|3610"});
    // Typing then Cancel takes it back; loading the edits writes nothing.
    page.Edits[4][0]->SetValue(75);
    page.btnCancel->click();
    EXPECT_DOUBLE_EQ(page.Edits[4][0]->Value(), 0);
    EXPECT_FALSE(page.btnPost->isEnabled());
    // No gross: a percentage gives 0.
    Exec(QStringLiteral("UPDATE LS_WoolSummaries SET SumGross = 0"));
    // The page works on the summary it has in memory, so the changed gross counts only after
    // another load.
    page.Load(301);
    page.Edits[5][2]->SetValue(5);
    EXPECT_DOUBLE_EQ(page.Edits[5][0]->Value(), 0);
}

// Drives the book through its buttons and menu: the tests page, a recalculation that writes sales
// and summary, and then the summary page.
TEST_F(WoolSalesFormsTest, TheWoolBookRecalculatesSalesAndSummaryFromItsPages)
{
    TScriptedShell shell;
    Tls_WoolView book;
    book.RefreshWoolBook();
    Tls_WoolView *view = &book;
    // The refresh has replaced the -1 from SetUp with the client's only shearing, which the pages
    // depend on.
    ASSERT_EQ(WoolBook::CurrentShearingID(), 301);
    ASSERT_TRUE(view->btnTests->isEnabled());
    view->btnTests->click();
    EXPECT_EQ(view->Pages->currentIndex(), 1);
    ASSERT_EQ(view->TestsGrid->rowCount(), 3);
    // Column 19 shows the sale's number, not its ID; lot 73 in row 2 has no sale and stays blank.
    EXPECT_EQ(view->TestsGrid->item(0, 19)->text(), QStringLiteral("A1"));
    EXPECT_TRUE(view->TestsGrid->item(2, 19)->text().isEmpty());
    EXPECT_TRUE(view->btnSaleDetails->isEnabled());
    // Lot 73 names a sale that does not exist: reported, the chain goes on.
    Exec(QStringLiteral("UPDATE LS_WoolLots SET SummaryID = 805 WHERE WoolLotID = 73"));
    // Yes to the question before the recalculation. The second message is a report about sale 805,
    // which has no row.
    shell.MessageAnswers = {6};
    view->miRecalculateSales->trigger();
    // Sale 802 is still there with null totals: unlike the details window, this recalculation does
    // not purge sales without lots.
    EXPECT_EQ(Table("SELECT SaleID, TotalGreasyKg, Bales, Gross FROM LS_WoolSales WHERE ClientID = 1 ORDER BY SaleID"),
              (QStringList{"801|1100|6|9500", "802|-|-|-"}));
    ASSERT_EQ(shell.Messages.size(), 2);
    EXPECT_EQ(shell.Messages[1].Text,
              QStringLiteral("Cannot locate existing Wool Sale for Lot...\n\nSale ID : 805\n\nAttempting to continue..."));
    // The summary takes in all three lots of the shearing, sold or not: 800 + 300 + 100 = 1200 kg,
    // 7 bales, and 9500 + 100 x 8 = 10300 gross. With no costs entered, net equals gross.
    EXPECT_EQ(Table("SELECT SumTotGfw, SumBales, SumTally, SumLots, SumGross, SumNet FROM LS_WoolSummaries"),
              QStringList{"1200|7|500|3|10300|10300"});
    view->btnSummary->click();
    EXPECT_EQ(view->Pages->currentIndex(), 2);
    EXPECT_TRUE(view->SummaryPage->isEnabled());
    EXPECT_EQ(view->SummaryPage->Income[11]->text(), QStringLiteral("500"));
    EXPECT_FALSE(view->SummaryPage->lblUnsold->isHidden());
    view->btnMobWool->click();
    EXPECT_EQ(view->Pages->currentIndex(), 0);
}

// Adds data in the old layout to the base fixture: cost figures and a sale in LS_WoolStat, and a
// price in cents. The tests run the conversion over it and compare the tables before and after.
class WoolConversionTest : public WoolSalesFormsTest {
protected:
    void SetUp() override
    {
        WoolSalesFormsTest::SetUp();
        // Lot 71 at 49.99 a kilogram, lot 72 at 550 cents on the legacy sale 810; a shearing without its year and
        // month with a lot; the other unit's statistics and price of 99 are its own.
        Exec(QStringLiteral("UPDATE LS_WoolLots SET GPrice = 49.99, SchYld = 70 WHERE WoolLotID = 71"));
        // Lot 72 names sale 810, which exists in LS_WoolStat but not yet in LS_WoolSales. The
        // conversion has to create it under the same ID or the lot would point nowhere.
        Exec(QStringLiteral("UPDATE LS_WoolLots SET GPrice = 550, SchYld = 60, SummaryID = 810 WHERE WoolLotID = 72"));
        Exec(QStringLiteral("UPDATE LS_WoolLots SET SchYld = 100 WHERE WoolLotID IN (73, 91)"));
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (303, 1, 'Old', "
                            "40000)"));
        // Shows that removing the incomplete shearing takes its lots along.
        Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, GWeight) VALUES (76, "
                            "1, 303, '9', 10)"));
        // One row feeds two tables: number and date go to the sale, and the costs 300, 20 and 5 go
        // to the shearing's summary.
        Exec(QStringLiteral("INSERT INTO LS_WoolStat (ClientID, ShearingID, SummaryID, SaleNumber, TheDate, Shearing, "
                            "Freight, Other) VALUES (1, 301, 810, 'L1', 45020, 300, 20, 5)"));
        Exec(QStringLiteral("INSERT INTO LS_WoolStat (ClientID, ShearingID, SummaryID, SaleNumber, TheDate, Shearing) "
                            "VALUES (2, 301, 901, 'Z', 45020, 77)"));
        // The conversion goes by this setting, so it is put to false explicitly; a true value
        // would mean the work is already done.
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("FixLegacyWoolStats"), false);
    }
    // Covers the four tables the conversion changes, for both clients, ordered by ID so that two
    // snapshots can be compared as lists.
    QStringList Snapshot()
    {
        return Table("SELECT ClientID, WoolLotID, ShearingID, GPrice, CPrice, CWeight, SummaryID FROM LS_WoolLots "
                     "ORDER BY 2") +
               Table("SELECT ClientID, SaleID, SaleNumber, Gross FROM LS_WoolSales ORDER BY 2") +
               Table("SELECT ClientID, ShearingID, SumShearing, SumGross FROM LS_WoolSummaries ORDER BY 2") +
               Table("SELECT ClientID, ShearingID FROM LS_Shearings ORDER BY 2");
    }
    // A setting that was not written reads as false too, so true means the conversion has
    // finished.
    bool Converted() { return ConfigFiler::GetConfigBoolean(3, QStringLiteral("FixLegacyWoolStats"), false); }
    // The update window run as its timer would, "&Abort" pressed as the first shearing shows when Abort.
    int Run(bool Abort = false)
    {
        // Abort is captured by value because the runner stays installed after Run has returned.
        KeyForms::SetModalRunner([Abort](QDialog *D) {
            auto *form = qobject_cast<TfmWoolUpdate *>(D);
            if (!form)
                return 2;
            // The progress bar's signal gives a way into the middle of the run. The click waits
            // until a shearing's name is showing, so the abort comes once the work has begun and
            // not before it.
            if (Abort)
                QObject::connect(form->Bar, &QProgressBar::valueChanged, form, [form](int) {
                    if (!form->lblShearing->text().isEmpty())
                        form->btnAbort->click();
                });
            // Called directly, since no event loop runs here to fire a timer. The result is 1 when
            // the conversion is complete and 2 when it was aborted or failed.
            form->RunUpdate();
            return form->Result;
        });
        return WoolSalesForms::FixupLegacyWoolTables(false);
    }
};

TEST_F(WoolConversionTest, TheLegacyStatisticsBecomeSalesAndSummariesOfThisClientOnly)
{
    TScriptedShell shell;
    // Whole rows of the other client are kept, so a change in any column shows, not just in those
    // the snapshot lists.
    const QStringList otherUnit = Table("SELECT * FROM LS_WoolLots WHERE ClientID = 2") +
                                  Table("SELECT * FROM LS_WoolSales WHERE ClientID = 2");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(Converted());
    // 49.99 stays, 550 becomes 5.50; the clean weights and prices follow the yields.
    EXPECT_EQ(Table("SELECT WoolLotID, GPrice, Round(CPrice, 4), CWeight, SummaryID FROM LS_WoolLots WHERE ClientID = "
                    "1 ORDER BY 1"),
              (QStringList{"71|49.99|71.4143|560|801", "72|5.5|9.1667|180|810", "73|8|8|100|0"}));
    // Sale 802 had no lot and went; 810 came from the statistics, its totals recalculated.
    EXPECT_EQ(Table("SELECT SaleID, SaleNumber, TotalGreasyKg, Gross FROM LS_WoolSales WHERE ClientID = 1 ORDER BY 1"),
              (QStringList{"801|A1|800|39992", "810|L1|300|1650"}));
    // Gross is 39992 + 1650 + 800 = 42442, and less costs of 325 the net is 42117. Client 2's 77
    // for the same shearing number must not appear in SumShearing.
    EXPECT_EQ(Table("SELECT ShearingID, SumShearing, SumFreight, SumOther, SumGross, SumNet FROM LS_WoolSummaries "
                    "ORDER BY 1"),
              QStringList{"301|300|20|5|42442|42117"});
    EXPECT_EQ(Table("SELECT ShearingID FROM LS_Shearings WHERE ClientID = 1"), QStringList{"301"});
    EXPECT_EQ(Table("SELECT Count(*) FROM LS_WoolLots WHERE ShearingID = 303"), QStringList{"0"});
    EXPECT_EQ(Table("SELECT * FROM LS_WoolLots WHERE ClientID = 2") + Table("SELECT * FROM LS_WoolSales WHERE ClientID = 2"),
              otherUnit);
    // Once done, it does not run again.
    const QStringList after = Snapshot();
    // A second pass would do harm if it worked the prices again, so the setting has to stop it
    // while still returning 1.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Snapshot(), after);
}

// The conversion is all or nothing. Both ways of stopping it halfway must leave the four tables
// and the setting as they were, so that it can be tried again.
TEST_F(WoolConversionTest, AbortOrAFaultLeavesEverythingAsBeforeAndTheSettingUnset)
{
    TScriptedShell shell;
    const QStringList before = Snapshot();
    EXPECT_EQ(Run(true), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Converted());
    // SQLite refuses the summary insert, which makes the conversion fail with an error instead of
    // a user's choice.
    Raw(QStringLiteral("CREATE TRIGGER fail_summary BEFORE INSERT ON LS_WoolSummaries BEGIN SELECT RAISE(ABORT, "
                       "'injected'); END"));
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Converted());
    // One trap after two failed runs: the fault is reported, the user's abort is not.
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("FixupLegacyWoolTables()"));
}

// Without statistics nothing is converted: lot 72 keeps its 550 and shearing 303 stays. The
// setting is written all the same.
TEST_F(WoolConversionTest, AClientWithoutStatisticsOnlyHasTheSettingSet)
{
    Exec(QStringLiteral("DELETE FROM LS_WoolStat WHERE ClientID = 1"));
    const QStringList before = Snapshot();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Converted());
}

// Takes a super summary through its life: added by name, filled from two shearings' summaries,
// recomputed when a member changes or goes, and deleted with its links.
TEST_F(WoolSalesFormsTest, SuperSummariesAreAddedFilledRecomputedAndDeleted)
{
    Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate, ShearYear, ShearMonth) "
                        "VALUES (302, 1, 'Autumn', 45100, '2023', '06')"));
    for (const char *values : {"601, 1, 301, 0, 500, 1000, 700, 10, 4, 5000, 20, 100, 0",
                               "602, 1, 302, 0, 100, 3000, 1800, 20, 6, 9000, 24, 0, 50"})
        Exec(QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary, SumTally, "
                            "SumTotGfw, SumTotCfw, SumBales, SumLots, SumGross, AveMicron, SumShearing, SumFreight) "
                            "VALUES (") +
             QLatin1String(values) + QLatin1Char(')'));
    TScriptedShell shell;
    QString typed;
    // Adding opens two dialogs in turn, the name input and then the pick of members. The input is
    // recognised by its line edit, and "typed" is captured by reference so that each AddClick
    // below can supply another name.
    KeyForms::SetModalRunner([&typed](QDialog *D) {
        if (auto *pick = qobject_cast<TWoolPick *>(D)) {
            pick->btnAll->click();
            return int(QDialog::Accepted);
        }
        QLineEdit *edit = D->findChild<QLineEdit *>();
        if (!edit)
            return 2;
        edit->setText(typed);
        return 1;
    });
    TfmWoolSuperSummary form;
    EXPECT_FALSE(form.cbSuper->isEnabled());
    EXPECT_FALSE(form.btnSelect->isEnabled());
    // The blanks around the name are trimmed before it is stored, as the first figures row shows.
    typed = QStringLiteral(" Season 1 ");
    form.AddClick();
    ASSERT_EQ(form.cbSuper->count(), 1);
    const int super = form.CurrentID();
    const auto figures = [this, super] {
        // The average weight is rounded because 4000 / 30 does not end; comparing the full value
        // would depend on how it is printed.
        return QueryRows(QStringLiteral("SELECT SummaryName, IsSuperSummary, SumTally, SumTotGfw, SumBales, SumLots, "
                                        "SumGross, AveMicron, Round(AvWgt, 4), Aveyield, SumShearing, SumFreight, SumNet "
                                        "FROM LS_WoolSummaries WHERE SummaryID = %1")
                             .arg(super));
    };
    const auto members = [this, super] {
        return QueryRows(QStringLiteral("SELECT SummaryID FROM LS_WoolSummariesToSuperSummaries WHERE SuperSummaryID "
                                        "= %1 ORDER BY 1")
                             .arg(super));
    };
    // Micron weighted by greasy kilograms: (20 x 1000 + 24 x 3000) / 4000.
    EXPECT_EQ(figures(), QStringList{"Season 1|True|600|4000|30|10|14000|23|133.3333|62.5|100|50|13850"});
    EXPECT_EQ(members(), (QStringList{"601", "602"}));
    EXPECT_EQ(form.Page->Income[0]->text(), QStringLiteral("4000.0"));
    // Another letter case, a blank and a long name (the input cuts it to 40, capitalised as it does).
    for (const char *name : {"SEASON 1", "   "}) {
        typed = QLatin1String(name);
        form.AddClick();
    }
    // One message for two attempts: the duplicate is reported, while the blank name is dropped
    // silently.
    EXPECT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Super Summary...\n\nSEASON 1\n\n... already exists, please "
                                                     "select another name."));
    typed = QString(45, QLatin1Char('x'));
    form.AddClick();
    EXPECT_EQ(Table("SELECT SummaryName FROM LS_WoolSummaries WHERE IsSuperSummary <> 0 ORDER BY 1"),
              (QStringList{"Season 1", QLatin1Char('X') + QString(39, QLatin1Char('x'))}));
    // A member's cost changes: the super summary follows.
    Exec(QStringLiteral("UPDATE LS_WoolSummaries SET SumFreight = 80 WHERE SummaryID = 602"));
    // Called with the shearing, not the super summary, and it finds the super summaries that
    // shearing belongs to. Net falls by the 30 of extra freight, from 13850 to 13820.
    WoolSales::UpdateWoolSuperSummaries(302);
    EXPECT_EQ(figures(), QStringList{"Season 1|True|600|4000|30|10|14000|23|133.3333|62.5|100|80|13820"});
    // A missing member, or a failure writing the figures, leaves links and figures as they were.
    const QStringList before = figures() + members();
    // The return value is the ID of the member that wasn't found. Member 601 exists, yet the links
    // are not cut down to it: nothing is written unless all the members are there.
    EXPECT_EQ(WoolSales::CalcSuperSummaryFigures(super, {601, 999}), 999);
    EXPECT_EQ(figures() + members(), before);
    // The condition on OLD.IsSuperSummary lets updates of ordinary summaries through, so the
    // failure hits the write of the super summary's figures. The links must then be undone with
    // it.
    Raw(QStringLiteral("CREATE TRIGGER fail_super BEFORE UPDATE ON LS_WoolSummaries WHEN OLD.IsSuperSummary <> 0 BEGIN "
                       "SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(WoolSales::CalcSuperSummaryFigures(super, {601}), std::exception);
    EXPECT_EQ(figures() + members(), before);
    Raw(QStringLiteral("DROP TRIGGER fail_super"));
    // The member shearing's summary gone (as when the shearing is deleted): recomputed without it.
    Exec(QStringLiteral("DELETE FROM LS_WoolSummaries WHERE SummaryID = 602"));
    // The link to 602 goes as well, and the figures are those of 601 alone: 700 / 1000 = 70 %
    // yield and 5000 - 100 = 4900 net.
    WoolSales::RecalcWoolSuperSummary(super);
    EXPECT_EQ(members(), QStringList{"601"});
    EXPECT_EQ(figures(), QStringList{"Season 1|True|500|1000|10|4|5000|20|100|70|100|0|4900"});
    // Delete asks; No keeps it.
    form.LoadNames(super);
    shell.MessageAnswers = {7};
    form.btnDelete->click();
    EXPECT_EQ(form.cbSuper->count(), 2);
    shell.MessageAnswers = {6};
    form.btnDelete->click();
    EXPECT_EQ(form.cbSuper->count(), 1);
    EXPECT_TRUE(figures().isEmpty());
    EXPECT_TRUE(members().isEmpty());
}

// The tests dialog from the wool book's tests page: the lot double-clicked is shown, the values typed are worked
// out, "No Sale" and a sale made through "&New Sale..." are stored, and closing recalculates the sales only after
// a change.
TEST_F(WoolSalesFormsTest, TheTestsDialogWorksOutTheLotsAndRecalculatesOnCloseAfterAChange)
{
    TScriptedShell shell;
    // A lot that is not the shearing's: nothing shown.
    int shown = 0;
    KeyForms::SetModalRunner([&shown](QDialog *) {
        ++shown;
        return 2;
    });
    // Lot 91 has the same shearing number but belongs to client 2, so the call returns false
    // before a dialog is opened.
    EXPECT_FALSE(WoolTestsForm::ShowWoolTests(301, 91));
    EXPECT_EQ(shown, 0);
    // The price captions by unit system.
    for (const char *unit :
         {"(2, 'kg', 'Kilogram', 'W', 1, True, False)", "(19, 'lb', 'Pound', 'W', 0.4536, False, True)"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES ") +
             QLatin1String(unit));
    Units::CreateUnitsList();
    Units::RefreshUnitsList();
    // Runs on leaving the test by any path, including a failed ASSERT, so the shared unit list is
    // not left behind for other tests.
    const auto units = qScopeGuard([] { Units::DestroyUnitsList(); });
    for (const bool metric : {true, false}) {
        // The captions are set while the form is constructed, so the global is switched for just
        // that line and put back at once.
        const bool was = Units::UseMetricUnits;
        Units::UseMetricUnits = metric;
        TWoolTestsForm form(301);
        Units::UseMetricUnits = was;
        const QString unit = metric ? QStringLiteral("$ / kg") : QStringLiteral("$ / lb");
        EXPECT_EQ(form.lblGreasyPrice->text(), unit + QStringLiteral(" &Greasy"));
        EXPECT_EQ(form.lblCleanPrice->text(), unit + QStringLiteral(" Clean"));
    }

    Tls_WoolView book;
    book.RefreshWoolBook();
    book.btnTests->click();
    ASSERT_TRUE(book.btnUpdateTests->isEnabled());
    // Columns are frozen one at a time, never below none nor beyond the grid's.
    book.miUnfreeze->trigger();
    EXPECT_EQ(book.FrozenColumns, 0);
    EXPECT_TRUE(book.FrozenView->isHidden());
    book.miFreeze->trigger();
    book.miFreeze->trigger();
    EXPECT_EQ(book.FrozenColumns, 2);
    EXPECT_FALSE(book.FrozenView->isHidden());
    EXPECT_FALSE(book.FrozenView->isColumnHidden(1));
    EXPECT_TRUE(book.FrozenView->isColumnHidden(2));
    // The frozen view is as wide as its two visible columns together, so it covers exactly those
    // of the grid beneath.
    EXPECT_EQ(book.FrozenView->width(), book.TestsGrid->columnWidth(0) + book.TestsGrid->columnWidth(1));
    book.SetFrozenColumns(99);
    // 99 is cut to the grid's 21 columns, and freezing once more at that limit changes nothing.
    EXPECT_EQ(book.FrozenColumns, book.TestsGrid->columnCount());
    book.miFreeze->trigger();
    EXPECT_EQ(book.FrozenColumns, 21);
    book.SetFrozenColumns(1);
    // In Qt, setText emits textChanged but not textEdited, which is sent for user input. The
    // dialog works on the latter, so the helper emits it as well.
    const auto type = [](QLineEdit *Edit, const QString &Text) {
        Edit->setText(Text);
        Q_EMIT Edit->textEdited(Text);
    };
    QStringList seen;
    // The runner is entered twice at once: "New Sale" opens its dialog from inside the tests
    // dialog, so the type decides which part runs.
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *sale = qobject_cast<Tls_NewWoolSaleForm *>(D)) {
            // The quote would end an SQL literal, "%2" would be replaced by a later arg() call,
            // and the accent is outside ASCII. The number has to come through storage and display
            // unchanged.
            sale->eNumber->setText(QStringLiteral("O'N\"; %2 \u00e9"));
            sale->btOK()->click();
            return sale->result();
        }
        auto *f = qobject_cast<TWoolTestsForm *>(D);
        // The lot double-clicked on the page (the second row, lot 72), its sale list "No Sale" first.
        seen << f->lblLot->text() + "|" + f->lblBrand->text() + "|" + f->cbSale->currentText() + "|" +
                    f->lblHauteur->text();
        EXPECT_EQ(f->cbSale->itemText(0), QStringLiteral("No Sale"));
        EXPECT_EQ(f->cbSale->itemData(0).toInt(), -1);
        // The price typed: the yield, empty, becomes 100; then 65.
        type(f->Edits[WoolTests::tcGPrice], QStringLiteral("8.5"));
        // With the yield at 100 the clean figures equal the greasy ones: 300 kg at 8.50.
        seen << f->Edits[WoolTests::tcSchYld]->text() + "|" + f->Edits[WoolTests::tcCWeight]->text() + "|" +
                    f->Edits[WoolTests::tcCPrice]->text();
        type(f->Edits[WoolTests::tcSchYld], QStringLiteral("65"));
        type(f->Edits[WoolTests::tcLength], QStringLiteral("90"));
        // At 65 % the clean weight is 300 x 0.65 = 195 and the clean price 8.50 / 0.65 = 13.08.
        // The hauteur follows the length typed.
        seen << f->Edits[WoolTests::tcCWeight]->text() + "|" + f->Edits[WoolTests::tcCPrice]->text() + "|" +
                    f->lblHauteur->text();
        f->cbSale->setCurrentIndex(0);
        // Selecting an index from code does not emit activated, which Qt keeps for a user's
        // choice, so it is sent by hand.
        Q_EMIT f->cbSale->activated(0);
        // Moving posts; the next lot shows its own hauteur (micron 18).
        f->btnNext->click();
        seen << f->lblLot->text() + "|" + f->lblHauteur->text();
        // Lot 73 is the last of the shearing's three, so there is nowhere further to go.
        EXPECT_FALSE(f->btnNext->isEnabled());
        f->btnNewSale->click();
        // The sale just made must be the selected one, without the user picking it from the list.
        seen << f->cbSale->currentText();
        f->btnClose->click();
        return f->result();
    });
    book.TestsGrid->setCurrentCell(1, 0);
    Q_EMIT book.TestsGrid->cellDoubleClicked(1, 0);
    const QString date = SysUtils::DateToStr(SysUtils::DateOf(dbUtil::GetCurrentDateTime()));
    EXPECT_EQ(seen, (QStringList{"2|BBB|A1 / " + SysUtils::DateToStr(45010) + "|21.8", "100.0|300.0|8.50",
                                 "195.0|13.08|60.5", "3|46.6", QString::fromUtf8("O'N\"; %2 \u00e9 / ") + date}));
    EXPECT_TRUE(shell.Traps.isEmpty());
    // The new sale's ID is not known in advance, so the last column is a condition that holds for
    // both lots; the query after it pins lot 72 to -1, "No Sale". TotVal is 8.5 x 300 = 2550.
    EXPECT_EQ(Table("SELECT WoolLotID, GPrice, SchYld, CWeight, round(CPrice, 2), TotVal, Length, SummaryID > 802 OR "
                    "SummaryID = -1 FROM LS_WoolLots WHERE WoolLotID IN (72, 73) ORDER BY 1"),
              (QStringList{"72|8.5|65|195|13.08|2550|90|-1", "73|8|100|70|-|-|-|-1"}));
    EXPECT_EQ(Table("SELECT SummaryID FROM LS_WoolLots WHERE WoolLotID = 72"), QStringList{"-1"});
    // Yield 100 is set as lot 73 goes into edit; its other values stay as stored until one is typed.
    // Closed after a change: each sale's totals written from its lots (801 keeps only lot 71; the new one has 73).
    EXPECT_EQ(Table("SELECT SaleNumber, TotalGreasyKg, Gross FROM LS_WoolSales WHERE ClientID = 1 ORDER BY SaleID"),
              (QStringList{"A1|800|8000", "gone|-|-", QString::fromUtf8("O'N\"; %2 \u00e9|100|800")}));
    // The page's grid has been refreshed on close: lot 72's sale cell is empty after "No Sale".
    EXPECT_EQ(book.TestsGrid->item(0, 19)->text(), QStringLiteral("A1"));
    EXPECT_EQ(book.TestsGrid->item(1, 19)->text(), QString());

    // Closed without a change: no recalculation.
    Exec(QStringLiteral("UPDATE LS_WoolSales SET TotalGreasyKg = 1 WHERE SaleID = 801"));
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *f = qobject_cast<TWoolTestsForm *>(D);
        // Moving between lots without typing must not count as a change, although moving is what
        // posts one.
        f->btnFirst->click();
        f->btnLast->click();
        f->btnClose->click();
        return f->result();
    });
    book.btnUpdateTests->click();
    EXPECT_EQ(Table("SELECT TotalGreasyKg FROM LS_WoolSales WHERE SaleID = 801"), QStringList{"1"});
}

// A fault while a lot is saved keeps the dialog on the lot with what was typed; nothing is stored.
TEST_F(WoolSalesFormsTest, AFailedLotSaveIsReportedAndKeepsTheLot)
{
    TScriptedShell shell;
    Raw(QStringLiteral("CREATE TRIGGER fail_lot BEFORE UPDATE ON LS_WoolLots BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    // Whole rows of all lots, so that a partial write to any column would show.
    const QStringList before = Table("SELECT * FROM LS_WoolLots ORDER BY WoolLotID");
    TWoolTestsForm form(301);
    ASSERT_TRUE(form.Locate(71));
    form.Edits[WoolTests::tcMicron]->setText(QStringLiteral("19"));
    Q_EMIT form.Edits[WoolTests::tcMicron]->textEdited(QStringLiteral("19"));
    // Moving on posts the lot first; as the post fails, the move must not happen either.
    form.btnNext->click();
    EXPECT_EQ(form.lblLot->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.Editing);
    // Changed stays false because nothing was stored, whereas Editing stays true because the typed
    // value is still waiting. Closing recalculates the sales after a stored change.
    EXPECT_FALSE(form.Changed);
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Wool Lots Test Results - Lot 1"));
    EXPECT_EQ(Table("SELECT * FROM LS_WoolLots ORDER BY WoolLotID"), before);
    Raw(QStringLiteral("DROP TRIGGER fail_lot"));
    // With the trigger gone the same click succeeds without typing again, which shows that the 19
    // was kept in the dialog.
    form.btnNext->click();
    EXPECT_EQ(form.lblLot->text(), QStringLiteral("2"));
    EXPECT_EQ(Table("SELECT Micron FROM LS_WoolLots WHERE WoolLotID = 71"), QStringList{"19"});
}
