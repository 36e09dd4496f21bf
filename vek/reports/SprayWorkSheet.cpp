/*
 * Works out the figures and labels of the work sheet from plain values, keeping no state between
 * calls. WaterTotals yields the number of tanks that ProductCells needs for its part tank, and
 * both take band and configuration factors of the kind Factor returns.
 */
#include "vek/reports/SprayWorkSheet.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"

#include <cmath>

namespace SprayWorkSheet {

double Factor(double Percent)
{
    // 50 gives 0.5, while a percentage of 0 gives 1 and so leaves the products it enters
    // unchanged.
    return Percent > 0 ? Percent / 100.0 : 1.0;
}

double PartOf(double Tanks)
{
    // 1.25 tanks give 0.25; exactly 3 tanks give 0, so no part tank.
    return Tanks - std::trunc(Tanks);
}

TWaterTotals WaterTotals(const TWaterInput &In)
{
    TWaterTotals t;
    if (!In.HasWaterRate && !In.SpotSprayer)
        return t;
    if (In.SpotSprayer) {
        t.TotalWater = In.SpotTotalWater;
    } else {
        // Rate 100, area 50, band 0.5 and configuration 1 need 2500 of water. A tank of 2000 then
        // covers 2000 / 50 = 40 hectares, and the job takes 1.25 tanks.
        t.TotalWater = In.WaterRate * In.TotalArea * In.BandFactor * In.ConfigFactor;
        t.HaPerTank = SysUtils::FormatFloat(In.Hort ? QStringLiteral("#########0.##") : QStringLiteral("########0.###"),
                                            Global::SafeDivide(In.TankVolume, In.WaterRate * In.BandFactor *
                                                                                  In.ConfigFactor));
    }
    t.Tanks = Global::SafeDivide(t.TotalWater, In.TankVolume);
    return t;
}

TProductCells ProductCells(double Rate, double ConcentrationFactor, double WaterRate, double TankVolume, double Tanks,
                           double TotalArea, double BandFactor, double ConfigFactor)
{
    const double cf = ConcentrationFactor > 0 ? ConcentrationFactor : 1.0;
    TProductCells c;
    c.PerArea = Rate;
    // Rate 2 at water rate 100 with a concentration factor of 2 gives 1 per 100.
    c.Per100 = Global::SafeDivide(Global::SafeDivide(Rate * 100.0, WaterRate), cf);
    c.FullTank = Global::SafeDivide(Rate * TankVolume, WaterRate);
    // With the same rates and a tank of 2000, a full tank takes 40, so 1.25 tanks leave 10 for the
    // part tank.
    c.PartTank = c.FullTank * PartOf(Tanks);
    c.JobTotal = Rate * TotalArea * BandFactor * ConfigFactor;
    return c;
}

TTypeBoxes TypeBoxes(const QStringList &Letters)
{
    TTypeBoxes b;
    for (const QString &letter : Letters) {
        const QString l = letter.trimmed().toUpper();
        if (l == QLatin1String("H"))
            b.Herbicide = true;
        else if (l == QLatin1String("F"))
            b.Fungicide = true;
        else if (l == QLatin1String("I"))
            b.Insecticide = true;
        else if (l == QLatin1String("W") || l == QLatin1String("A") || l == QLatin1String("O"))
            continue;
        else {
            b.Other = true;
            if (!b.OtherText.isEmpty())
                b.OtherText += QStringLiteral(", ");
            b.OtherText += dBLists::GetConsumableTypeDescriptionForChemType(letter.trimmed());
        }
    }
    return b;
}

QString SectionLabel(const QString &ChemType)
{
    const QString t = ChemType.trimmed().toUpper();
    if (t == QLatin1String("W") || t == QLatin1String("A"))
        return QStringLiteral("WETTER :");
    if (t == QLatin1String("Z"))
        return QStringLiteral("FERTILISERS :");
    // Type O also lands here, although TypeBoxes marks no box for it.
    return QStringLiteral("CHEMICALS :");
}

} // namespace SprayWorkSheet
