#pragma once
// The harvest delivery reports' data: the delivery query of actual records with its sort for each report, the
// harvest unit column the destination listings total by, and the running totals of delivered quantities in one
// common unit.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace HarvestReports {

// The report list, in the order the selector offers it.
enum TEntry { heByCrops, heByGrades, heByPaddocks, heByDestinations, heByDestinationGrades };

// The deliveries of actual records (optionally between two dates, both days included), sorted for the entry; the
// destination entries carry the crop's harvest unit as a column, a group and the last sort field.
QString ReportSQL(int Entry, bool Dates, TDateTime From, TDateTime To);
// ",CropNames.HarvestUnit" put into the selected columns (before the top-level FROM), the grouping (before the
// ORDER BY) and the sort (before the crosstab's PIVOT).
QString WithHarvestUnit(const QString &SQL);
// The standard report of the first three entries; empty for the others.
QString StandardReportName(int Entry);
// The weighted mean of a monitoring item ("$" its column) over the delivered quantities.
inline const QString WeightedMeanExpr = QStringLiteral("IF(Sum(TotUnits) > 0, (Sum($*TotUnits)/Sum(TotUnits)), 0)");
inline const QString MonitoringMask = QStringLiteral("####0.000; ; ");

// A running total of delivered quantities in one unit. Each delivery is added in the smallest unit of the display
// unit's type; the display unit becomes the smaller of the two when a delivery's unit is smaller. A delivery whose
// unit is none or of another type makes the total unconvertible until it starts again.
class TCommonUnitTotal {
public:
    // DisplayUnit -1 or 0: unconvertible from the start.
    void Start(int DisplayUnit);
    void Add(int HarvestUnit, double Quantity);
    bool Convertible() const { return FConvertible; }
    int DisplayUnit() const { return FDisplayUnit; }
    // "#########0.##" in the display unit, or "* n/a" when unconvertible.
    QString Text() const;
    // The display unit's short name; empty when unconvertible.
    QString UnitName() const;
    // The total in the display unit (0 when unconvertible).
    double Value() const;

private:
    double FTotal = 0;
    int FBaseUnit = -1, FDisplayUnit = -1;
    bool FConvertible = false;
};

// Tonne in metric installations, Ton in imperial ones.
int ReportDisplayUnit();

} // namespace HarvestReports
