#pragma once
// The bales of a shearing by number (LS_WoolBales, one row per bale and contributing mob): loading a range of bale
// numbers into one entry per number and writing a range back, keeping each bale's lot, mobs and job.

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace WoolBales {

struct TBale {
    int Number = 0;
    // The stored brand, -1 without rows, or the brand last painted (0 "(None)").
    int BrandID = -1;
    int LotID = 0;
    double Weight = 0;
    // The bale's contributing mobs (their WoolKey values) and the job of each row.
    QList<int> Keys;
    QList<int> Jobs;
    // The bale had rows when loaded; "(None)" was painted on it since.
    bool Stored = false;
    bool PaintedNone = false;
};

// The smallest and largest bale number of the shearing (0 and 0 without bales).
void FirstRange(int ShearingID, int &First, int &Last);
// One entry per number from First to Last; with several mob rows the last row's brand, lot and weight count.
std::vector<TBale> LoadRange(int ShearingID, int First, int Last);
// Rewrites the range's rows in one transaction: a bale with a brand gets one row per mob (or one with WoolKey 0), its
// lot, weight and jobs kept; a stored bale without a brand is kept as it was unless "(None)" was painted on it. Any
// failure undoes the whole save and propagates.
void SaveRange(int ShearingID, int First, int Last, const std::vector<TBale> &Bales);
// A bale of the shearing as the bale-to-mob allocation holds it: the first row's lot, weight and job, and one
// contribution (the mob's tally and WoolKey) per row with a WoolKey above 0.
struct TAllocBale {
    int Number = 0;
    int BrandID = 0;
    QString Brand;
    int LotID = 0;
    double Weight = 0;
    int JobNo = 0;
    QList<QPair<int, int>> Mobs; // (Tally, WoolKey)
    bool HasMob(int WoolKey) const;
};
// The shearing's contributing mobs for the allocation's list: the text shown and (Tally, WoolKey).
struct TContribMob {
    QString Text;
    int Tally = 0;
    int WoolKey = 0;
};
QList<TContribMob> ContributingMobs(int ShearingID);
std::vector<TAllocBale> LoadAllocation(int ShearingID, bool NewZealand);
// Rewrites every bale of the shearing with its mobs in one transaction: every bale loaded is written back, brand 0
// included; a failure undoes the save and propagates.
void SaveAllocation(int ShearingID, const std::vector<TAllocBale> &Bales);

// The weight text of the grid ("#.0": 0 shows as ".0").
QString WeightText(double Weight);

} // namespace WoolBales
