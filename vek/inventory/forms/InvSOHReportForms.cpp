/*
 * Prints the stock on hand of the consumables and shows the dialog that selects what goes into it.
 * Tinv_SOHDate turns its controls into option bits, item IDs, location IDs and a day, which pass
 * through ShowStockOnHandReport to Tqrep_soh::Run. Run gets its SQL from InvSOHReport::Fill, sets
 * bands and columns by the options and previews the result. While printing, the band handlers
 * share FTotals and the remembered item and group names: headers reset the sums, detail rows add
 * to them and footers show them, so the handlers rely on that band order.
 */
#include "vek/inventory/forms/InvSOHReportForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillMixes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Puts the currency sign before a figure with grouped thousands and two decimals, so 1234.5 reads
// as the sign and 1,234.50 under English separators.
QString Money(double Value)
{
    return SysUtils::FormatSettings().CurrencyString +
           SysUtils::FormatFloat(QStringLiteral("###,###,###,##0.00"), Value);
}

QString Quantity(const char *Mask, double Value)
{
    return SysUtils::FormatFloat(QLatin1String(Mask), Value);
}

// Day 0 of a TDateTime is 30 December 1899, so a date becomes its distance from that day: 1
// January 1900 gives 2.
TDateTime FromQDate(const QDate &Day)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(Day));
}

// Reverses FromQDate. floor drops the time of day, so 2.75 still gives 1 January 1900.
QDate ToQDate(TDateTime Day)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(static_cast<double>(Day))));
}

} // namespace

