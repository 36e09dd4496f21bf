#pragma once
// The stock take ("Stock Take"): the items of the inventory with their calculated stock on hand, chosen by location
// and type; the user enters the counted stock and "Adjust Stock" turns every difference into an adjustment record.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;
class TDBGrid;
class TDataSource;
class TovQuery;

class TInvSOHMaintenance : public T_KeyForm {
    Q_OBJECT
public:
    explicit TInvSOHMaintenance(int ConID, QWidget *Parent = nullptr);
    ~TInvSOHMaintenance() override;

    // Fills the work table for the ticked locations and types; Escape stops it with an empty grid.
    void Generate();
    // Writes the adjustment records of the shown rows, then generates again.
    void AdjustStock();
    // Previews the counting sheet of the work table.
    void PrintForm();
    // Re-opens the work table with the filter and the sort of the screen.
    void OpenWorkTable();
    int SortTag() const;
    void SetSortTag(int Tag);
    // Stores the choices of the screen (done when it closes).
    void StoreSettings() const;
    // The work table's filter from the check boxes and lists, as an SQL condition (empty: every row).
    QString WorkFilter() const;
    QString WorkOrder() const;
    bool Running() const { return FRunning; }
    void CancelRun() { FContinue = false; }

    QLabel *lbInfo, *lbTitle, *lbProgress;
    QListWidget *lbLocations, *lbTypes;
    QCheckBox *cbDisplayAll, *cbHideFinished;
    QPushButton *btnGenerate, *btnApply, *btnPrintForm, *btnSortBy, *btnClose;
    QMenu *mnuSort;
    QWidget *paProgress;
    QProgressBar *pbProgress;
    TDBGrid *grdSOH;
    TovQuery *Work() const { return FWork.get(); }

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void SetControlsEnabled(bool Enabled);
    int FConID;
    bool FLocationTracking, FBatchTracking;
    bool FContinue = false, FRunning = false, FActivated = false;
    std::unique_ptr<TovQuery> FWork;
    std::unique_ptr<TDataSource> FSource;
};

namespace InvSOHMaintenance {

// Shows the stock take modally for one consumable (0 or less: all); true when it was closed with "Close".
bool ShowStockTake(int ConID);

} // namespace InvSOHMaintenance
