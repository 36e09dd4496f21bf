#pragma once
// The arithmetic of the sales details page (sales and group transfers out): a sale row's figures worked out again
// when one of them changes, the shadow rows the page's totals strip reads (one per sale row, by its key), the
// strip's seven texts, whether the rows may finish, and the share-out of the sale rows over the mobs sold when the
// job is saved. No database: the page and its save feed these from their work tables.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace LSSalesDetails {

// ---- A sale row's figures
struct TSaleFigures {
    int Tally = 0;
    double AveWeight = 0, TotWeight = 0, PriceKg = 0, SkinsPerHead = 0, CostPerHead = 0, TotVal = 0;
};
enum TSaleColumn { scTally, scAveWeight, scTotWeight, scPriceKg, scSkinsPerHead, scCostPerHead, scTotVal };
// The figures after Column was changed to what Row holds: the price per head is the weight times the price a
// kilogram plus the skins, and a typed price per head is turned back into a (positive) price a kilogram; a
// negative tally becomes 0. Divisions by 0 give 0.
TSaleFigures Recalculate(TSaleFigures Row, TSaleColumn Column);

// ---- The shadow rows: one per sale row, by the row's key (its AutoID)
struct TShadowRow {
    int Key = 0;
    int Tally = 0;
    double AveWeight = 0, TotWeight = 0, SkinsPerHead = 0, TotVal = 0;
    QString SaleGroup;
};
class TShadowRows {
public:
    // A new row's key: one above the highest key (1 for the first).
    int NewRow();
    // The row of Key (null for a key of 0 or less or none).
    TShadowRow *Row(int Key);
    void Set(int Key, const TShadowRow &Row);
    void Remove(int Key);
    void Clear() { FRows.clear(); }
    int Total() const;
    int GroupTally(const QString &Group) const;
    const QList<TShadowRow> &Rows() const { return FRows; }

private:
    QList<TShadowRow> FRows;
};

// The strip under the labels "Total Sold", "Avg Weight", "Total Weight", "Avg Price / Kg", "Avg Skins", "Avg Value",
// "Total Value": the head, "%.2f" and "%.1f" of the weights, then money ("%m"); the price a kilogram only while
// the value is above 0. Empty texts (but the head) while the rows hold no head.
QStringList StripTexts(const TShadowRows &Rows);

// ---- Sale groups and the checks
struct TSaleGroup {
    QString Code;
    int Count = 0; // head selected in the group
    QString Label;
};
// Whether the rows hold exactly the head selected, and each group's rows exactly its head.
bool TotalsAgree(const TShadowRows &Rows, int TotalTally, const QList<TSaleGroup> &Groups);
// What a new row takes: the first group whose rows hold less than its head, with the head left in it. False (a
// new row is refused) while the rows hold all the head selected.
bool NewRowGroup(const TShadowRows &Rows, int TotalTally, const QList<TSaleGroup> &Groups, QString &Group,
                 int &Tally);

// A tally typed into the row of Key (in Group): with the group's other rows, more than the group's head (or the
// other rows alone holding more) gives what the group has left beside them, abs(Count - others); otherwise Typed
// stands. A group not in the list never clamps.
int ClampTypedTally(const TShadowRows &Rows, const QList<TSaleGroup> &Groups, const QString &Group, int Key,
                    int Typed);

// ---- The selling method of a sale row (stored 0 none, 1 a kilogram, 2 a head) and the animal pages' choice
// (-1 none, 0 "Price/Kg", 1 "Price/Head").
int GetSellingMethodIndex(int Stored);
int SetSellingMethod(int Index);

// The job's vendor declaration: with FromNotice its notice's, and when that is empty (or not asked for) its first
// statistics row's; empty when neither has one.
QString GetVendorDeclaration(int JobNo, bool FromNotice);

// ---- The share-out of the save
struct TSaleLine {
    QString SaleGroup;
    int Tally = 0;
};
struct TSoldMob {
    QString SaleGroup; // of the mob's line on the mob selection page; empty when the mob has none
    int Head = 0;      // head chosen from it
    int CurrentMobTally = 0;
    bool HasLine = true;
};
struct TShare {
    int Row = 0, Mob = 0; // indexes into the rows and the mobs
    int Head = 0, CurrentMobTally = 0;
    double Ratio = 0; // of the page's head, for the money shares
};
// Each row's head over the mobs of its group in proportion to their head (halves to even, at most what a mob has
// left), the group's last mob taking the rest of the row and the group's last row what each mob has left; each
// mob's CurrentMobTally shared out the same way. Pairs of no head are left out.
QList<TShare> ShareOut(const QList<TSaleLine> &Rows, const QList<TSoldMob> &Mobs, const QList<TSaleGroup> &Groups);

} // namespace LSSalesDetails