// Lays out the labels and attaches the band handlers once. The handlers read FOptions and Qry when
// a band prints, not here, so Run can set both afterwards.
Tqrep_soh::Tqrep_soh() : T_StdListingForm(QStringLiteral("Stock on hand report"))
{
    // The report reads the work database, so the alias is set before Run opens the query.
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{ProjectHeader, ProjectFooter, Summary})
        band->SetEnabled(false);
    // The column heads.
    hdItem = AddLabel(ColHead, QStringLiteral("hdItem"), QStringLiteral("Consumable"), 0, 3, 220);
    hdQuantity = AddLabel(ColHead, QStringLiteral("hdQuantity"), QStringLiteral("Quantity"), 230, 3, 80);
    hdQuantity->SetAlignment(taRightJustify);
    hdBatch = AddLabel(ColHead, QStringLiteral("hdBatch"), QStringLiteral("Batch Number"), 360, 3, 100);
    hdPrice = AddLabel(ColHead, QStringLiteral("hdPrice"), QStringLiteral("Last Purchase Price"), 470, 3, 110);
    hdPrice->SetAlignment(taRightJustify);
    hdValue = AddLabel(ColHead, QStringLiteral("hdValue"), QStringLiteral("Value"), 590, 3, 100);
    hdValue->SetAlignment(taRightJustify);

    // The outer group: an item type or a location, with its name and total value in the footer.
    lblGroup = QRLabel22;
    // This label is already on the form; it is moved into the header of the outer group, where the
    // handler set in Run fills it.
    lblGroup->SetWidth(400);
    lblGroup->SetParent(QRGroup2);
    QRGroup2->SetHeight(20);
    // The item group only starts the item's totals: its header has no height.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // The mark is cleared together with the sums because the detail rows can only set it. The
        // handler does this work although it then suppresses its band.
        FTotals.StartItem();
        FItemFinished = false;
        Print = false;
    };
    lblGroupName = AddLabel(Footer, QStringLiteral("lblGroupName"), QString(), 0, 3, 400);
    QRLabel23->SetCaption(QString());
    lblGroupValue = AddLabel(Footer, QStringLiteral("lblGroupValue"), QString(), 590, 3, 100);
    lblGroupValue->SetAlignment(taRightJustify);
    // A footer prints once the next row is read: it shows what its group's rows left behind.
    Footer->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        lblGroupName->SetCaption(FGroupName);
        lblGroupValue->SetCaption(Money(FTotals.GroupValue));
        // Without prices the group has no value to total, so the footer is left out.
        Print = FOptions & InvSOHReport::roPrices;
    };
    // Each row.
    lblItem = AddLabel(Details, QStringLiteral("lblItem"), QString(), 10, 1, 220);
    lblQuantity = AddLabel(Details, QStringLiteral("lblQuantity"), QString(), 230, 1, 80);
    lblQuantity->SetAlignment(taRightJustify);
    lblUnit = AddLabel(Details, QStringLiteral("lblUnit"), QString(), 314, 1, 44);
    lblBatch = AddLabel(Details, QStringLiteral("lblBatch"), QString(), 360, 1, 100);
    lblPrice = AddLabel(Details, QStringLiteral("lblPrice"), QString(), 470, 1, 110);
    lblPrice->SetAlignment(taRightJustify);
    lblValue = AddLabel(Details, QStringLiteral("lblValue"), QString(), 590, 1, 100);
    lblValue->SetAlignment(taRightJustify);
    lblItemNo = AddLabel(Details, QStringLiteral("lblItemNo"), QString(), 700, 1, 60);
    // Does its work for each row even in a summary, where the row itself is not printed: the sums
    // and the remembered item that the footers show come from here.
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        const double soh = Qry->FieldByName(QStringLiteral("SOH"))->AsFloat();
        const double price = InvSOHReport::Price(Qry->FieldByName(QStringLiteral("LastPurchasePrice"))->AsFloat());
        // Add takes the row into the item and group sums and returns the row's own value, so it
        // must be called exactly once per row. It is given the price as stored, while the printed
        // price goes through InvSOHReport::Price.
        const double value = FTotals.Add(soh, Qry->FieldByName(QStringLiteral("LastPurchasePrice"))->AsFloat());
        lblItem->SetCaption(Qry->FieldByName(QStringLiteral("Consumable"))->AsString());
        lblQuantity->SetCaption(Quantity("########0.000", soh));
        // An asterisk after the unit, as in "kg *", marks a finished row; lblNote at the foot of
        // the page explains it.
        lblUnit->SetCaption(Qry->FieldByName(QStringLiteral("Unit"))->AsString() +
                            (Qry->FieldByName(QStringLiteral("Finished"))->AsBoolean() ? QStringLiteral(" *")
                                                                                       : QString()));
        lblBatch->SetCaption(Qry->FieldByName(QStringLiteral("BatchNo"))->AsString());
        lblPrice->SetCaption(Money(price));
        lblValue->SetCaption(Money(value));
        lblItemNo->SetCaption(Qry->FieldByName(QStringLiteral("ItemNo"))->AsString());
        // PdkFooter prints from these copies, because the query may already stand on the next item
        // by then.
        FItemName = lblItem->Caption();
        FItemNo = lblItemNo->Caption();
        FItemUnit = Qry->FieldByName(QStringLiteral("Unit"))->AsString();
        // One finished row is enough to mark the whole item: finished, open, open still ends as
        // true.
        FItemFinished = FItemFinished || Qry->FieldByName(QStringLiteral("Finished"))->AsBoolean();
        Print = !(FOptions & InvSOHReport::roSummary);
    };
    // The item's footer (location grouping): its quantity and value; in a summary it reads as a detail line.
    QRLabel21->SetCaption(QString());
    lblFooterItem = AddLabel(PdkFooter, QStringLiteral("lblFooterItem"), QString(), 10, 3, 220);
    lblFooterQuantity = AddLabel(PdkFooter, QStringLiteral("lblFooterQuantity"), QString(), 230, 3, 80);
    lblFooterQuantity->SetAlignment(taRightJustify);
    lblFooterUnit = AddLabel(PdkFooter, QStringLiteral("lblFooterUnit"), QString(), 314, 3, 44);
    lblFooterValue = AddLabel(PdkFooter, QStringLiteral("lblFooterValue"), QString(), 590, 3, 100);
    lblFooterValue->SetAlignment(taRightJustify);
    lblFooterItemNo = AddLabel(PdkFooter, QStringLiteral("lblFooterItemNo"), QString(), 700, 3, 60);
    PdkFooter->BeforePrint = [this](TQRCustomBand *Band, bool &Print) {
        lblFooterItem->SetCaption(FItemName);
        lblFooterItemNo->SetCaption(FItemNo);
        lblFooterUnit->SetCaption(FItemUnit + (FItemFinished ? QStringLiteral(" *") : QString()));
        lblFooterQuantity->SetCaption(Quantity("#########0.###", FTotals.ItemQuantity));
        lblFooterValue->SetCaption(Money(FTotals.ItemValue));
        // Below detail rows the line on top sets the footer off as a sum. In a summary the footers
        // are the list itself, so the line is left out.
        Band->Frame().DrawTop = !(FOptions & InvSOHReport::roSummary);
        Print = FOptions & InvSOHReport::roByLocation;
    };
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"), QString(), 0, 20, 500);
}

