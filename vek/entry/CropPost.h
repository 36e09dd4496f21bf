#pragma once
// The arithmetic and data steps of the sowing page, apart from its controls: the sowing rate needed for a wanted
// plant establishment, the rate per area unit and the seed in tonnes, the crop codes handed to the sown areas while
// the existing crops are tested, the old crop's records of an area, and the seed dressings turned from rates per
// tonne of seed into chemical application lines per area unit.

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

class TAreaInfo;

namespace CropPost {

constexpr int SowingActivity = 15;
constexpr int SowingRecsID = 9;

// The seed details of a job: one set, entered for the main crop and written into every sowing record and the
// main crop's summary. A blank entry is null.
struct TSeedDetails {
    QVariant EstRate, SeedWeight, Germination, FieldLossPerc, SoilMoisture;
    int WeightScale = 1; // the item chosen for "grams per ... seeds": 0 for 1 seed, 1 for 1000
    bool Graded = false, Inoculated = false;
};

// Seeds per square metre (or foot) with a seed weight in grams (ounces) per 1 or 1000 seeds, the germination and
// the field loss in percent: the mass of seed per area unit (kilograms or pounds). Each division by a zero gives 0;
// a field loss of 100 % or more leaves no seed to count on and gives 0 as well.
double RequiredSowRate(double EstRate, double SeedWeight, int WeightScale, double Germination, double FieldLossPerc,
                       bool Metric, double AreaUnitScale);
// The sowing rate per program area unit, from the crop's per-unit when the two units are compatible.
double SowRatePerAreaUnit(double SowRate, int PlantUnitsPer);
// Rate x Area in tonnes (or tons) when Unit is a mass; else the plain product.
double QuantityInTonnes(int Unit, double Area, double Rate);

// The crop codes of one run of the existing-crop test: each paddock-season's first free code that this run has not
// handed out already, so two sown areas of one paddock never share a new crop. Raises when all 42 are taken.
class TCropCodeDraw {
public:
    QString Next(int PdkID, const QString &Year);
    void Reset() { FGiven.clear(); }

private:
    QMap<QString, QSet<QString>> FGiven;
};

// Whether the area's crop of the old variety has monitoring or harvest records.
bool OldCropHasRecords(const TAreaInfo &Area, int CropID, int VarietyID);

// The dressing work rows under WorkKey become lines of the sowing's record key: per area unit (a rate per tonne of
// seed turned once per save, through the seed sown at Rate of PlantUnit over JobArea), the job's deduction in
// purchase units, the client, the plan mode. False after an error, which goes to the error trap.
bool UpdateSeedDressingsWorkRecs(int WorkKey, int RecordKey, int PlantUnit, double Rate, double JobArea);

} // namespace CropPost
