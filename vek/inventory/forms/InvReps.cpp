/*
 * Prints inventory movements for a chosen period, item selection and style. A modal dialog
 * collects the choices, and its OK handler branches on the kind: kind 2 builds SQL for the listing
 * defined here, while kinds 0 and 1 build SQL on the harvest transactions and pass it to a
 * standard report. The listing is wired once in its constructor, where the band handlers are set
 * up. A run then sets the flags, opens the query and previews. During the preview the handlers
 * read the query's current row and share running sums, so flags and sums must be set before the
 * preview starts.
 */
#include "vek/inventory/forms/InvReps.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/InvTransactionsReport.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/StandardReports.h"
#include "vek/reports/forms/StdReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace InvTransactionsReport;

// Lays out the bands and installs their handlers without touching data. The handlers read the
// flags and the query when a band prints, so Run can still decide style and columns afterwards.
Tqrep_inventory::Tqrep_inventory() : T_StdListingForm(QStringLiteral("Inventory Transactions for Selected Period"))
{
    QR.SetOrientation(poLandscape);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{ProjectHeader, ProjectFooter, PdkGroup,
                                                                      PdkFooter})
        band->SetEnabled(false);
    // Each column starts 5 past the end of the one before: Date covers 0 to 70 and Batch starts at
    // 75. The footer and summary labels below repeat the Left and Width of In, Out, Balance and
    // Total by hand, so moving a column here means moving those too.
    const struct {
        const char *Name, *Caption;
        int Left, Width;
    } columns[] = {{"Date", "Date", 0, 70},         {"Batch", "Batch Number", 75, 90},
                   {"In", "Quantity In", 170, 90},  {"Out", "Quantity Out", 265, 90},
                   {"Balance", "Balance", 360, 90}, {"Expiry", "Expiry Date", 455, 70},
                   {"Cost", "Cost/Unit", 530, 70},  {"Manufacture", "Manufacture Date", 605, 90},
                   {"Total", "Total Cost", 700, 80}, {"Location", "Location", 785, 110},
                   {"Type", "Transaction Type", 900, 100}};
    QHash<QString, TQRLabel *> cells;
    // Name ties three places together: the heading becomes "hd" plus Name, which Run matches to
    // hide columns, and the cell is looked up by Name just below.
    for (const auto &c : columns) {
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("hd") + QLatin1String(c.Name), QLatin1String(c.Caption),
                                  c.Left, 3, c.Width);
        FHeads << head;
        cells.insert(QLatin1String(c.Name), AddLabel(Details, QStringLiteral("lbl") + QLatin1String(c.Name), QString(),
                                                     c.Left, 1, c.Width));
    }
    // The lookup key must match a Name in the table exactly. QHash yields a null pointer for an
    // unknown key, and the alignment loop below would then dereference it.
    lblDate = cells["Date"];
    lblBatch = cells["Batch"];
    lblIn = cells["In"];
    lblOut = cells["Out"];
    lblBalance = cells["Balance"];
    lblExpiry = cells["Expiry"];
    lblCost = cells["Cost"];
    lblManufacture = cells["Manufacture"];
    lblTotal = cells["Total"];
    lblLocation = cells["Location"];
    lblType = cells["Type"];
    lblAdj = AddLabel(Details, QStringLiteral("lblAdj"), QString(), 1005, 1, 30);
    for (TQRLabel *l : {lblIn, lblOut, lblBalance, lblCost, lblTotal})
        l->SetAlignment(taRightJustify);
    for (TQRLabel *h : FHeads)
        if (QStringList{"hdIn", "hdOut", "hdBalance", "hdCost", "hdTotal"}.contains(h->Name()))
            h->SetAlignment(taRightJustify);

    // One group per item, its name above its rows.
    lblItem = QRLabel22;
    lblItem->SetParent(QRGroup2);
    lblItem->SetWidth(500);
    QRGroup2->SetHeight(20);
    // A new group starts when this value changes between consecutive rows, so the SQL has to
    // deliver an item's rows together. An item split over two places would get two groups, each
    // with its own sums.
    QRGroup2->SetExpression(QStringLiteral("Consumable"));
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // Restarts the item's sums. This has to happen in summary style as well, so the handler
        // does its work first and suppresses just the printing through Print.
        FIn = FOut = FCost = 0;
        FItem = Qry->FieldByName(QStringLiteral("Consumable"))->AsString();
        FUnit = Qry->FieldByName(QStringLiteral("PU"))->AsString();
        lblItem->SetCaption(FItem);
        Print = FFull;
    };
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        const auto f = [this](const char *Name) { return Qry->FieldByName(QLatin1String(Name)); };
        const double in = f("QuantityIn")->AsFloat(), out = f("QuantityOut")->AsFloat(),
                     cost = f("LastCost")->AsFloat();
        // The sums grow before Print is decided, because the summary style hides these rows but
        // still needs their totals in the footer.
        FIn += in;
        FOut += out;
        // Cost counts incoming quantity alone: 10 in at 2.50 adds 25.00, while a row with 0 in and
        // 4 out adds nothing. FCost restarts with each item; FReportCost runs on through the whole
        // report.
        FCost += in * cost;
        FReportCost += in * cost;
        const QString unit = f("PU")->AsString();
        lblDate->SetCaption(SysUtils::DateToStr(f("TheDate")->AsDateTime()));
        lblBatch->SetCaption(f("BatchNo")->AsString());
        lblIn->SetCaption(QuantityText(in, unit));
        lblOut->SetCaption(QuantityText(out, unit));
        // The balance is a running one that starts at zero with the item's first listed row: 100
        // in shows 100, and a following 30 out shows 70.
        lblBalance->SetCaption(QuantityText(FIn - FOut, unit));
        // A missing expiry date leaves the cell blank instead of printing the date a null field
        // converts to.
        lblExpiry->SetCaption(f("ExpireDate")->IsNull() ? QString() : SysUtils::DateToStr(f("ExpireDate")->AsDateTime()));
        lblCost->SetCaption(CostText(cost));
        lblManufacture->SetCaption(ManufactureDateText(f("ManufactureDate")->IsNull(), f("ManufactureDate")->AsDateTime()));
        lblTotal->SetCaption(TotalCostText(in * cost));
        lblLocation->SetCaption(f("Location")->AsString());
        lblType->SetCaption(InvStock::GetInventoryTransactionTypeCaption(f("TransactionType")->AsString(),
                                                                         f("IsPurchase")->AsBoolean()));
        lblAdj->SetCaption(AdjustmentMarker(f("TableType")->AsString(), f("IsPurchase")->AsBoolean()));
        Print = FFull;
    };
    // The item's sums; a footer prints after the next item's first row is read, so it shows what its rows kept.
    QRLabel23->SetCaption(QString());
    ftItem = AddLabel(Footer, QStringLiteral("ftItem"), QString(), 0, 3, 165);
    ftIn = AddLabel(Footer, QStringLiteral("ftIn"), QString(), 170, 3, 90);
    ftOut = AddLabel(Footer, QStringLiteral("ftOut"), QString(), 265, 3, 90);
    ftBalance = AddLabel(Footer, QStringLiteral("ftBalance"), QString(), 360, 3, 90);
    ftTotal = AddLabel(Footer, QStringLiteral("ftTotal"), QString(), 700, 3, 80);
    for (TQRLabel *l : {ftIn, ftOut, ftBalance, ftTotal})
        l->SetAlignment(taRightJustify);
    // Print is left as it is, unlike in the group and detail handlers, so the item's totals line
    // also appears in summary style, where it stands in for the hidden rows.
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        ftItem->SetCaption(FItem);
        ftIn->SetCaption(QuantityText(FIn, FUnit));
        ftOut->SetCaption(QuantityText(FOut, FUnit));
        ftBalance->SetCaption(QuantityText(FIn - FOut, FUnit));
        ftTotal->SetCaption(TotalCostText(FCost));
    };
    Total->SetEnabled(false);
    smCaption = AddLabel(Summary, QStringLiteral("smCaption"), QStringLiteral("Report Totals :"), 0, 4, 165);
    smTotal = AddLabel(Summary, QStringLiteral("smTotal"), QString(), 700, 4, 80);
    smTotal->SetAlignment(taRightJustify);
    // The closing line carries nothing but the cost total, so the whole band is dropped when costs
    // are not shown.
    Summary->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        smTotal->SetCaption(TotalCostText(FReportCost));
        Print = FCosts;
    };
}

