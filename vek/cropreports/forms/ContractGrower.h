#pragma once
// The contract grower report: for several client datasets at once, the contract crops of one season (grower
// identifier, name, representative and address, quantity, contract, paddock, variety and estimated yield). The
// report switches the open client to each chosen grower in turn while it prepares its pages, and back to the client
// that was open before at the end of every preparation and once more after the preview, whatever happened.

#include "vek/db/ClientList.h"
#include "vek/reports/forms/StdListReport.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TQXRClientSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TQXRClientSelectForm(QWidget *Parent = nullptr);
    QLabel *Label1;
    QListWidget *lbClients;
    QComboBox *cbSeasons;
    QPushButton *btnReport, *btnClose, *btnAll, *btnNone;
    TClientList Clients;
    void ReportClick();
};

class TGrowerReport : public T_StdListingForm {
public:
    TGrowerReport();
    QString ClassName() const override { return QStringLiteral("TGrowerReport"); }
    QString Season;
    const TClientList *Clients = nullptr;
    int OriginalClientID = 0;
    TQRLabel *lblGrowerID, *lblGrowerName, *lblRepresentative, *lblAddress, *lblQty, *lblContract, *lblPaddock,
        *lblVariety, *lblYield;

private:
    void WriteBands();
};

namespace ContractGrower {

// The client switches the report makes: to a grower by its GUID, back to a client by its ID (both quick switches).
// Tests record them instead.
struct TSwitching {
    std::function<bool(const QString &GUID)> ToGUID;
    std::function<bool(int ClientID)> ToClient;
};
TSwitching &Switching();
void ResetSwitching();
// The grower rows of the open client for the season.
QString GrowerSQL(const QString &Season, int ClientID);
// The yield estimate rounded to one decimal (half away from zero) in its shortest text.
QString YieldText(double Estimate);

// The selection form, modal; freed afterwards.
void ShowContractGrowerReportSelection();
// Previews the report over the clients for the season.
void ShowContractGrowerReport(const TClientList &Clients, const QString &Season);

} // namespace ContractGrower
