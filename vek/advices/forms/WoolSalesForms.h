#pragma once
// The wool sale windows of the wool book's tests page: the new-sale dialog, the sales of a shearing paged one at a
// time, the pick dialog of lots or shearings (owned by the window that shows it, so the choices survive between
// uses) and the custom summary of chosen lots.

#include "vek/advices/WoolSales.h"
#include "vek/base/widgets/KeyForms.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Tls_NewWoolSaleForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    Tls_NewWoolSaleForm(int ShearingID, QWidget *Parent = nullptr);
    // Adds the sale unless its date and number are taken (the note shown, the date focused); True when added.
    bool OKClick();
    // "Invalid Date" shows and OK is off while the date is not a valid date.
    void DateChanged();

    QDateEdit *eDate = nullptr;
    QLineEdit *eNumber = nullptr;
    QLabel *lblInvalid = nullptr;
    int ShearingID = -1;
    int SaleID = -1;
};

class TWoolSalesDetails : public T_KeyDlgForm {
    Q_OBJECT
public:
    TWoolSalesDetails(int ShearingID, const QString &Title, QWidget *Parent = nullptr);
    void Reload();
    void ShowSale();
    // Asks, then deletes the shown sale (its lots unsold).
    void DeleteClick();

    QLabel *lblHeader = nullptr, *lblViewOnly = nullptr;
    // Sale Date, Sale Number, Total Greasy Kilograms, Total Bales, Gross Income, Total Kilograms Clean, Fleeces,
    // Pieces, Average Micron, Average Yield %, Average Bale Weight, Average Bales per Lot.
    QList<QLabel *> Values;
    QPushButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr, *btnDelete = nullptr;
    QList<WoolSales::TSale> Sales;
    int Current = -1;
    int ShearingID = -1;
};

// The pick dialog: a multi-select list with tab stops, each item carrying an ID (a lot or a summary).
class TWoolPick : public QDialog {
    Q_OBJECT
public:
    explicit TWoolPick(QWidget *Parent = nullptr);
    // The shearing's lots, every one selected, under the header Title.
    void LoadLots(int ShearingID, const QString &Title);
    // The shearings that have a summary, those of the super summary selected.
    void LoadShearings(int SuperSummaryID);
    QList<int> SelectedIDs() const;
    int Count() const;

    QLabel *lblHeader = nullptr, *lblColumns = nullptr, *lblLegend = nullptr;
    QListWidget *List = nullptr;
    QPushButton *btnAll = nullptr, *btnClear = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
};

class TWoolLotSummary : public T_KeyDlgForm {
    Q_OBJECT
public:
    TWoolLotSummary(int ShearingID, const QString &Title, QWidget *Parent = nullptr);
    // Runs the pick dialog (reloaded when Reload, when it has no items or on first use); the figures on OK.
    bool SelectLots(bool Reload);
    void ShowFigures();

    QLabel *lblHeader = nullptr, *lblUnsold = nullptr;
    // Total Greasy Kilograms, Total Bales, Fleeces, Pieces, Total Kilograms Clean, Average Bale Weight, Average
    // Bales per Lot, Average Yield %, Average Micron, Gross Income, Number of Lots.
    QList<QLabel *> Values;
    QPushButton *btnSelect = nullptr;
    TWoolPick *Pick = nullptr;
    bool Loaded = false;
    int ShearingID = -1;
};

class QProgressBar;

// "Updating Wool System...": the legacy conversion run once from a one-shot timer after the window shows, its
// shearings counted on the bar, "&Abort" stopping it (everything then as before).
class TfmWoolUpdate : public QDialog {
    Q_OBJECT
public:
    TfmWoolUpdate(bool Force, QWidget *Parent = nullptr);
    // The run; closes the window with 1 (done) or 2 (stopped or failed).
    void RunUpdate();

    QLabel *lblShearing = nullptr, *pnlWait = nullptr;
    QProgressBar *Bar = nullptr;
    QPushButton *btnAbort = nullptr;
    bool Aborted = false;
    bool Force = false;
    int Result = 0;
};

namespace WoolSalesForms {

// The new-sale dialog for the shearing; True and the new sale's ID when one was made.
bool AddWoolSale(int ShearingID, QString &SaleID);
// The purge of unused sales, then the shearing's sales.
void ShowWoolSalesDetails(int ShearingID, const QString &Title);
void ShowWoolLotSummary(int ShearingID, const QString &Title);
// The one-time conversion of the legacy wool statistics through the update window when it has work: 1 done or
// nothing to do, 2 stopped or failed.
int FixupLegacyWoolTables(bool Force);

} // namespace WoolSalesForms