// The SQL must supply every field the band handlers read, such as Consumable, PU, QuantityIn,
// QuantityOut, LastCost and TableType. The flags and FReportCost are set first because the
// handlers use them during the preview.
void Tqrep_inventory::Run(const QString &SQL, const QString &Title, bool Full, bool ShowCosts, bool PurchasesOnly)
{
    FFull = Full;
    FCosts = ShowCosts;
    FPurchasesOnly = PurchasesOnly;
    FReportCost = 0;
    QRTitle->SetCaption(Title);
    // A heading stays unless one of three rules removes it. A summary with costs that is not
    // limited to purchases loses Date, Expiry, Manufacture and Type, and keeps Batch, In, Out,
    // Balance, Cost, Total and Location.
    for (TQRLabel *h : FHeads) {
        const QString name = h->Name();
        const bool detailOnly = name == QLatin1String("hdDate") || name == QLatin1String("hdExpiry") ||
                                name == QLatin1String("hdManufacture") || name == QLatin1String("hdType");
        const bool outs = name == QLatin1String("hdOut") || name == QLatin1String("hdBalance");
        const bool costs = name == QLatin1String("hdCost") || name == QLatin1String("hdTotal");
        h->SetEnabled(!(detailOnly && !Full) && !(outs && PurchasesOnly) && !(costs && !ShowCosts));
    }
    // Detail cells and footer sums have to follow the same rules as their headings. The date and
    // type cells need no switch here, since the summary style suppresses the entire detail band.
    for (TQRLabel *l : {lblOut, lblBalance, ftOut, ftBalance})
        l->SetEnabled(!PurchasesOnly);
    for (TQRLabel *l : {lblCost, lblTotal, ftTotal, smCaption, smTotal})
        l->SetEnabled(ShowCosts);
    // Takes away the space of the item name band, which its handler does not print in summary
    // style. Nothing sets the height back to 20, so a full listing needs a newly built report.
    if (!Full)
        QRGroup2->SetHeight(0);
    Qry->Close();
    Qry->SetSQL(SQL);
    Qry->Open();
    // The query stays open until the preview returns, because the band handlers read its current
    // row.
    QR.Preview();
    Qry->Close();
}

