#pragma once
// The arithmetic of the irrigation page and its writer: the cost of a water source by its basis, the depth a volume
// gives over an area and the volume a depth needs, in the client's measurement system (millimetres and kilolitres,
// or points and gallons), and the output of the emitters of the job's areas.

#include <QString>

class TAreaInfo;
class TAreaList;

namespace IrriCalc {

// Units of the page by their fixed IDs.
enum TIrriUnit : int {
    iuLitre = 6,
    iuKiloLitre = 7,
    iuMegaLitre = 8,
    iuHectare = 11,
    iuGallon = 24,
    iuMillimetre = 31,
    iuInch = 32,
    iuFeddan = 41
};

// A water source measured in millimetres or inches: its output is a depth per hour, not a volume.
bool IsDepthUnit(int UnitID);
// "H" (any case): hours x rate, else output x rate; rounded to cents.
double CalcPumpCost(const QString &Basis, double Hours, double Output, double Rate);
// The depth Volume (in UnitID) gives over Area (the job's total area when not above 0): millimetres in metric,
// points (hundredths of an inch) otherwise. 0 without a pump.
double CalcAppliedDepth(int PumpID, int UnitID, double Area, double Volume);
// The volume in UnitID that a depth (millimetres or points) needs over the job's total area.
double CalcOutputFromDepth(double Depth, int UnitID);

struct TEmitterOutput {
    double Total = 0;      // output of every emitter over Hours, in UnitID when that is a compatible unit
    double Emitters = 0;   // emitters of the last block or paddock read
    double PerEmitter = 0; // output per hour of one emitter
};
// The output of the emitters of the job's areas (only those equal to Only, when given) over Hours: perennial blocks
// in viticulture datasets (a whole paddock counts its blocks valid in the season), else the paddock's emitters. An
// emitter of no recorded output gives PumpOutput.
TEmitterOutput SumEmitterOutput(const TAreaList &Areas, const TAreaInfo *Only, double Hours, int UnitID,
                                double PumpOutput);

} // namespace IrriCalc
