#pragma once
// The wool book ("Wool System"), docked in the main window: the client's shearings in an outline of years, the
// shearing dialog behind "&Add..." and "&Edit", the Tools menu's contributing mobs update and shearing delete, and
// the mob wool page's grid with its contributing mobs against the lots, and the four steps: the shearing job in
// the livestock wizard, bale descriptions, bales allocated to mobs and wool lots; the tests page with the lots' test
// results and the sale windows, the summary page, and the recalculation of lots, sales and summary.

#include "vek/base/widgets/KeyForms.h"

#include <QList>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TWoolSummaryPage;
class QTreeWidget;

namespace Shearings {
struct TOutlineItem;
}

class Tls_WoolView : public QWidget {
    Q_OBJECT
public:
    explicit Tls_WoolView(QWidget *Parent = nullptr);
    ~Tls_WoolView() override;

    // Rebuilds the outline and refreshes the page, keeping the selected shearing when it is still there.
    void RefreshWoolBook();
    // The selection handler of the outline: the shearing's controls follow it.
    void DateListClick();
    // True when a shearing (not a year) is selected; CurrentShearingID follows.
    bool SelectCurrentShearing();
    // The outline line of the shearing (0-based), -1 when it has none.
    int FindShearingItem(int ShearingID) const;
    void AddClick();
    void EditClick();
    void DeleteShearing();
    // Asks, then derives the shearing's contributing mobs again.
    void UpdateContributingMobsClick();
    // Asks (the once-off question on the first opening), then resets the unknown brands and lots of the bales.
    bool ValidateWoolBales(bool FirstOpening);
    // The once-off validation of the first opening, offered when there are shearings; the setting (client
    // location) is set whether or not there are.
    void FirstOpeningValidation();
    void ClearMobGrid();
    // One column for each contributing mob of the shearing, from column 5.
    void FillMobColumns();
    // One row for each lot of the shearing, from row 7, with the kilograms credited to each mob.
    void FillLotRows();
    // Step 1: a shearing or crutching job through the livestock wizard.
    void ShearingJobClick();
    // Step 4: the lots dialog, then the recalculation when a lot changed.
    void SetupLotsClick();
    // The recalculation chain: every lot of the current shearing saved again, each sale's totals, the lamb marks and
    // the summary row (nothing while a lots window is open), then the page refreshed.
    void RecalculateWoolBook();
    // Each sale's totals; a sale the lots name but that is missing is reported and skipped. False on an error.
    bool UpdateWoolSales();
    // The lamb marks (unless the user is read-only) and the summary row recomputed. False on an error.
    bool UpdateWoolSummary();
    // Every super summary of the current shearing recomputed. False on an error.
    bool UpdateWoolSuperSummaries();
    // Shows page 0 (mob wool), 1 (tests) or 2 (summary) and refreshes it.
    void ShowPage(int Page);
    void FillTestsGrid();
    // The tests grid's fixed columns: 0 up to the number of its columns.
    void SetFrozenColumns(int Count);
    void PlaceFrozenView();
    // The titles and cells of the tests grid in the colour scheme's string grid colours.
    void ApplyTestsGridColours();
    // The tests dialog at the grid's lot (the first when none is chosen).
    void EditTestsClick();
    // Asks, then recalculates the sales and the summary of the current shearing.
    void RecalculateSalesClick();

    QWidget *ParentPanel = nullptr;
    QTreeWidget *DateList = nullptr;
    QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnMobWool = nullptr, *btnTests = nullptr,
                *btnSummary = nullptr, *btnTools = nullptr, *btnClose = nullptr;
    QPushButton *btnStep[4] = {};
    QLabel *lblShearingName = nullptr, *lblViewOnly = nullptr;
    QTableWidget *MobGrid = nullptr, *TestsGrid = nullptr;
    QStackedWidget *Pages = nullptr;
    QPushButton *btnUpdateTests = nullptr, *btnSaleDetails = nullptr, *btnLotSummary = nullptr;
    TWoolSummaryPage *SummaryPage = nullptr;
    QTableView *FrozenView = nullptr;
    QMenu *TestsMenu = nullptr;
    QAction *miFreeze = nullptr, *miUnfreeze = nullptr;
    int FrozenColumns = 0;
    QMenu *ToolsMenu = nullptr;
    QAction *miUpdateMobs = nullptr, *miDeleteShearing = nullptr, *miSuperSummary = nullptr, *miUtilities = nullptr,
            *miValidateBales = nullptr, *miRecalculateSales = nullptr;
    bool ViewOnly = false;
    bool Refreshing = false;
    QString CurrentShearingName;

protected:
    // The frozen columns follow the tests grid's size.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QList<Shearings::TOutlineItem> FItems;
};

namespace WoolBook {

// The selected shearing of the wool book, -1 when none.
int &CurrentShearingID();
// Opens the wool book docked in the main window (made on first use).
void ShowWoolBook();
Tls_WoolView *Instance();
// The wool book's recalculation when it shows the shearing, else the same chain without a window.
void RecalculateWoolBook(int ShearingID);

} // namespace WoolBook
