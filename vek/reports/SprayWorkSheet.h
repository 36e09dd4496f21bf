#pragma once
// The arithmetic of the planned spraying work sheet, free of the report: the band and configuration factors, the
// job's water totals, the quantity cells of a product row, the type boxes marked by the job's chemical types and
// the section label of a row. Every division by 0 gives 0.

#include <QString>
#include <QStringList>

namespace SprayWorkSheet {

// A percentage as a factor: Percent / 100 when above 0, else 1.
double Factor(double Percent);
// The fractional part of a number of tanks.
double PartOf(double Tanks);

struct TWaterTotals {
    double TotalWater = 0;
    double Tanks = 0;
    QString HaPerTank; // hectares per full tank, empty for a spot sprayer or without a water rate
};

struct TWaterInput {
    bool HasWaterRate = false; // the row's WaterRate is not empty
    bool SpotSprayer = false;  // the job's sprayer type is 4
    double SpotTotalWater = 0; // the row's TotalWater
    double WaterRate = 0, TankVolume = 0, TotalArea = 0, BandFactor = 1, ConfigFactor = 1;
    bool Hort = false; // the horticultural layout's format of hectares per tank
};
TWaterTotals WaterTotals(const TWaterInput &In);

struct TProductCells {
    double PerArea = 0, Per100 = 0, FullTank = 0, PartTank = 0, JobTotal = 0;
};
// CF of 0 or less counts as 1.
TProductCells ProductCells(double Rate, double ConcentrationFactor, double WaterRate, double TankVolume, double Tanks,
                           double TotalArea, double BandFactor, double ConfigFactor);

struct TTypeBoxes {
    bool Herbicide = false, Fungicide = false, Insecticide = false, Other = false;
    QString OtherText; // the other types' names, ", " between them
};
// From the job's chemical type letters (any case): H, F and I mark their boxes, W, A and O nothing, any other
// letter OTHER with its type's name.
TTypeBoxes TypeBoxes(const QStringList &Letters);

// "WETTER :" for W and A, "FERTILISERS :" for Z, "CHEMICALS :" otherwise.
QString SectionLabel(const QString &ChemType);

} // namespace SprayWorkSheet
