#pragma once
// The cost rules of machinery and manual task rows: each cost component (machinery, fuel, labour, contract) is
// costed per area unit by its work method's rate and cost-type letter: "A" per area unit (the rate as typed), "T" per
// hour, "H" per harvest unit, "V" per applied litre, "M" per applied tonne, "I" per item, "O" other.

#include <QString>

#include <optional>

namespace WorkCosts {

// What a row's components are worked out from.
struct TCostBasis {
    double Hours = 0;
    double CostUnit = 0;
    double AppliedTonnes = 0; // the row's cost units in tonnes (machinery only)
    double Area = 0;          // the area the costs are spread over
    bool RowSelection = false;
    int PlantCount = 0;
    bool ForCostUnits = false; // the cost units changed, not the hours
    bool Manual = false;       // manual tasks have no applied-tonnes rule
};

// The new per-area value of a component of letter Letter and rate Rate, rounded to 2 decimals; none when the
// component keeps its value. ValueIsNull: the component has no value yet (the per-item rule fills only those).
std::optional<double> ComponentValue(const QString &Letter, double Rate, const TCostBasis &Basis, bool ValueIsNull);

// The applied tonnes of CostUnit: converted from a mass package (scale x multiples) or a mass unit to tonnes, else
// CostUnit as it stands.
double AppliedTonnesOf(double CostUnit, int CostUnitID, int CostPackID);

// Default hours of a new method: machinery the job's hours (1 decimal) or else the worked area over the method's
// area per hour (1 decimal); manual tasks only the latter, 2 decimals. None when neither applies.
std::optional<double> DefaultHours(bool Manual, double JobHours, double WorkedArea, double DefaultHaHr);

// A typed manual task total: the labour that makes CostHa reach Total over Area; none when the total is not higher.
std::optional<double> LabourForTypedTotal(double Total, double Area, double Labour, double Contract);

} // namespace WorkCosts
