#pragma once
// The wool book ("Wool System"), docked in the main window: the client's shearings in an outline of years, the
// shearing dialog behind "&Add..." and "&Edit", the Tools menu's contributing mobs update and shearing delete, and
// the mob wool page's grid with its contributing mobs. The shearing job of the livestock wizard, bale descriptions, allocation, lots, tests and summaries are
// not part of the program yet: their buttons, pages and menu items stay disabled.

#include "vek/base/widgets/KeyForms.h"

#include <QList>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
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

    QWidget *ParentPanel = nullptr;
    QTreeWidget *DateList = nullptr;
    QPushButton *btnAdd = nullptr, *btnEdit = nullptr, *btnMobWool = nullptr, *btnTests = nullptr,
                *btnSummary = nullptr, *btnTools = nullptr, *btnClose = nullptr;
    QPushButton *btnStep[4] = {};
    QLabel *lblShearingName = nullptr, *lblViewOnly = nullptr;
    QTableWidget *MobGrid = nullptr;
    QMenu *ToolsMenu = nullptr;
    QAction *miUpdateMobs = nullptr, *miDeleteShearing = nullptr, *miSuperSummary = nullptr, *miUtilities = nullptr,
            *miValidateBales = nullptr, *miRecalculateSales = nullptr;
    bool ViewOnly = false;
    bool Refreshing = false;
    QString CurrentShearingName;

private:
    QList<Shearings::TOutlineItem> FItems;
};

namespace WoolBook {

// The selected shearing of the wool book, -1 when none.
int &CurrentShearingID();
// Opens the wool book docked in the main window (made on first use).
void ShowWoolBook();
Tls_WoolView *Instance();

} // namespace WoolBook
