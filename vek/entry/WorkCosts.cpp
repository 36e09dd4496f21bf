/*
 * Works out per-area costs, applied tonnes and default hours as pure calculations: the results
 * depend on the arguments and the unit tables, and an empty optional tells the caller to leave the
 * present value alone.
 */
#include "vek/entry/WorkCosts.h"

#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"

namespace WorkCosts {

namespace {
constexpr int TonneUnit = 3;
}

std::optional<double> ComponentValue(const QString &Letter, double Rate, const TCostBasis &B, bool ValueIsNull)
{
    const QString letter = Letter.trimmed().toUpper();
    const auto round = [](double V) { return Global::RoundToDecimals(2, V); };
    // A change of cost units leaves hourly costs untouched. Rate 80 for 3 hours over 12 area units
    // gives 80 * 3 / 12 = 20.
    if (letter == QLatin1String("T"))
        return B.ForCostUnits ? std::nullopt : std::optional(round(Global::SafeDivide(Rate * B.Hours, B.Area)));
    if (letter == QLatin1String("H"))
        return round(Global::SafeDivide(Rate * B.CostUnit, B.Area));
    if (letter == QLatin1String("V"))
        return round(Rate * B.CostUnit);
    if (letter == QLatin1String("M"))
        return B.Manual ? std::nullopt : std::optional(round(Global::SafeDivide(Rate * B.AppliedTonnes, B.Area)));
    if (letter == QLatin1String("I")) {
        if (B.ForCostUnits)
            return std::nullopt;
        // Without a row selection there are no plants to charge for, so the value becomes 0 even
        // if one was there.
        if (!B.RowSelection)
            return 0.0;
        return ValueIsNull ? std::optional(round(Global::SafeDivide(B.PlantCount * Rate, B.Area))) : std::nullopt;
    }
    if (letter == QLatin1String("O"))
        return B.ForCostUnits ? std::nullopt : std::optional(0.0);
    // Letter "A" and unknown letters end here and keep their value.
    return std::nullopt;
}

double AppliedTonnesOf(double CostUnit, int CostUnitID, int CostPackID)
{
    const double tonne = Units::GetUnitScale(TonneUnit);
    // A mass package wins over the unit; other packages fall through to the unit test.
    if (CostPackID > 0 && Units::GetPackageUnitType(CostPackID) == QLatin1String("M"))
        return Global::SafeDivide(
            Units::GetPackageUnitScale(CostPackID) * CostUnit * Units::GetPackageMultiples(CostPackID), tonne);
    if (CostUnitID < 1)
        return CostUnit;
    if (Units::GetUnitTypeCode(CostUnitID) == QLatin1String("M"))
        return Global::SafeDivide(Units::GetUnitScale(CostUnitID) * CostUnit, tonne);
    return CostUnit;
}

std::optional<double> DefaultHours(bool Manual, double JobHours, double WorkedArea, double DefaultHaHr)
{
    if (!Manual && JobHours > 0)
        return Global::RoundToDecimals(1, JobHours);
    // An area of 10 at 3 per hour gives 3.33 for manual tasks, 3.3 for machinery.
    if (DefaultHaHr > 0)
        return Global::RoundToDecimals(Manual ? 2 : 1, WorkedArea / DefaultHaHr);
    return std::nullopt;
}

std::optional<double> LabourForTypedTotal(double Total, double Area, double Labour, double Contract)
{
    // Total 1200 over area 10 is 120; with labour 50 and contract 30, 40 is missing, so labour
    // becomes 90.
    const double more = Global::SafeDivide(Total, Area) - (Labour + Contract);
    if (more > 0)
        return Labour + more;
    return std::nullopt;
}

} // namespace WorkCosts
