#pragma once
// The farm filter: per Windows user, farms of the current client hidden from data entry, lists and reports. The
// exclusions live in the client's FarmFilter table (a NULL user name applies to every user); the included farms
// are held in memory, by trimmed lower-case name, for the many IsFarmIncluded tests of screens and reports.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include "vek/base/Registry.h"
#include "vek/db/FarmFilterServices.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace FarmFilter {

// One farm of a list: the trimmed name and the farm's ID.
using TFilterFarm = QPair<QString, int>;

// True when every farm is included, otherwise when the trimmed, lower-cased name is an included farm's. False
// until the first RefreshFarmFilter.
bool IsFarmIncluded(const QString &FarmName);
// Rebuilds the in-memory state from the client database.
void RefreshFarmFilter();
// The dialog "Farm Filter", then RefreshFarmFilter.
void ShowFarmFilter();
// The current client's farms, included (Mode 0) or excluded (Mode 1), by name with the overheads farm last.
// Returns the number of farms of the client, whatever the mode.
int ListFilterFarms(int Mode, QList<TFilterFarm> &List);
// Records one exclusion for the running user.
void ExcludeFarm(int FarmID);

// The included farm names, "&" doubled, joined with " / " (the status bar's text).
QString FilterCaption();
bool AllFarmsIncluded();
// Back to the state before the first refresh (tests).
void ResetFarmFilter();

using TFarmFilterHooks = FarmFilterServices::TFarmFilterHooks;

} // namespace FarmFilter

// The two-list dialog: excluded farms on the left, included on the right; each button press is written at once.
class TfrmFarmFilt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFarmFilt(QWidget *parent = nullptr);

    QTableWidget *grdMaster;
    QTableWidget *grdSelect;
    QPushButton *btnInclude;
    QPushButton *btnIncAll;
    QPushButton *btnExclude;
    QPushButton *btnExAll;
    QPushButton *btnHelp;
    QPushButton *btnClose;

    // Fills both lists and sets the buttons.
    void Refill();
    void IncludeSelected();
    void IncludeAll();
    void ExcludeSelected();
    void ExcludeAll();

private:
    static void Fill(QTableWidget *Grid, const QList<FarmFilter::TFilterFarm> &Farms);
    static int SelectedID(QTableWidget *Grid);
    static void SelectAbove(QTableWidget *Grid, int Row);
};