// Kind decides the item list, the meaning of the two check boxes and the report: 2 stands for
// consumables, 0 and 1 for harvested crop varieties.
TInventoryReportForm::TInventoryReportForm(int Kind, QWidget *Parent) : T_KeyDlgForm(Parent), FKind(Kind)
{
    setObjectName(QStringLiteral("InventoryReportForm"));
    setWindowTitle(QStringLiteral("Inventory Transactions Report"));
    btOK()->setText(QStringLiteral("&OK"));
    btCancel()->setText(QStringLiteral("&Close"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    DatePanel = new TDatePanel(content);
    DatePanel->setObjectName(QStringLiteral("DatePanel"));
    DatePanel->setMinimumHeight(120);
    Global::FillDateRangeSelections(DatePanel);
    layout->addWidget(DatePanel);
    auto *items = new QGroupBox(QStringLiteral(" &Select Items... "), content);
    auto *itemsLayout = new QVBoxLayout(items);
    olItems = new TMultiOutline(items);
    olItems->setObjectName(QStringLiteral("olItems"));
    olItems->setMinimumHeight(160);
    itemsLayout->addWidget(olItems);
    auto *picks = new QHBoxLayout;
    const auto pick = [&](const char *Text, const char *Name, bool Select, bool Invert) {
        auto *b = new QPushButton(QLatin1String(Text), items);
        b->setObjectName(QLatin1String(Name));
        // Select and Invert are captured by value because they are parameters of the enclosing
        // lambda and are gone by the time of the click. When Invert is set, Select is ignored.
        connect(b, &QPushButton::clicked, this, [this, Select, Invert] {
            // Outline items are numbered from 1. Level 1 nodes are headings, not items, and are
            // skipped here just as in SelectedItems.
            for (int i = 1; i <= olItems->ItemCount(); ++i)
                if (TOutlineNode *n = olItems->Items(i); n && n->Level() > 1)
                    n->SetSelect(Invert ? !n->Selected() : Select);
            olItems->viewport()->update();
        });
        picks->addWidget(b);
    };
    pick("Select &All", "btnSelectAll", true, false);
    pick("Select &None", "btnSelectNone", false, false);
    pick("&Invert", "btnInvert", false, true);
    itemsLayout->addLayout(picks);
    layout->addWidget(items);
    // One check box serves two questions: Print passes it on as the show-costs flag for kind 2 and
    // uses it as a filter on incoming quantity for kind 0.
    cbFirst = new QCheckBox(Kind == 2 ? QStringLiteral("Show Purchase Costs?") : QStringLiteral("Show Harvest Deliveries?"),
                            content);
    cbFirst->setObjectName(QStringLiteral("cbFirst"));
    cbPurchasesOnly = new QCheckBox(Kind == 0 ? QStringLiteral("Show Harvest Inventory Records?")
                                              : QStringLiteral("Show Purchases and Adjustments Records Only?"),
                                    content);
    cbPurchasesOnly->setObjectName(QStringLiteral("cbPurchasesOnly"));
    layout->addWidget(cbFirst);
    layout->addWidget(cbPurchasesOnly);
    // Kind 1 hides both boxes and Print does not read them for it, yet their states are still
    // loaded and saved with the dialog.
    cbFirst->setVisible(Kind != 1);
    cbPurchasesOnly->setVisible(Kind != 1);
    auto *style = new QGroupBox(QStringLiteral("Select Report Style"), content);
    auto *styleLayout = new QHBoxLayout(style);
    rbFull = new QRadioButton(QStringLiteral("Full detailed report"), style);
    rbFull->setObjectName(QStringLiteral("rbFull"));
    rbSummary = new QRadioButton(QStringLiteral("Summary report only"), style);
    rbSummary->setObjectName(QStringLiteral("rbSummary"));
    rbFull->setChecked(true);
    styleLayout->addWidget(rbFull);
    styleLayout->addWidget(rbSummary);
    layout->addWidget(style);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(content);
    outer->addSpacing(40);

    if (Kind == 2)
        dBLists::FillInventoryItemsByType(olItems, 0);
    else if (Kind == 0 || Kind == 1)
        dBLists::FillInvHarvCropVarieties(olItems);
    olItems->FullCollapse();
    // The kinds share these two settings, so a choice made for consumables also appears the next
    // time the harvest dialog opens. Without a stored value the second box starts clear and the
    // first one ticked.
    cbPurchasesOnly->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepShowPurchases"), false));
    cbFirst->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepShowHarvDel"), true));
    resize(480, 600);
    FormResize();
    // Removes whatever is already connected to the OK button, so a click runs Print alone and the
    // dialog can stay open for another report. It must come before the connect below, which it
    // would otherwise undo.
    disconnect(btOK(), nullptr, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, &TInventoryReportForm::Print);
}

// Saves the check boxes however the dialog was closed. The controls still exist here, since Qt
// deletes child widgets after this body. Exceptions are caught because one leaving a destructor
// would end the program.
TInventoryReportForm::~TInventoryReportForm()
{
    try {
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvRepShowPurchases"), cbPurchasesOnly->isChecked());
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvRepShowHarvDel"), cbFirst->isChecked());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInventoryReportForm.FormClose()"));
    }
}

