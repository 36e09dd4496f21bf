/*
 * Asks for growers and a season, then prints the contract crops of all chosen growers in one
 * report. The form copies the selected clients into a list and passes it to
 * ShowContractGrowerReport, which sets up TGrowerReport and previews it. The report has no dataset
 * of its own: WriteBands opens each client in turn, queries its rows and prints one detail band
 * per row. The open client is program-wide state, so scope guards in both WriteBands and
 * ShowContractGrowerReport switch back to the one open at the start.
 */
#include "vek/cropreports/forms/ContractGrower.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/ClientInfoList.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace ContractGrower {

// The reference is writable and shared, so a replaced function serves every later report until
// ResetSwitching is called.
TSwitching &Switching()
{
    // Filled in place and not through ResetSwitching, because that function calls Switching() and
    // would enter this initialisation again while it is still running. The same two functions
    // therefore stand in both places and have to be kept alike.
    static TSwitching switching = [] {
        TSwitching s;
        s.ToGUID = [](const QString &GUID) {
            return MultiClient::SwitchToClientByGUID(GUID, TSwitchOptions{soFastSwitch}, TValidateOptions(), nullptr);
        };
        s.ToClient = [](int ClientID) {
            return MultiClient::SwitchToClient(ClientID, TSwitchOptions{soFastSwitch}, TValidateOptions(), nullptr);
        };
        return s;
    }();
    return switching;
}

void ResetSwitching()
{
    Switching().ToGUID = [](const QString &GUID) {
        return MultiClient::SwitchToClientByGUID(GUID, TSwitchOptions{soFastSwitch}, TValidateOptions(), nullptr);
    };
    Switching().ToClient = [](int ClientID) {
        return MultiClient::SwitchToClient(ClientID, TSwitchOptions{soFastSwitch}, TValidateOptions(), nullptr);
    };
}

// The column names are read back by name in WriteBands, where a name that is not found prints as
// blank or 0 and raises no error. Rename a column in both places. The season is compared as quoted
// text, the client as a number.
QString GrowerSQL(const QString &Season, int ClientID)
{
    return QStringLiteral("SELECT AcquirerClientCode, ContractNumber, Pdk, Variety, TotYield, YieldEstimate FROM "
                          "CropStatsBrowse WHERE ([Year]=%1) AND (ClientID = %2)")
        .arg(dbUtil::QuoteSQLString(Season))
        .arg(ClientID);
}

QString YieldText(double Estimate)
{
    // The 'g' format drops trailing zeros, and 15 digits hide the binary remainder of a rounded
    // value: 12.34 gives "12.3", and 12.04 gives "12", not "12.0".
    return QString::number(Global::RoundToDecimals(1, Estimate), 'g', 15);
}

} // namespace ContractGrower

using namespace ContractGrower;

namespace {

// Headings and detail values are both made here, so they share the same top offset of 2 and, given
// the same left and width, line up.
TQRLabel *Text(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width, bool Right = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, 2, Width);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

} // namespace

