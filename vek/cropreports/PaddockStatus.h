#pragma once
// The paddock status reports' data: the last soil test, pasture wedge, out-of-crop and paddock status queries,
// and the paddock status listing's running values (the repeat of a paddock, the ages of a group).

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace PaddockStatus {

QString LastSoilTestSQL();
// Paddocks ranked by summed dry matter within their farm (ties by paddock name and PdkID); pasture established
// before Season, or none recorded.
QString PastureWedgeSQL(int Season);
QString PastureWedgeTitle(TDateTime AsAt);
// The current paddocks of the client with their arable area.
QString OutOfCropSQL();
// New, established and cropped area of each paddock at the as-at date: the season's main crops and the pastures
// established earlier.
QString PaddockStatusSQL(TDateTime AsAt, bool ByManagementGroup);
QString PaddockStatusTitle(TDateTime AsAt, bool ByManagementGroup);
// "SELECT Sum(AArea) ..." of the paddock when current.
double CurrentPaddockArea(int FarmID, int PdkID);

// The running values of the paddock status listing.
struct TStatusRun {
    int PreviousClientID = -1, PreviousPdkID = -1;
    double AgeSum = 0;
    int AgeCount = 0;
    // True when the row is another paddock than the previous row's (the client and PdkID compared); notes it.
    bool IsNewPaddock(int ClientID, int PdkID);
    // The age in years of a planting at Today; the planting date is the last day of the season without one.
    // A season whose range cannot be worked out gives no age (false), and the row is left out of the group's
    // average.
    bool AddAge(TDateTime Today, TDateTime Planted, const QString &Season, double &Age);
    void ResetGroup()
    {
        AgeSum = 0;
        AgeCount = 0;
    }
    double GroupAverage() const { return AgeCount > 0 ? AgeSum / AgeCount : 0; }
};

} // namespace PaddockStatus