// Applies the options to the layout, opens the query and previews. FOptions has to be set before
// the preview starts, since the handlers decide by it what to print.
void Tqrep_soh::Run(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day)
{
    FOptions = Options;
    const bool byBatch = Options & InvSOHReport::roByBatch;
    const bool prices = Options & InvSOHReport::roPrices;
    const bool byLocation = Options & InvSOHReport::roByLocation;
    const QString title = InvSOHReport::Title(Options, Day);
    // The window caption is the title up to " as at ", so "Stock as at 1 May" gives "Stock".
    // Should the phrase be missing, indexOf returns -1 and left(-1) keeps the whole title.
    SetCaption(title.left(title.indexOf(QStringLiteral(" as at "))));
    QRTitle->SetCaption(title);
    lblNote->SetCaption(byBatch ? QStringLiteral("* One or more Batch Numbers for this Item has been marked as Totally "
                                                 "Consumed")
                                : QStringLiteral("* This Item has been marked as Totally Consumed"));
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{hdBatch, lblBatch})
        p->SetEnabled(byBatch);
    lblItem->SetWidth(byBatch ? 220 : 320);
    // Heads, rows and item footer are switched together, so no price heading is left above an
    // empty column.
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{hdPrice, hdValue, lblPrice, lblValue, lblFooterValue})
        p->SetEnabled(prices);
    // A group begins where the value of its expression changes from one row to the next, so the
    // rows must come sorted by this column first and then by Consumable, or a group would print in
    // pieces.
    QRGroup2->SetExpression(byLocation ? QStringLiteral("Location") : QStringLiteral("Type"));
    PdkGroup->SetExpression(QStringLiteral("Consumable"));
    PdkGroup->SetHeight(0);
    PdkGroup->SetEnabled(byLocation);
    PdkFooter->SetEnabled(byLocation);
    // Set at each run because it depends on byLocation, which it holds by value. It resets the
    // item sums as well: grouped by type, PdkGroup is disabled and cannot do so, and grouped by
    // location, the consumable that ends one location may also begin the next.
    QRGroup2->BeforePrint = [this, byLocation](TQRCustomBand *, bool &) {
        FTotals.StartGroup();
        FTotals.StartItem();
        FItemFinished = false;
        lblGroup->SetCaption(byLocation ? Qry->FieldByName(QStringLiteral("Location"))->AsString()
                                        : dBLists::GetConsumableTypeName(
                                              Qry->FieldByName(QStringLiteral("Type"))->AsInteger()));
        FGroupName = lblGroup->Caption();
    };
    FTotals = {};
    Qry->Close();
    Qry->SetSQL(InvSOHReport::Fill(Options, Items, Locations, Day));
    Qry->Open();
    // The footnote explains the marks: it is printed only where a listed row carries one.
    bool finished = false;
    for (Qry->First(); !Qry->Eof() && !finished; Qry->Next())
        finished = Qry->FieldByName(QStringLiteral("Finished"))->AsBoolean();
    // The search above moved the cursor, possibly to the end, so the query goes back to its first
    // row before the preview.
    Qry->First();
    lblNote->SetEnabled(finished);
    QR.Preview();
    Qry->Close();
}

