/*
 * Turns paddock-season and cropped-area records into bar values, labels and titles for the margin
 * and cost graphs. The SQL functions fix the row order, and the value functions each work on the
 * row the dataset currently stands on, without moving it. Missing columns and zero divisors both
 * end as 0, so a bar is drawn at zero instead of the graph failing.
 */
#include "vek/reports/MarginGraphs.h"

#include "platform/db/DB.h"
#include "vek/db/GlobalText.h"
#include "vek/reports/PdkYearGraphs.h"

namespace MarginGraphs {

namespace {

double Value(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsFloat() : 0.0;
}

QString Text(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

// A / B when both are non-zero, else 0.
double Ratio(double A, double B)
{
    return A != 0 && B != 0 ? A / B : 0.0;
}

} // namespace

QString GrossMarginSQL(bool ByPaddock, const QString &Season)
{
    // The cropped areas' browse text is already in farm, paddock, season and crop code order.
    const QString sql = PdkYearGraphs::SeasonSQL(ByPaddock, false, Season);
    return ByPaddock ? sql + QStringLiteral(" ORDER BY Farm, Pdk, [Year]") : sql;
}

QString CropCostsSQL(const QString &Season)
{
    return GrossMarginSQL(false, Season);
}

QString CropAreaLabel(TDataSet &Row)
{
    return Global::ProperCase(Text(Row, "Pdk")) + QLatin1Char(':') + Global::ProperCase(Text(Row, "Crop")) +
           QLatin1Char('/') + Global::ProperCase(Text(Row, "Variety"));
}

double GrossMargin(TDataSet &Row, bool ByPaddock)
{
    if (ByPaddock)
        return Value(Row, "NetPerHa (Arable)");
    return Ratio(Value(Row, "Income") + Value(Row, "OtherIncome") - Value(Row, "TotalCosts"), Value(Row, "Area"));
}

TCostBars CropCosts(TDataSet &Row)
{
    // Income 500, other income 20, costs 320, yield 40 and area 10 give net 200 / 40 = 5, costs
    // 320 / 40 = 8 and yield 40 / 10 = 4. A zero yield makes all three bars 0.
    const double yield = Value(Row, "TotYield");
    return {Ratio(Value(Row, "Income") + Value(Row, "OtherIncome") - Value(Row, "TotalCosts"), yield),
            Ratio(Value(Row, "TotalCosts"), yield), Ratio(yield, Value(Row, "Area"))};
}

TCostTitles CostTitles(bool Common, const QString &HarvestUnit, const QString &UnitPer, const QString &Currency)
{
    if (!Common)
        return {QStringLiteral("Income Per Harvest Unit"), QStringLiteral("Costs Per  Harvest Unit"),
                QStringLiteral("Harvest Unit Per Unit Area"), QString(), QString()};
    // The singular is made by dropping the last character, whatever it is: "Tonnes" gives "Net
    // Income Per Tonne", while the yield title keeps "Tonnes Per Ha".
    const QString unit = HarvestUnit.left(HarvestUnit.size() - 1);
    const QString yield = HarvestUnit + QStringLiteral(" Per ") + UnitPer;
    return {QStringLiteral("Net Income Per ") + unit, QStringLiteral("Costs Per ") + unit, yield,
            Currency + QStringLiteral(" Per ") + unit, yield};
}

} // namespace MarginGraphs
