/*
 * Works out the closing figures of one crop from values handed in, and keeps no state between
 * calls. ComputeCostBlock comes first, since its block feeds both DiscrepancyLines and
 * ComputeYields. HarvestUnits likewise comes before ComputeWater, which takes its result inside
 * TWaterInput. Every quotient goes through Global::SafeDivide, because areas, yields and water can
 * be 0.
 */
#include "vek/cropreports/CropFigures.h"

#include "platform/rtl/SysUtils.h"
#include "vek/cropreports/AnnualFooter.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"

#include <cmath>

namespace CropFigures {

namespace {

QString F2(double V)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {V});
}

} // namespace

bool TCostBlock::HasDiscrepancy() const
{
    // Both differences are already rounded and may have either sign. The limit itself still counts
    // as agreement: 0.1 is not reported, -0.2 is.
    return std::fabs(DC) > 0.1 || std::fabs(DI) > 0.1;
}

TCostBlock ComputeCostBlock(bool Found, double C, double I, const TCropStats &S, bool AllItemsSelected)
{
    TCostBlock b;
    b.C = C;
    b.I = I;
    if (!Found)
        return b;
    // T adds to the report's own costs only the three kinds that S also holds, so the two can be
    // compared. With C 500, chemicals 300, fertiliser 210, other costs 40 and insurance 10, T is
    // 550, S is 560 and DC comes from -10.
    b.T = S.CarriedCosts + S.InsCost + S.Other1 + C;
    b.S = S.ChemCost + S.FertCost + S.IrriCost + S.SundCost + S.SeedCost + S.WorkCosts + S.LabrCosts +
          S.ContractCosts + S.FuelCosts + S.Other1 + S.InsCost + S.CarriedCosts;
    b.V = AllItemsSelected ? b.S : b.T;
    b.I = I + S.OtherIncome;
    b.W = AllItemsSelected ? S.TotInc + S.OtherIncome : b.I;
    b.DC = AnnualFooter::RoundAsShown(b.T - b.V);
    b.DI = AnnualFooter::RoundAsShown(b.I - b.W);
    b.CostPerArea = Global::SafeDivide(b.V, S.Area);
    b.NetPerArea = Global::SafeDivide(b.W - b.V, S.Area);
    return b;
}

QStringList DiscrepancyLines(const QString &Farm, const QString &Pdk, int PdkID, const QString &Year,
                             const QString &Crop, int CropID, int VarietyID, const QStringList &ReportTotals,
                             const TCropStats &S, const TCostBlock &B)
{
    QString totals;
    for (const QString &line : ReportTotals)
        totals += line + QStringLiteral("  ");
    totals = totals.trimmed();
    // Income is shown as W less other income, which is TotInc when all items are selected and the
    // report's own income otherwise.
    const std::pair<const char *, double> figures[] = {
        {"Chem : ", S.ChemCost},       {"Fert : ", S.FertCost},           {"Work : ", S.WorkCosts},
        {"Labr : ", S.LabrCosts},      {"Contr : ", S.ContractCosts},     {"Fuel : ", S.FuelCosts},
        {"Irri : ", S.IrriCost},       {"Sund : ", S.SundCost},           {"Other Costs : ", S.Other1},
        {"Ins. : ", S.InsCost},        {"Carried : ", S.CarriedCosts},    {"Income : ", B.W - S.OtherIncome},
        {"Other Income : ", S.OtherIncome}};
    QString stats = QStringLiteral("CropStats Totals : Seed : ") + F2(S.SeedCost);
    for (const auto &[caption, value] : figures)
        stats += QStringLiteral("  ") + QLatin1String(caption) + F2(value);
    return {QStringLiteral("Farm : ") + Farm,
            QStringLiteral("Pdk  : ") + Pdk + QStringLiteral(" (PdkID : ") + QString::number(PdkID) + QStringLiteral(")"),
            QStringLiteral("Year : ") + Year,
            QStringLiteral("Crop Variety : ") + Crop + QStringLiteral(" (CropID : ") + QString::number(CropID) +
                QStringLiteral(" VarietyID : ") + QString::number(VarietyID) + QStringLiteral(")"),
            QStringLiteral("Report Totals : ") + (ReportTotals.isEmpty() ? QStringLiteral("No Totals") : totals),
            stats,
            QStringLiteral("Discrepancy (Expense/Income) : ") + SysUtils::FloatToStr(B.DC) + QStringLiteral(" / ") +
                SysUtils::FloatToStr(B.DI)};
}

