/*
 * Keeps the linked figures of a chemical line consistent by letting one of them lead and deriving
 * the others. A changed water percentage, factor or total is first turned into a rate, and
 * RateChanged then rebuilds the total, percentage, stock deduction and cost, so the entry points
 * share one chain. The band factor scales total units, area cost and water alike. The remaining
 * functions pick starting values for spray and weather rows and turn values into display text.
 */
#include "vek/entry/ChemPanelCalc.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace ChemPanel {

bool TakesTargets(const QString &ChemType)
{
    const QString t = ChemType.trimmed().toUpper();
    // The length test matters because contains also accepts an empty string and runs such as "IH";
    // only a single letter may match.
    return t.size() == 1 && QStringLiteral("FIHTG").contains(t);
}

QString NoTargetText(const QString &ChemType)
{
    return TakesTargets(ChemType) ? QStringLiteral("(space)") : QStringLiteral("N/A");
}

namespace {

// A division whose divisor is 0 is a failed step, as the conversion of incompatible units is.
double Divided(double Numerator, double Denominator)
{
    // Dividing doubles by 0 would give infinity and no exception, so one is raised here for
    // TotUnitsChanged to catch and turn into a rate of 0.
    if (Denominator == 0)
        throw Exception(QStringLiteral("Division by zero"));
    return Numerator / Denominator;
}

} // namespace

bool BandRuleApplies(const TSprayContext &Context)
{
    return Context.BandOption && Context.BandPc + Context.ConfigPc != 200;
}

double BandFactor(const TSprayContext &Context)
{
    return BandRuleApplies(Context) ? Context.BandPc / 100 * Context.ConfigPc / 100 : 1;
}

void RateChanged(TChemLine &Line, const TSprayContext &Context)
{
    try {
        Line.TotUnits = Context.JobArea * Units::UnitConvert(Line.ApplUnits, Line.PurchUnits, Line.Rate);
        Line.TotUnits *= BandFactor(Context);
        Line.PcWater = Context.WaterRate == 0 ? 0 : Line.Rate * 100 / Context.WaterRate;
        if (Context.FactorVisible)
            Line.PcWater = Line.ConcentrationFactor == 0 ? 0 : Line.PcWater / Line.ConcentrationFactor;
        Line.SeasonTotalOk = true;
    } catch (const std::exception &) {
        Line.TotUnits = 0;
    }
    // Loading must leave a stored deduction alone, since it may differ from the total; otherwise
    // the deduction follows the total, ignoring differences up to 0.000001.
    if (!Context.Loading && std::fabs(Line.AmountToDeductFromInventory - Line.TotUnits) > 1e-6)
        Line.AmountToDeductFromInventory = Line.TotUnits;
    CostChanged(Line);
}

void PcWaterChanged(TChemLine &Line, const TSprayContext &Context)
{
    if (Context.Loading)
        return;
    // Without a water rate the percentage says nothing about the rate, so the present rate is
    // kept. With 200 of water, 2 percent and a visible factor of 3, the rate is 4 x 3 = 12, and
    // RateChanged gets back to 12 x 100 / 200 / 3 = 2.
    if (Context.WaterRate > 1e-6) {
        Line.Rate = Context.WaterRate * Line.PcWater / 100;
        if (Context.FactorVisible)
            Line.Rate *= Line.ConcentrationFactor;
    }
    RateChanged(Line, Context);
}

void ConcentrationFactorChanged(TChemLine &Line, const TSprayContext &Context, bool Editing)
{
    if (!Context.FactorVisible || Context.Loading)
        return;
    if (Editing && Line.ConcentrationFactor <= 0)
        Line.ConcentrationFactor = 1;
    Line.Rate = Line.ConcentrationFactor * Line.PcWater * Context.WaterRate / 100;
    RateChanged(Line, Context);
}

void TotUnitsChanged(TChemLine &Line, const TSprayContext &Context)
{
    try {
        const double applied = Units::UnitConvert(Line.PurchUnits, Line.ApplUnits, Line.TotUnits);
        Line.Rate = Context.JobArea == 0 ? 0 : applied / Context.JobArea;
        // RateChanged multiplies by the band factor, so it is divided out here. With equal units,
        // a total of 50 over 10 area units, a band of 50 and a configuration of 100, the rate goes
        // from 5 to 10, and the chain returns 10 x 10 x 0.5 = 50.
        if (BandRuleApplies(Context))
            Line.Rate = Line.Rate * Divided(100, Context.BandPc) * Divided(100, Context.ConfigPc);
        Line.SeasonTotalOk = true;
    } catch (const std::exception &) {
        Line.Rate = 0;
    }
    RateChanged(Line, Context);
}

void CostChanged(TChemLine &Line)
{
    Line.TotCst = Line.TotUnits * Line.Cost;
}

void RecalcByRateType(TChemLine &Line, int DefaultRateType, const TSprayContext &Context)
{
    // While loading, this branch does nothing, whereas the other still recomputes total and cost
    // from the rate.
    if (DefaultRateType == 1)
        PcWaterChanged(Line, Context);
    else
        RateChanged(Line, Context);
}

double CostPerArea(const TChemLine &Line, const TSprayContext &Context, double JobWorkedAreaTotal)
{
    if (JobWorkedAreaTotal == 0 || Line.ApplUnits == 0 || Line.PurchUnits == 0)
        return 0;
    try {
        // The job area only decides whether there is a result and does not enter it: cost 10 at
        // rate 2 in equal units with a factor of 0.5 gives 10 per area unit.
        return Line.Cost * Units::UnitConvert(Line.ApplUnits, Line.PurchUnits, Line.Rate) * BandFactor(Context);
    } catch (const std::exception &) {
        return 0;
    }
}

