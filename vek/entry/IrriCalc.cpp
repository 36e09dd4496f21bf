/*
 * Turns irrigation volumes into depths over an area and back, prices a pump's work and adds up
 * what the emitters of a job's areas put out. Units::UseMetricUnits, read at each call, chooses
 * between kilolitres, hectares and millimetres on one side and gallons, acres and points on the
 * other. The depth and volume functions work in opposite directions and go through kilolitres or
 * gallons before the caller's unit. The emitter sum reads its rows from the database and is an
 * hourly figure until its last step.
 */
#include "vek/entry/IrriCalc.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"

namespace IrriCalc {

namespace {

// Gallons per acre-inch.
constexpr double GallonsPerAcreInch = 27154.285468;
constexpr double AcresPerHectare = 2.471053815;
constexpr double GallonsPerKiloLitre = 264.17205;

bool FeddanAreas()
{
    // Without an area unit record the answer is no, so InHectares then passes areas through
    // unchanged.
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    return unit && unit->UnitID == iuFeddan;
}

double InHectares(double Area)
{
    // Any area unit other than the feddan is taken as hectares already, so call this from the
    // metric branches only.
    return FeddanAreas() ? Units::UnitConvert(iuFeddan, iuHectare, Area) : Area;
}

} // namespace

bool IsDepthUnit(int UnitID)
{
    return UnitID == iuMillimetre || UnitID == iuInch;
}

double CalcPumpCost(const QString &Basis, double Hours, double Output, double Rate)
{
    if (Basis.trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        return Global::RoundTo2Decimals(Hours * Rate);
    return Global::RoundTo2Decimals(Output * Rate);
}

double CalcAppliedDepth(int PumpID, int UnitID, double Area, double Volume)
{
    if (PumpID <= 0)
        return 0;
    double a = Area > 0 ? Area : PadWizGlobals::GetJobTotalArea();
    if (Units::UseMetricUnits) {
        const double v = Units::UnitConvert(UnitID, iuKiloLitre, Volume);
        // One kilolitre over one hectare stands 0.1 mm deep: 500 kL over 10 ha gives 500 x 0.1 /
        // 10 = 5 mm.
        return Global::SafeDivide(v * 0.1, InHectares(a));
    }
    const double v = Units::UnitConvert(UnitID, iuGallon, Volume);
    // 54308.570936 gallons over 2 acres are 27154.285468 per acre, which is one inch and so 100
    // points.
    return Global::RoundToDecimals(6, Global::SafeDivide(Global::SafeDivide(v, a), GallonsPerAcreInch) * 100);
}

double CalcOutputFromDepth(double Depth, int UnitID)
{
    const double a = PadWizGlobals::GetJobTotalArea();
    if (Units::UseMetricUnits)
        return Units::UnitConvert(iuKiloLitre, UnitID, Depth * InHectares(a) * 10);
    // 100 points are 25.4 mm; over 2.471053815 acres, one hectare, that is 254 kL or about 67,100
    // gallons.
    const double mm = Depth / 100 * 25.4;
    const double kl = a / AcresPerHectare * mm * 10;
    return Units::UnitConvert(iuGallon, UnitID, kl * GallonsPerKiloLitre);
}

TEmitterOutput SumEmitterOutput(const TAreaList &Areas, const TAreaInfo *Only, double Hours, int UnitID,
                                double PumpOutput)
{
    TEmitterOutput r;
    for (int i = 0; i < Areas.Count(); ++i) {
        const TAreaInfo &area = *Areas.Items(i);
        if (Only && !IsSameArea(area, *Only))
            continue;
        // Each row overwrites Emitters and PerEmitter but adds to Total, so after the loops the
        // first two describe the last row read.
        const auto add = [&](TDataSet *Row) {
            r.Emitters = Row->FieldByName(QStringLiteral("TotalEmmitters"))->AsFloat();
            r.PerEmitter = Row->FieldByName(QStringLiteral("EmitterOutput"))->AsFloat();
            if (r.PerEmitter <= 0)
                r.PerEmitter = PumpOutput;
            r.Total += r.PerEmitter * r.Emitters;
        };
        if (PadWizGlobals::ViticultureOnlyDataset) {
            QString sql = QStringLiteral("SELECT AutoRecID, EmitterOutput, TotalEmmitters FROM PerennialCrops WHERE "
                                         "(PdkID = %1) ")
                              .arg(area.PdkID);
            // The crop code "#" takes in the paddock's blocks that are valid in the season; any
            // other code reads the area's own block.
            const bool wholePaddock = area.CropCode == QLatin1String("#");
            if (!wholePaddock)
                sql += QStringLiteral(" AND (AutoRecID = %1)").arg(area.PerennialID);
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            double emitters = 0;
            for (; !q->Eof(); q->Next()) {
                // Field 0 is AutoRecID by its place in the SELECT above, so the column order there
                // matters.
                if (wholePaddock &&
                    !PadGlobals::ValidateSeasonForPerennialCrop(q->Fields()[0]->AsInteger(), area.Year, false))
                    continue;
                add(q.get());
                emitters += r.Emitters;
            }
            if (wholePaddock)
                r.PerEmitter = Global::SafeDivide(r.Total, emitters);
        } else if (Version::Flags().Horticulture) {
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT EmitterOutput, TotalEmmitters FROM PdkStats WHERE (PdkID = %1)").arg(area.PdkID),
                dbUtil::ooReRaise);
            for (; !q->Eof(); q->Next())
                add(q.get());
        }
    }
    // The sum so far is per hour, in litres or gallons; with a unit that does not fit, the total
    // stays in those.
    r.Total *= Hours;
    const int from = Units::UseMetricUnits ? iuLitre : iuGallon;
    if (UnitID > 0 && UnitID != from && Units::UnitsCompatible(from, UnitID))
        r.Total = Units::UnitConvert(from, UnitID, r.Total);
    return r;
}

} // namespace IrriCalc
