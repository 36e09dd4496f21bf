#include "vek/reports/WUEGraphs.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/WaterUse.h"
#include "vek/db/dbUtil.h"

namespace WUEGraphs {

namespace {

double Value(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsFloat() : 0.0;
}

} // namespace

TMeasures Measures(bool Metric)
{
    TMeasures m;
    m.MassUnit = Metric ? 2 : 19;
    m.BaleUnit = Metric ? 9 : 37;
    m.CottonFactor = Metric ? 0.01 : 271.54285468;
    m.BaleRatio = Global::SafeDivide(Units::GetUnitScale(m.BaleUnit), Units::GetUnitScale(m.MassUnit));
    return m;
}

double YieldInMass(int HarvestUnit, double TotYield, const TMeasures &M)
{
    return Units::UnitsCompatible(HarvestUnit, M.MassUnit) ? Units::UnitConvert(HarvestUnit, M.MassUnit, TotYield) : 0;
}

double PotentialYield(double PotentialYieldGS, double Water, bool Cotton, const TMeasures &M)
{
    return Cotton ? PotentialYieldGS * Water * M.CottonFactor * M.BaleRatio : PotentialYieldGS * Water;
}

QString ComparisonSQL(const QString &Season)
{
    return BrowseQueries::BrowseSQL(QStringLiteral("CropRain")) + QStringLiteral(" HAVING (CropStats.Year = ") +
           dbUtil::Quote(Season) + QStringLiteral(") AND ((Max(Harvrecs.TheDate)) IS NOT Null)");
}

QString ComparisonCaption(int Mode)
{
    switch (Mode) {
    case 1: return QStringLiteral("Cropped Areas - Net $/mm. of Available Water Comparison Graph");
    case 2: return QStringLiteral("Cropped Areas - Percentage of Potential Yield Comparison Graph");
    case 3: return QStringLiteral("Cropped Areas - Water Use Efficiency Comparison Graph");
    default: return QStringLiteral("Cropped Areas - Effective Rainfall Comparison Graph");
    }
}

QString ComparisonAxisTitle(int Mode)
{
    switch (Mode) {
    case 1:
        return QStringLiteral("%1 Available Water ")
            .arg(Global::GetPerRainFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString).trimmed());
    case 2: return QStringLiteral("Percentage of Potential Yield ");
    case 3:
        return QStringLiteral("Water Use Efficiency (%1 Water)")
            .arg(Global::GetMassPerAreaPerRainFormat().replace(QStringLiteral("%s"), QString()).trimmed());
    default: return QStringLiteral("Effective Available Water (%1)").arg(Global::GetRainUnitShortNameDot());
    }
}

double RowWater(TDataSet &Row, bool WithIrrigation)
{
    double water = WaterUse::CalcCropSeasonRainfall(&Row);
    if (WithIrrigation)
        water += WaterUse::SumIrrigationForCrop(&Row);
    return water;
}

double ComparisonValue(TDataSet &Row, int Mode, bool WithIrrigation, const TMeasures &M)
{
    const double water = RowWater(Row, WithIrrigation);
    const double area = Value(Row, "Area");
    const double yieldPerArea =
        Global::SafeDivide(YieldInMass(int(Value(Row, "HarvestUnit")), Value(Row, "TotYield"), M), area);
    TField *type = Row.FindField(QStringLiteral("CropType"));
    const bool cotton = type && dBLists::IsCottonCropName(type->AsString());
    switch (Mode) {
    case 1:
        return Global::SafeDivide(Global::SafeDivide(Value(Row, "Income") - Value(Row, "TotalCosts"), area), water);
    case 2:
        return Global::SafeDivide(yieldPerArea, PotentialYield(Value(Row, "PotentialYieldGS"), water, cotton, M)) * 100;
    case 3:
        return Global::SafeDivide(yieldPerArea, cotton ? water * M.CottonFactor : water);
    default:
        return water;
    }
}

} // namespace WUEGraphs