// Returns the IDs of the selected items, or of all items when none is selected: with items 3, 5
// and 8 listed, selecting 5 gives 5, and selecting nothing gives 3, 5 and 8. The result is empty
// just when the outline holds no items.
QList<int> TInventoryReportForm::SelectedItems() const
{
    QList<int> selected, all;
    for (int i = 1; i <= olItems->ItemCount(); ++i) {
        TOutlineNode *n = olItems->Items(i);
        if (!n || n->Level() <= 1)
            continue;
        all << Global::SlotID(n->Data);
        if (n->Selected())
            selected << Global::SlotID(n->Data);
    }
    return selected.isEmpty() ? all : selected;
}

void TInventoryReportForm::Print()
{
    try {
        Global::BeginBusyCursor();
        // The guard restores the cursor on every way out. On an exception it runs during
        // unwinding, so the busy cursor has ended before the error is shown.
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        const TDateTime from = DatePanel->FromDate(), to = DatePanel->ToDate();
        if (FKind == 2)
            InvReps::RunInventoryTransactionsListing(
                ConsumablesSQL(from, to, cbPurchasesOnly->isChecked(), SelectedItems()),
                Title(from, to, cbPurchasesOnly->isChecked()), rbFull->isChecked(), cbFirst->isChecked(),
                cbPurchasesOnly->isChecked());
        else if (FKind == 0 || FKind == 1) {
            // The harvest kinds take the period's days at midnight.
            TStringList &items = ReportSelections::SelectedItems();
            // The harvest reports receive the item IDs through this shared list rather than in the
            // SQL. It is cleared first so that IDs from an earlier report do not widen the
            // selection.
            items.Clear();
            for (int id : SelectedItems())
                items.Add(QString::number(id));
            QString sql = QStringLiteral("SELECT * FROM HarvStorageTransactions");
            dbUtil::InsertSQLWhere(sql, QStringLiteral("(TheDate >= %1) AND (TheDate <= %2)")
                                            .arg(dbUtil::DateToSQL(from), dbUtil::DateToSQL(to)));
            // A filter applies when exactly one box is ticked: the first alone keeps rows with a
            // quantity in, the second alone rows with a quantity out. With both or neither ticked,
            // both sorts are listed.
            if (FKind == 0) {
                if (cbFirst->isChecked() && !cbPurchasesOnly->isChecked())
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("(QtyIn <> 0)"));
                else if (cbPurchasesOnly->isChecked() && !cbFirst->isChecked())
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("(QtyOut <> 0)"));
                dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Destination;TheDate;CropName;Variety"), QString());
            } else {
                // Kind 1 lists sales, so rows without a buyer in SoldTo are left out.
                dbUtil::InsertSQLWhere(sql, QStringLiteral("(SoldTo IS NOT NULL)"));
                dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("DestTo;TheDate;CropName;Variety"), QString());
            }
            // The item field filter is told to work on VarietyID, which is why the list filled
            // above must hold variety IDs.
            StdReport::ShowStandardReport(FKind == 0 ? QStringLiteral("qrep_HarvStoreTrans")
                                                     : QStringLiteral("qrep_HarvStoreSales"),
                                          QStringLiteral("Filtered"), sql, QStringLiteral("9999"), rbFull->isChecked(),
                                          StandardReports::sroItemFieldFilter, QString(),
                                          QStringLiteral("VarietyID"));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInventoryReportForm.btOKClick()"));
    }
}

namespace InvReps {

void ShowInventoryTransactionsReport(int Kind)
{
    TInventoryReportForm dialog(Kind);
    KeyForms::ShowModal(&dialog);
}

void RunInventoryTransactionsListing(const QString &SQL, const QString &Title, bool Full, bool ShowCosts,
                                     bool PurchasesOnly)
{
    // A new report is built for each listing, so column states and band heights changed by an
    // earlier run do not carry over.
    auto report = T_StdListingForm::Create<Tqrep_inventory>();
    report->Run(SQL, Title, Full, ShowCosts, PurchasesOnly);
}

} // namespace InvReps