double TotalWaterFromRate(const TSprayContext &Context)
{
    return Context.WaterRate * Context.JobArea * BandFactor(Context);
}

double WaterRateFromTotal(double TotalWater, const TSprayContext &Context)
{
    if (Context.JobArea == 0)
        return 0;
    const double f = BandFactor(Context);
    const double rate = TotalWater / Context.JobArea;
    return f == 0 ? 0 : rate / f;
}

TSprayDefaults DefaultSprayRow(double JobWorkedAreaTotal, bool AreasChanged, bool BandOption)
{
    TSprayDefaults d;
    d.TotalWater = -1;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT TOP 1 ChemRecsSpray.WaterRate, ChemRecsSpray.TankVolume, ChemRecsSpray.BandPc, "
                       "ChemRecsSpray.ConfigPc, ChemRecsSpray.TotalWater FROM ChemRecs INNER JOIN ChemRecsSpray ON "
                       "ChemRecs.SprayID = ChemRecsSpray.SprayID ORDER BY ChemRecs.URI DESC, ChemRecs.TheDate DESC, "
                       "ChemRecs.JobNo DESC"),
        dbUtil::ooReRaise);
    if (!q->Eof()) {
        const auto value = [&](int i) { return Global::RoundToDecimals(3, q->Fields()[i]->AsFloat()); };
        d.WaterRate = value(0);
        d.TankVolume = value(1);
        d.BandPc = value(2);
        d.ConfigPc = value(3);
        d.TotalWater = value(4);
    }
    if (!(d.WaterRate > 0))
        d.WaterRate = 50;
    if (d.TankVolume < 0)
        d.TankVolume = 0;
    if (d.BandPc <= 1e-6)
        d.BandPc = 100;
    if (d.ConfigPc <= 1e-6)
        d.ConfigPc = 100;
    // Runs after the defaults are in place because the total is built from them: a water rate of
    // 50 on 12 area units with band and configuration at 100 gives 600.
    if (d.TotalWater <= 1e-6 || AreasChanged) {
        TSprayContext c;
        c.JobArea = JobWorkedAreaTotal;
        c.WaterRate = d.WaterRate;
        c.BandPc = d.BandPc;
        c.ConfigPc = d.ConfigPc;
        c.BandOption = BandOption;
        d.TotalWater = TotalWaterFromRate(c);
    }
    return d;
}

TDateTime DefaultWeatherStart(TDateTime MaxStart, TDateTime MaxStop, TDateTime JobDate)
{
    if (MaxStop > 0)
        return MaxStop + 1.0 / 24;
    if (MaxStart > 0)
        return MaxStart + 7.5 / 24;
    return std::floor(JobDate) + 6.5 / 24;
}

TDateTime DefaultWeatherStop(TDateTime Start, TDateTime Stop, TDateTime JobDate)
{
    const double fourAndAHalf = 4.5 / 24;
    if (Stop <= 0 || Stop < Start)
        Stop = Start + fourAndAHalf;
    // A stop at or after the start is replaced by 16:30, so a start at 6:30 ends then. A start at
    // 18:00 first gets 22:30, then 16:30, which lies before it, and the last test restores 22:30.
    if (Start <= 0 || !(Stop < Start))
        Stop = std::floor(JobDate) + 16.5 / 24;
    // The job day's afternoon is no stop for a start after it.
    if (Stop < Start)
        Stop = Start + fourAndAHalf;
    return Stop;
}

double SprayHoursTotal(const QList<TWeatherTimes> &Rows)
{
    double hours = 0;
    for (const TWeatherTimes &row : Rows)
        hours += (row.Stop - row.Start) * 24;
    return hours;
}

QString SprayHoursFooter(double Hours)
{
    if (!(Hours > 0))
        return QString();
    return QStringLiteral("Total Hours: %1").arg(SysUtils::FormatFloat(QStringLiteral("#########0.#"), Hours));
}

bool WindDirKeyAccepted(QChar Key, const QString &Text)
{
    if (Key.category() == QChar::Other_Control)
        return true;
    if (Key.isSpace() || !Key.isLetterOrNumber())
        return false;
    if (!Key.isDigit())
        return true;
    // Only a digit has the whole text checked: 36 followed by 0 passes, 36 followed by 1 is
    // refused, and so is N4, which is no number.
    bool whole = false;
    const int degrees = Text.toInt(&whole);
    return whole && degrees >= 0 && degrees <= 360;
}

QString WindDirDisplay(const QString &Text)
{
    bool whole = false;
    const int degrees = Text.trimmed().toInt(&whole);
    if (whole && degrees >= 0)
        return QStringLiteral("%1\u00B0").arg(degrees);
    return Text;
}

QString WaterRateDisplay(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.#"), Value) + u' ' +
           QStringLiteral("%1 / %2").arg(Global::GetVolumeUnitShortName(), Global::GetAreaUnitShortName());
}

QString TotalWaterDisplay(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.##"), Value) + u' ' + Global::GetVolumeUnitShortName() +
           u' ';
}

QString TempDisplay(double Value)
{
    // Only the label follows the unit setting; the value is not converted and must already be in
    // that system.
    return SysUtils::FormatFloat(QStringLiteral("#########0.#"), Value) +
           (Units::UseMetricUnits ? QStringLiteral(" \u00B0C") : QStringLiteral(" \u00B0F"));
}

QString WindStrDisplay(double Value)
{
    return QString::asprintf("%.2f", Value) + u' ' + Global::GetSpeedUnitLabel();
}

} // namespace ChemPanel