TQXRClientSelectForm::TQXRClientSelectForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("QXRClientSelectForm"));
    setWindowTitle(QStringLiteral("Contract Grower Report"));
    setFixedSize(420, 420);
    auto *title = new QLabel(QStringLiteral("Report Options"), this);
    title->setGeometry(10, 6, 400, 20);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 30, 400, 20);
    lbClients = new QListWidget(this);
    lbClients->setObjectName(QStringLiteral("lbClients"));
    lbClients->setSelectionMode(QAbstractItemView::MultiSelection);
    lbClients->setGeometry(10, 52, 300, 250);
    btnAll = new QPushButton(QStringLiteral("Select &All"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAll->setGeometry(320, 52, 90, 26);
    btnNone = new QPushButton(QStringLiteral("Select &None"), this);
    btnNone->setObjectName(QStringLiteral("btnNone"));
    btnNone->setGeometry(320, 82, 90, 26);
    auto *step2 = new QLabel(QStringLiteral("Step &2 : Specify the Season :"), this);
    step2->setGeometry(10, 312, 200, 22);
    cbSeasons = new QComboBox(this);
    cbSeasons->setObjectName(QStringLiteral("cbSeasons"));
    cbSeasons->setGeometry(210, 312, 100, 24);
    // A label's shortcut key moves the focus to its buddy, so Alt+2 reaches the season box. Label1
    // gets its text, with the shortcut for step 1, only in ShowContractGrowerReportSelection.
    step2->setBuddy(cbSeasons);
    Label1->setBuddy(lbClients);
    btnReport = new QPushButton(QStringLiteral("&Report"), this);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    btnReport->setGeometry(230, 380, 86, 28);
    btnReport->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(324, 380, 86, 28);

    // Offers the current year and the five before it, newest first: in 2024 the list runs from
    // 2024 down to 2019, with 2024 preselected.
    const int year = SysUtils::DateTimeToQDate(SysUtils::Date()).year();
    for (int y = year; y > year - 6; --y)
        cbSeasons->addItem(QString::number(y));
    cbSeasons->setCurrentIndex(0);
    QStringList names;
    // Fills the client list and the names side by side. Row i of lbClients must stay item i of
    // Clients, because ReportClick goes from one to the other by position; sorting the list box
    // would pick the wrong clients.
    MultiClient::FillClientInfoList(Clients, names, 1);
    lbClients->addItems(names);

    // One handler serves both buttons: the comparison with btnAll is true for "Select All" and
    // false for "Select None", and that value is given to every row.
    for (QPushButton *b : {btnAll, btnNone})
        connect(b, &QPushButton::clicked, this, [this, b] {
            for (int i = 0; i < lbClients->count(); ++i)
                lbClients->item(i)->setSelected(b == btnAll);
        });
    connect(btnReport, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so they end here. The busy cursor is
        // reset before the error is shown, as a failure may have come while it was on.
        try {
            ReportClick();
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TQXRClientSelectForm.btnReportClick()"));
        }
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TQXRClientSelectForm::ReportClick()
{
    // Holds duplicates of the selected clients, apart from the form's own list. It has to live
    // until the call at the end returns, since the report keeps only a pointer to it.
    TClientList chosen;
    for (int i = 0; i < lbClients->count(); ++i)
        if (lbClients->item(i)->isSelected())
            chosen.Add(ClientList::DuplicateClientInfo(*Clients.GetItem(i)));
    // With nothing selected the user gets a note and the form stays open, so no report is started
    // on an empty list.
    if (chosen.Count() == 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   SysUtils::Format(QStringLiteral("Please select at least one %s before proceeding."),
                                                    {QStringLiteral("Client")}),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    ShowContractGrowerReport(chosen, cbSeasons->currentText());
}

TGrowerReport::TGrowerReport() : T_StdListingForm(QStringLiteral("Contract Grower Report"))
{
    QR.SetOrientation(poLandscape);
    // No dataset drives the report; the rows come from the BandWriter set at the end of this
    // constructor. The bands switched off below belong to the standard listing's groups and
    // totals, which this report does not use.
    QR.SetDataSet(nullptr);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary), static_cast<TQRCustomBand *>(QRGroup2),
                             static_cast<TQRCustomBand *>(PdkGroup), static_cast<TQRCustomBand *>(ProjectFooter)})
        b->SetEnabled(false);
    DisableBusinessUnitGroup();
    struct TColumn {
        const char *Name, *Caption;
        int Left, Width;
        bool Right;
        TQRLabel **Label;
    };
    // One row per column, with the address of the member that will point to its detail label.
    // Lefts and widths must not overlap: Qty/MT is right aligned and ends at 596 + 54 = 650,
    // leaving 14 before Contract at 664.
    const TColumn columns[] = {{"lblGrowerID", "GrowerID", 0, 70, false, &lblGrowerID},
                               {"lblGrowerName", "Grower Name", 74, 130, false, &lblGrowerName},
                               {"lblRepresentative", "Representative Name", 208, 130, false, &lblRepresentative},
                               {"lblAddress", "Address", 342, 250, false, &lblAddress},
                               {"lblQty", "Qty/MT", 596, 54, true, &lblQty},
                               {"lblContract", "Contract", 664, 86, false, &lblContract},
                               {"lblPaddock", "Paddock", 754, 110, false, &lblPaddock},
                               {"lblVariety", "Variety", 868, 100, false, &lblVariety},
                               {"lblYield", "Yield", 972, 50, true, &lblYield}};
    ColHead->SetHeight(18);
    Details->SetHeight(17);
    for (const TColumn &c : columns) {
        // The heading takes the column's name with "Head" added, as in lblQtyHead, and the same
        // left, width and alignment as the detail label, so the two stay in line.
        TQRLabel *head = Text(ColHead, QLatin1String(c.Name) + QStringLiteral("Head"), QLatin1String(c.Caption), c.Left, c.Width, c.Right);
        QFont bold = head->Font();
        bold.setBold(true);
        head->SetFont(bold);
        *c.Label = Text(Details, QLatin1String(c.Name), QString(), c.Left, c.Width, c.Right);
    }
    // Only stored here and run when the report is prepared. That lets ShowContractGrowerReport set
    // Season, Clients and OriginalClientID after construction, as long as it does so before
    // Preview.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

void TGrowerReport::WriteBands()
{
    // Every walk ends on the client that was open before it, whatever happened in it.
    const auto back = qScopeGuard([this] { Switching().ToClient(OriginalClientID); });
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    // Without a client list the loop does not run and the report has no rows. The clients print in
    // the order of the list.
    for (int i = 0; Clients && i < Clients->Count(); ++i) {
        const TClientInfo &client = *Clients->GetItem(i);
        // The main dataset may have no GUID: it is switched to by its ID.
        if (!(client.GUID.isEmpty() ? Switching().ToClient(client.ClientID) : Switching().ToGUID(client.GUID)))
            continue;
        // One query object serves all clients, so the previous client's result is closed before
        // the new statement is set.
        q.Close();
        // Asks for the client that is open after the switch, not for the ID in the list entry, so
        // the rows follow the dataset really opened. A client whose switch failed has been skipped
        // above, which keeps the previous client's rows from printing under its name.
        q.SetSQL(GrowerSQL(Season, AppContext::CurrentClientID));
        q.Open();
        // A client without contract rows for the season prints nothing, not even its name.
        for (q.First(); !q.Eof(); q.Next()) {
            // A missing field or a NULL becomes empty text, and for the numbers below 0, so an
            // incomplete row still prints.
            const auto text = [&q](const char *Name) {
                TField *f = q.FindField(QLatin1String(Name));
                return f && !f->IsNull() ? f->AsString() : QString();
            };
            const auto number = [&q](const char *Name) {
                TField *f = q.FindField(QLatin1String(Name));
                return f && !f->IsNull() ? f->AsFloat() : 0.0;
            };
            // The detail labels are reused for every row. All nine must be set before PrintBand,
            // otherwise a value of the previous row would be printed again.
            lblGrowerID->SetCaption(text("AcquirerClientCode"));
            lblGrowerName->SetCaption(client.Name);
            lblRepresentative->SetCaption(client.ContactFirstName + QStringLiteral(" ") + client.ContactLastName);
            lblAddress->SetCaption(ClientList::ClientAddressLine(client));
            // Printed without decimals, unlike the yield, which keeps one.
            lblQty->SetCaption(SysUtils::FormatFloat(QStringLiteral("0"), number("TotYield")));
            lblContract->SetCaption(text("ContractNumber"));
            lblPaddock->SetCaption(text("Pdk"));
            lblVariety->SetCaption(text("Variety"));
            lblYield->SetCaption(YieldText(number("YieldEstimate")));
            QR.PrintBand(Details);
        }
    }
}

namespace ContractGrower {

void ShowContractGrowerReportSelection()
{
    // The form lives on the stack, so it is gone when the modal call returns. Reports started from
    // it run while it is still open, and the user can pick other clients and report again.
    TQXRClientSelectForm form(QApplication::activeWindow());
    form.Label1->setText(SysUtils::Format(QStringLiteral("Step &1 : Select the %s to include in the report"),
                                          {QStringLiteral("Clients")}) +
                         QStringLiteral("..."));
    KeyForms::ShowModal(&form);
}

void ShowContractGrowerReport(const TClientList &Clients, const QString &Season)
{
    // Read before anything can switch clients, and copied, because CurrentClientID changes during
    // the report.
    const int original = AppContext::CurrentClientID;
    // The client open before is open again after the preview, on every path.
    const auto back = qScopeGuard([original] { Switching().ToClient(original); });
    auto form = T_StdListingForm::Create<TGrowerReport>();
    form->SetCaption(form->Caption() + QStringLiteral(" ") + Season);
    form->QRTitle->SetCaption(QStringLiteral("Contract Grower Information"));
    form->Season = Season;
    // The report borrows the list and does not copy it, so the caller's list must outlive the
    // preview. WriteBands may run more than once and reads it each time.
    form->Clients = &Clients;
    // WriteBands returns to this client at the end of each run, so the program does not stay on
    // the last grower while the preview is open.
    form->OriginalClientID = original;
    form->QR.Preview();
}

} // namespace ContractGrower