THarvestUnits HarvestUnits(bool Metric, bool Found, int HarvestUnit)
{
    THarvestUnits u;
    u.G = Metric ? 2 : 19;
    u.B = Metric ? 9 : 37;
    // R must keep the default unit's scale: ComputeWater divides a mass figure in that unit by R
    // to get bales, whatever unit the crop is harvested in.
    u.R = Global::SafeDivide(Units::GetUnitScale(u.B), Units::GetUnitScale(u.G));
    if (Found) {
        u.G = HarvestUnit;
        u.Short = Units::GetUnitName(u.G, Units::unShort);
        u.Long = Units::GetUnitName(u.G, Units::unLong | Units::unSingular);
    }
    return u;
}

TYields ComputeYields(double Y, double H, const TCostBlock &B, const TCropStats &S)
{
    TYields y;
    y.Price = Global::SafeDivide(H, Y);
    // Break-even is the yield per area that pays the costs: with H 6000 and Y 20 the price is 300,
    // and S 4500 over area 10 is 450, giving 1.5.
    y.BreakEven = Global::SafeDivide(Global::SafeDivide(B.S, S.Area), y.Price);
    y.YieldPerArea = Global::SafeDivide(Y, S.Area);
    y.NetPerUnit = Global::SafeDivide(B.I - B.T, S.TotYield);
    y.CostPerUnit = Global::SafeDivide(B.T, S.TotYield);
    return y;
}

double VolumeFactor(bool Metric)
{
    // One millimetre over one hectare is 10 cubic metres, or 0.01 megalitres, so 100 mm over 50 ha
    // gives 50.
    return Metric ? 0.01 : 271.54285468;
}

TWaterFigures ComputeWater(const TWaterInput &In)
{
    TWaterFigures w;
    const double F = VolumeFactor(In.Metric);
    w.Volume = In.W * In.A * F;
    w.NetPerArea = Global::SafeDivide(In.H - In.S, In.A);
    w.ReturnPerRain = Global::SafeDivide(w.NetPerArea, In.W);
    w.ReturnPerVolume = Global::SafeDivide(w.NetPerArea, w.Volume);
    const int from = In.Metric ? 2 : 19, to = In.Metric ? 3 : 20;
    if (In.Cotton) {
        w.Q = In.PotentialYieldGS * In.W * F;
        w.QShown = w.Q;
        w.HasPotential = true;
    } else {
        w.Q = In.PotentialYieldGS * In.W;
        // UnitConvert raises on units of different kinds, so compatibility is tested first; on
        // failure Q is cleared to keep it out of the percentage below.
        w.HasPotential = Units::UnitsCompatible(from, to);
        if (w.HasPotential)
            w.QShown = Units::UnitConvert(from, to, w.Q);
        else
            w.Q = 0;
    }
    const int mass = In.Metric ? 2 : 19;
    w.HasMass = Units::UnitsCompatible(In.Units.G, mass);
    if (w.HasMass) {
        w.M = Units::UnitConvert(In.Units.G, mass, In.Y);
        w.K = Global::SafeDivide(w.M, In.A);
        // The comparison uses Q, not QShown, because Q is still in the unit of K. For a metric
        // crop other than cotton, 30000 kg on 10 ha is K 3000; a potential of 20 per mm with 300
        // mm is Q 6000, so the result is 50. Cotton first turns K into bales through R.
        w.PercentOfPotential = In.Cotton ? Global::SafeDivide(Global::SafeDivide(w.K, In.Units.R), w.Q) * 100
                                         : Global::SafeDivide(w.K, w.Q) * 100;
    }
    // Without a mass unit M and K are still 0, so the numerator here is 0 as well.
    w.Efficiency = In.Cotton ? Global::SafeDivide(Global::SafeDivide(w.K, In.Units.R), In.W * F)
                             : Global::SafeDivide(Global::SafeDivide(w.M, In.A), In.W);
    return w;
}

} // namespace CropFigures
