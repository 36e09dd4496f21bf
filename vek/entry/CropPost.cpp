/*
 * Holds the calculations and data steps of a sowing, from the seed rate to the dressing lines. The
 * rate and quantity functions depend only on their arguments and the unit tables, and
 * QuantityInTonnes also feeds the conversion of the dressings. TCropCodeDraw remembers the codes
 * it has given out until Reset, because the stored crops do not show them yet.
 * UpdateSeedDressingsWorkRecs changes the work rows in place and may run again for a further area
 * of the same save, relying on RateConverted to tell a converted rate from a typed one.
 */
#include "vek/entry/CropPost.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"

#include <memory>

namespace CropPost {

namespace {

constexpr int Gram = 1, Kilogram = 2, Pound = 19, Ounce = 21, Tonne = 3, Ton = 20;

// Keeps a blank or zero entry from producing an infinite rate; the result becomes 0 instead.
double Divided(double Numerator, double Divisor)
{
    return Divisor == 0 ? 0 : Numerator / Divisor;
}

} // namespace

double RequiredSowRate(double EstRate, double SeedWeight, int WeightScale, double Germination, double FieldLossPerc,
                       bool Metric, double AreaUnitScale)
{
    // A WeightScale other than 0 or 1 leaves this at 0, and with it the whole result.
    double perSeed = 0;
    if (WeightScale == 0)
        perSeed = SeedWeight;
    else if (WeightScale == 1)
        perSeed = SeedWeight / 1000;
    perSeed = Metric ? Units::UnitConvert(Gram, Kilogram, perSeed) : Units::UnitConvert(Ounce, Pound, perSeed);
    // A loss of the whole sowing or more leaves nothing to establish from.
    const double remaining = FieldLossPerc >= 100 ? 0 : 100 - FieldLossPerc;
    // Example in metric units: 200 seeds at 45 g per 1000 are 0.000045 kg each, which with an
    // AreaUnitScale of 10000 makes 90 kg. A germination of 90 % raises that to 100 kg, and a field
    // loss of 20 % to 125 kg.
    return EstRate * AreaUnitScale * perSeed * Divided(100, Germination) * Divided(100, remaining);
}

double SowRatePerAreaUnit(double SowRate, int PlantUnitsPer)
{
    TUnitInfo *area = dbRecs::GlobalAreaUnit();
    // Without a known area unit, or with units that can't be compared, the rate is returned
    // unchanged.
    if (!area || PlantUnitsPer <= 0 || !Units::UnitsCompatible(PlantUnitsPer, area->UnitID))
        return SowRate;
    // A rate per unit of one area is per the other's by the inverse of the areas' ratio.
    return Divided(SowRate, Units::UnitConvert(PlantUnitsPer, area->UnitID, 1));
}

double QuantityInTonnes(int Unit, double Area, double Rate)
{
    const double quantity = Rate * Area;
    // Tonnes are tried first, so tons are used only for a unit that does not convert to tonnes. 80
    // kg over an area of 50 is 4000 kg, returned as 4.
    if (Unit > 0 && Units::UnitsCompatible(Unit, Tonne))
        return Units::UnitConvert(Unit, Tonne, quantity);
    if (Unit > 0 && Units::UnitsCompatible(Unit, Ton))
        return Units::UnitConvert(Unit, Ton, quantity);
    return quantity;
}

QString TCropCodeDraw::Next(int PdkID, const QString &Year)
{
    // A reference into the map, created empty on first use, so the insert at the end is remembered
    // for this paddock and year.
    QSet<QString> &given = FGiven[QString::number(PdkID) + QLatin1Char('|') + Year];
    QString code = PadWizGlobals::GetNextFreeCropCode(PdkID, Year, QStringLiteral("A"));
    if (given.contains(code)) {
        code.clear();
        // The lookup repeats a code that was handed out but not stored. Each remaining letter is
        // therefore asked for by itself and taken only if the lookup returns that same letter.
        // With A stored, the first call gives B; the second gets B again, passes over A as taken
        // and B as given, and returns C.
        for (const QChar c : PadWizGlobals::CropCodeAlphabet) {
            if (given.contains(QString(c)))
                continue;
            if (PadWizGlobals::GetNextFreeCropCode(PdkID, Year, QString(c)) == QString(c)) {
                code = QString(c);
                break;
            }
        }
        if (code.isEmpty())
            throw Exception(QStringLiteral("You have reached the maximum number of allowed Crop Codes! (42)"));
    }
    given.insert(code);
    return code;
}

bool OldCropHasRecords(const TAreaInfo &Area, int CropID, int VarietyID)
{
    const PABR::TPABRContext &pabr = PABR::Context();
    // Either clause has to bring its own WHERE, because the statement below places it right after
    // the table name and continues with AND.
    const QString where =
        pabr.CurrentPABRMode == 3
            ? PABR::BuildPABRIDPdkIDYearCropCodeWhere(pabr.CurrentPABRID, Area.PdkID, Area.Year, Area.CropCode, true)
            : Global::GetPdkYearCropWhereClause(Area.PdkID, Area.Year, Area.CropCode, true);
    for (const char *table : {"CMonRecs", "HarvRecs", "HarvRecsOther"}) {
        const int count = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1%2 AND (CropID = %3) AND "
                                                                 "(VarietyID = %4) ")
                                                      .arg(QLatin1String(table), where)
                                                      .arg(CropID)
                                                      .arg(VarietyID),
                                                  0, dbUtil::CurrentDataAlias);
        // The first table with a match settles the answer, and the remaining ones are not queried.
        if (count > 0)
            return true;
    }
    return false;
}

