#pragma once
// The stock-on-hand report: its options dialog ("Report Options...") and the listing (Tqrep_soh), every item's
// stock on hand at the end of a day, grouped by item type or storage location, by batch number when asked, with
// last purchase prices and values.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/InvSOHReport.h"
#include "vek/reports/forms/StdListReport.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QRadioButton;
class TMultiOutline;

class Tqrep_soh : public T_StdListingForm {
public:
    Tqrep_soh();
    QString ClassName() const override { return QStringLiteral("Tqrep_soh"); }
    // Fills the work table and previews the report.
    void Run(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day);

private:
    int FOptions = 0;
    InvSOHReport::TTotals FTotals;
    // What the group footers print, kept from their group's rows.
    QString FGroupName, FItemName, FItemNo, FItemUnit;
    bool FItemFinished = false;
    TQRLabel *lblGroup, *lblItem, *lblItemNo, *lblQuantity, *lblUnit, *lblBatch, *lblPrice, *lblValue,
        *lblFooterItem, *lblFooterItemNo, *lblFooterUnit, *lblFooterQuantity, *lblFooterValue, *lblGroupName,
        *lblGroupValue, *lblNote, *hdItem, *hdQuantity, *hdPrice, *hdBatch, *hdValue;
};

class Tinv_SOHDate : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit Tinv_SOHDate(bool ByBatch, QWidget *Parent = nullptr);
    // The report's options, items and locations as the dialog's choices give them.
    int ReportOptions() const;
    QList<int> ReportItems() const;
    QList<int> ReportLocations() const;
    // Stores the choices and previews the report; the dialog stays open.
    void Generate();

    QLabel *lbTitle;
    QDateEdit *edDate;
    TMultiOutline *olItems;
    QRadioButton *rbByType, *rbByLocation;
    QListWidget *lbLocations;
    QCheckBox *cbHideZero, *cbShowCosts, *cbSummary;

private:
    bool FByBatch;
    bool FLocationTracking;
};

namespace InvSOHReportForms {

// The options dialog, modal; "by batch number" splits the report by batch.
void ShowStockOnHandOptions(bool ByBatch);
// Builds, fills and previews the report.
void ShowStockOnHandReport(int Options, const QList<int> &Items, const QList<int> &Locations, TDateTime Day);

} // namespace InvSOHReportForms
