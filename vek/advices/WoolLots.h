#pragma once
// Wool lots of a shearing (LS_WoolLots): the bales of one brand grouped for sale. Reading and saving a lot's own
// fields, the bales a lot may take, the lot save (its bales, totals and the kilograms credited to each contributing
// mob in LS_MobWoolLots), the delete, the re-save of every lot of a shearing and the shearing's summary row.

#include <QList>
#include <QPair>
#include <QString>

namespace WoolLots {

struct TLot {
    int WoolLotID = -1; // -1 for a new lot
    int ShearingID = -1;
    QString LotNumber;
    QString BuyersType;
    int WoolBrandID = 0;
    double GWeight = 0;
    int Bales = 0;
};

// The largest numeric lot number of the shearing plus 1 (texts that are no numbers count as 0); "<new>" when none
// is above 0.
QString ProposedLotNumber(int ShearingID);
bool ReadLot(int WoolLotID, TLot &Lot);
// Another lot of the shearing has this number (compared as the database compares).
bool LotNumberTaken(int ShearingID, const QString &LotNumber, int ExceptWoolLotID);
// Inserts a new lot (a new ID set in Lot, its yield 100) or updates the lot's number, type, brand, weight and bale
// count. Errors propagate.
void SaveLotDetails(TLot &Lot);
// The shearing's lots as the lots dialog lists them: (LotNumber, WoolLotID) by number, then ID.
QList<QPair<QString, int>> LotList(int ShearingID);
// The distinct bales of the shearing that the lot holds.
int CountedBales(int WoolLotID);

// The views of the lots dialog: all bales of the lot's brand, the unassigned ones, the lot's own.
enum TView { vwAll, vwUnassigned, vwOwn };
struct TLotBale {
    int Number = 0;
    int BrandID = 0;
    int LotID = 0; // the lot it is assigned to in the grid, 0 none
    double Weight = 0;
    QString LotNumber;
};
// The shearing's bales of the brand in the view, by number; a bale whose rows differ in brand, lot or weight is
// listed once for each combination.
QList<TLotBale> LoadBales(int ShearingID, int BrandID, TView View, int WoolLotID);
// The weight text of the lots grid and panels ("0.0").
QString WeightText(double Weight);

// The totals of the lot as its panels show them after a choice: the counted bales (the entered count when none
// are recorded) and the stored greasy kilograms.
void LotPanels(const TLot &Lot, int &Bales, double &GWeight);
// Saves the lot with the bales of Grid: a bale of the shearing shown assigned to the lot joins it (with the shown
// brand); a bale of the lot not shown assigned is released (lot 0, its brand kept while the brand still has a
// text), except from the unassigned view, which releases none. The lot's Bales and GWeight become the panels'
// figures, or from the unassigned view its distinct bales and their summed weight; then its mob shares are
// rebuilt: each bale's average weight shared by the tallies of the mobs in it. All in one transaction (a savepoint
// of the caller's); a failure undoes it and propagates. "Wool lot no longer available!?" when the lot is gone.
void SaveLot(int ShearingID, int WoolLotID, const QList<TLotBale> &Grid, TView View, int PanelBales,
             double PanelGWeight);
// Deletes the lot and its mob shares and releases its bales (brands kept), in one transaction.
void DeleteLot(int ShearingID, int WoolLotID);
// Every lot of the shearing saved again as its choice in the lots dialog shows it (all bales of its brand), in one
// transaction.
void ResaveLots(int ShearingID);

// While a window that edits lots (the lots dialog, the tests dialog) is open, the wool book's recalculation does
// nothing: the window holds one of these for its life.
struct TLotsWindowOpen {
    TLotsWindowOpen();
    ~TLotsWindowOpen();
};
bool LotsWindowOpen();

// Makes sure the shearing has its summary row: when it has none, the stale rows are cleared and one is added with
// zero costs and the shearing cost of its shearing and crutching records. True when a row was added.
bool EnsureWoolSummaryRecord(int ShearingID);

} // namespace WoolLots