// Builds the options screen, fills the item and location lists, restores the remembered choices
// and takes over the OK button. Whether the report goes by batch is fixed by the caller and has no
// control here.
Tinv_SOHDate::Tinv_SOHDate(bool ByBatch, QWidget *Parent)
    : T_KeyDlgForm(Parent), FByBatch(ByBatch), FLocationTracking(ProgramOptions::Flags().InvLocationTracking)
{
    setObjectName(QStringLiteral("inv_SOHDate"));
    setWindowTitle(QStringLiteral("Inventory of Consumables Report Options..."));
    btOK()->setText(QStringLiteral("&Generate"));
    btHelp()->hide();
    auto *body = new QWidget(this);
    auto *layout = new QGridLayout(body);
    lbTitle = new QLabel(ByBatch ? QStringLiteral("Stock on Hand by Batch Number")
                                 : QStringLiteral("Stock on Hand As At..."),
                         body);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle, 0, 0, 1, 2);
    auto *dateLabel = new QLabel(QStringLiteral("&Report Date"), body);
    layout->addWidget(dateLabel, 1, 0);
    edDate = new QDateEdit(ToQDate(dbUtil::GetCurrentDateTime()), body);
    dateLabel->setBuddy(edDate);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setCalendarPopup(true);
    layout->addWidget(edDate, 1, 1);
    auto *itemsLabel = new QLabel(QStringLiteral("Item &selection..."), body);
    layout->addWidget(itemsLabel, 2, 0);
    olItems = new TMultiOutline(body);
    itemsLabel->setBuddy(olItems);
    olItems->setObjectName(QStringLiteral("olItems"));
    olItems->setMinimumHeight(180);
    layout->addWidget(olItems, 3, 0, 1, 2);
    auto *picks = new QHBoxLayout;
    // Makes one button that runs Do and then repaints the outline to show the changed nodes. Do is
    // copied into the connection, since the parameter no longer exists when the button is clicked.
    const auto pick = [&](const char *Text, const char *Name, std::function<void()> Do) {
        auto *b = new QPushButton(QLatin1String(Text), body);
        b->setObjectName(QLatin1String(Name));
        connect(b, &QPushButton::clicked, this, [this, Do] {
            Do();
            olItems->viewport()->update();
        });
        picks->addWidget(b);
    };
    // Visits the items only: the outline counts its nodes from 1, and those at level 1 are
    // headings. ReportItems leaves out the same nodes.
    const auto eachItem = [this](const std::function<void(TOutlineNode *)> &Do) {
        for (int i = 1; i <= olItems->ItemCount(); ++i)
            if (TOutlineNode *n = olItems->Items(i); n && n->Level() > 1)
                Do(n);
    };
    pick("Select &All", "btnSelectAll", [eachItem] { eachItem([](TOutlineNode *N) { N->SetSelect(true); }); });
    pick("Select &None", "btnSelectNone", [eachItem] { eachItem([](TOutlineNode *N) { N->SetSelect(false); }); });
    pick("&Invert", "btnInvert", [eachItem] { eachItem([](TOutlineNode *N) { N->SetSelect(!N->Selected()); }); });
    pick("&Expand All", "btnExpandAll", [this] { olItems->FullExpand(); });
    pick("Colla&pse All", "btnCollapseAll", [this] { olItems->FullCollapse(); });
    layout->addLayout(picks, 4, 0, 1, 2);
    rbByType = new QRadioButton(QStringLiteral("Group report by Item &Type or by"), body);
    rbByType->setObjectName(QStringLiteral("rbByType"));
    rbByLocation = new QRadioButton(QStringLiteral("&Location"), body);
    rbByLocation->setObjectName(QStringLiteral("rbByLocation"));
    layout->addWidget(rbByType, 5, 0);
    layout->addWidget(rbByLocation, 5, 1);
    auto *locations = new QLabel(QStringLiteral("Locations :"), body);
    layout->addWidget(locations, 6, 0);
    lbLocations = new QListWidget(body);
    lbLocations->setObjectName(QStringLiteral("lbLocations"));
    lbLocations->setMaximumHeight(100);
    layout->addWidget(lbLocations, 7, 0, 1, 2);
    cbHideZero = new QCheckBox(QStringLiteral("E&xclude Items with a zero Stock On Hand Value?"), body);
    cbHideZero->setObjectName(QStringLiteral("cbHideZero"));
    cbShowCosts = new QCheckBox(QStringLiteral("S&how Purchase Prices and Total Costs?  "), body);
    cbShowCosts->setObjectName(QStringLiteral("cbShowCosts"));
    cbSummary = new QCheckBox(QStringLiteral("Su&mmary Report Only?"), body);
    cbSummary->setObjectName(QStringLiteral("cbSummary"));
    layout->addWidget(cbHideZero, 8, 0, 1, 2);
    layout->addWidget(cbShowCosts, 9, 0, 1, 2);
    layout->addWidget(cbSummary, 10, 0, 1, 2);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(body);
    outer->addSpacing(40);


    dBLists::FillInventoryItemsByType(olItems, 0);
    olItems->FullCollapse();
    // The client's stores with "Un-specified" first, all ticked.
    auto add = [this](const QString &Text, int ID) {
        auto *item = new QListWidgetItem(Text, lbLocations);
        item->setData(Qt::UserRole, ID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    };
    // Added before the query, so this entry is there even when reading the stores fails. Its ID of
    // -2 is the one the stock take uses for the entry of that name.
    add(QStringLiteral("Un-specified"), -2);
    try {
        std::unique_ptr<TovQuery> stores = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT HarvDestID, Destination FROM HarDsLst WHERE ClientID = :Client ORDER BY "
                           "Destination"),
            {{QStringLiteral("Client"), AppContext::CurrentClientID}});
        for (stores->First(); !stores->Eof(); stores->Next())
            add(stores->Field(1)->AsString(), stores->Field(0)->AsInteger());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInv_SOHDate.FormCreate()"));
    }
    // The controls are hidden, not removed. Without location tracking the list stays filled and
    // fully ticked, so ReportLocations then returns all its entries.
    for (QWidget *w : std::initializer_list<QWidget *>{rbByType, rbByLocation, locations, lbLocations})
        w->setVisible(FLocationTracking);
    // The remembered choices: the user's, else the global ones.
    cbShowCosts->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepConsohroShowCosts"), true));
    cbSummary->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepConSOHSummary"), false));
    cbHideZero->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvRepConSOHHideZero"), true));
    // A remembered grouping by location counts only while locations are tracked; ReportOptions
    // applies the same condition when the bits are formed.
    const bool byLocation = FLocationTracking &&
                            ConfigFiler::GetConfigInteger(5, QStringLiteral("InvRepConSOHGroupBy"), 0) == 1;
    rbByLocation->setChecked(byLocation);
    rbByType->setChecked(!byLocation);
    // toggled fires on changes alone, so the starting state of the list is set here and the
    // connection below takes care of later ones.
    lbLocations->setEnabled(byLocation);
    connect(rbByLocation, &QRadioButton::toggled, lbLocations, &QWidget::setEnabled);
    resize(460, FLocationTracking ? 620 : 470);
    FormResize();
    // Removes the base dialog's own handling of OK, so that the button prints a report and leaves
    // the dialog open for another. It has to come before the connect, which it would otherwise
    // undo as well.
    disconnect(btOK(), nullptr, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, &Tinv_SOHDate::Generate);
}