bool UpdateSeedDressingsWorkRecs(int WorkKey, int RecordKey, int PlantUnit, double Rate, double JobArea)
{
    // Declared outside the try so that the handler can cancel an open edit; it is still null when
    // opening the query failed.
    std::unique_ptr<TovQuery> rows;
    try {
        rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT CropRecsSeedDressings.* FROM CropRecsSeedDressings WHERE "
                                                      "CropRecsSeedDressings.JobNo = %1")
                                           .arg(WorkKey),
                                       dbUtil::ooLive | dbUtil::ooReRaise);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            rows->Edit();
            // Written on each call, so the rows carry the key of the latest RecordKey passed.
            rows->FieldByName(QStringLiteral("SeedDressingsKey"))->SetAsInteger(RecordKey);
            rows->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            rows->FieldByName(QStringLiteral("SprayID"))->Clear();
            rows->FieldByName(QStringLiteral("PcWater"))->SetAsFloat(100);
            rows->FieldByName(QStringLiteral("ConcentrationFactor"))->SetAsFloat(1);
            rows->FieldByName(QStringLiteral("PABRID"))->SetAsInteger(PABR::Context().CurrentPABRID);
            TField *converted = rows->FieldByName(QStringLiteral("RateConverted"));
            double perArea = converted->AsFloat();
            // The rate typed is per tonne of seed; the first area of a save turns it into a rate per area unit.
            if (converted->IsNull()) {
                // A dressing of 2 per tonne, with seed sown at 80 kg over a JobArea of 50, meets 4
                // tonnes of seed: 8 in all, or 0.16 per area unit. Rate is overwritten with that
                // figure, so RateConverted must be filled along with it; otherwise the next call
                // would multiply by the seed again.
                const double seed = QuantityInTonnes(PlantUnit, JobArea, Rate);
                perArea = Divided(rows->FieldByName(QStringLiteral("Rate"))->AsFloat() * seed, JobArea);
                converted->SetAsFloat(perArea);
                rows->FieldByName(QStringLiteral("Rate"))->SetAsFloat(perArea);
            }
            const int conID = rows->FieldByName(QStringLiteral("ConId"))->AsInteger();
            std::unique_ptr<TovQuery> chem = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT ApplUnits, PurchUnits FROM Consumables WHERE (Type = 2) AND (ConID = :ConID)"),
                {{QStringLiteral("ConID"), conID}});
            // Checked before the units are read. The exception leaves the current row in edit
            // state, which the handler cancels, while rows posted earlier keep their changes.
            if (chem->Eof())
                throw Exception(QStringLiteral("Consumable Information not found for ConID : ") +
                                QString::number(conID) + QStringLiteral("!?"));
            // The rate per area unit goes from application to purchase units before it is
            // multiplied by the job's area, so the deduction covers the whole job and not one
            // area.
            const double total =
                JobArea * Units::UnitConvert(chem->Fields()[0]->AsInteger(), chem->Fields()[1]->AsInteger(), perArea);
            rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(total);
            rows->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->SetAsFloat(total);
            rows->Post();
        }
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        if (rows && (rows->State() == dsEdit || rows->State() == dsInsert))
            rows->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), rows.get(),
                                     QStringLiteral("CropPanel.Post.UpdateSeedDressingsWorkRecs()"));
        return false;
    }
}

} // namespace CropPost
