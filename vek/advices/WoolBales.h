#pragma once
// The bales of a shearing by number (LS_WoolBales, one row per bale and contributing mob): loading a range of bale
// numbers into one entry per number and writing a range back, keeping each bale's lot, mobs and job.

#include <QList>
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
// The weight text of the grid ("#.0": 0 shows as ".0").
QString WeightText(double Weight);

} // namespace WoolBales