// Packs the choices into the bits that Tqrep_soh::Run tests.
int Tinv_SOHDate::ReportOptions() const
{
    return InvSOHReport::Options(FByBatch, cbShowCosts->isChecked(), cbSummary->isChecked(), cbHideZero->isChecked(),
                                 FLocationTracking && rbByLocation->isChecked());
}

// Returns the selected items, or all of them when none is selected. Of items 4, 7 and 9, selecting
// 7 gives 7 alone, while selecting nothing gives all three; "Select None" therefore prints the
// same items as "Select All".
QList<int> Tinv_SOHDate::ReportItems() const
{
    QList<int> ticked, all;
    for (int i = 1; i <= olItems->ItemCount(); ++i) {
        TOutlineNode *n = olItems->Items(i);
        if (!n || n->Level() <= 1)
            continue;
        const int id = Global::SlotID(n->Data);
        all << id;
        if (n->Selected())
            ticked << id;
    }
    return ticked.isEmpty() ? all : ticked;
}

// Follows the rule of ReportItems: no tick means every location, "Un-specified" included with its
// -2. The stock take treats an unticked list the other way and shows nothing.
QList<int> Tinv_SOHDate::ReportLocations() const
{
    QList<int> ticked, all;
    for (int i = 0; i < lbLocations->count(); ++i) {
        const int id = lbLocations->item(i)->data(Qt::UserRole).toInt();
        all << id;
        if (lbLocations->item(i)->checkState() == Qt::Checked)
            ticked << id;
    }
    return ticked.isEmpty() ? all : ticked;
}

// Runs at each click of OK. The choices are stored before the report is made, so they are
// remembered even if the report fails.
void Tinv_SOHDate::Generate()
{
    try {
        Global::BeginBusyCursor();
        // Ends the busy cursor on every way out of the try block. On an exception that happens
        // before the catch block runs, so the error is shown with the normal cursor.
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvRepConsohroShowCosts"), cbShowCosts->isChecked());
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvRepConSOHSummary"), cbSummary->isChecked());
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvRepConSOHHideZero"), cbHideZero->isChecked());
        ConfigFiler::SetConfigInteger(5, QStringLiteral("InvRepConSOHGroupBy"), rbByLocation->isChecked() ? 1 : 0);
        InvSOHReportForms::ShowStockOnHandReport(ReportOptions(), ReportItems(), ReportLocations(),
                                                 FromQDate(edDate->date()));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInv_SOHDate.btOKClick()"));
    }
}

namespace InvSOHReportForms {

// Returns when the dialog is closed; by then any number of reports may have been printed, so its
// result is not used.
void ShowStockOnHandOptions(bool ByBatch)
{
    Tinv_SOHDate dialog(ByBatch);
    KeyForms::ShowModal(&dialog);
}

// Makes a new report object for each call, so no sums, captions or switched-off columns carry over
// from the one before.
void ShowStockOnHandReport(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day)
{
    auto report = T_StdListingForm::Create<Tqrep_soh>();
    report->Run(Options, Items, Locations, Day);
}

} // namespace InvSOHReportForms
