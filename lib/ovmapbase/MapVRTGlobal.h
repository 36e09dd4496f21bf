#pragma once
// The vocabulary of variable-rate jobs: the controller file kinds with their stored texts, the rate units with
// their classes, the product kinds of a controller bin, one bin (an applicant), and the total product of a rate.
// The unit combo box helpers are lib/ovmap/MapVRTGlobal.h.

#include <QString>

#include <cstdint>

enum TVRTOutput {
    voFarmScan,
    voKEE,
    voRinex,
    voRDS,
    voFlexiCoil,
    voAgLeader,
    voFieldStar,
    voXMLPolygon,
    voXMLBitmap,
    voUnknown,
    voBeeline,
    voRaven,
    voOlvenmar
};

enum TVRTSourceType { vsImage, vsLayer };

enum TVRTConType { ctVRTChem, ctVRTSeed, ctVRTFert, ctVRTDepth };

enum TVRTUnit : std::uint8_t {
    vuGramsHa,
    vuKiloGramsHa,
    vuTonnesHa,
    vuMillilitresHa,
    vuLitresHa,
    vuPoundsAcre,
    vuGallonsAcre,
    vuThousandSeedsHa,
    vuThousandSeedsAcre,
    vuUSGallonsAcre,
    vuBushelsHa,
    vuBushelsAcre,
    vuKiloGramsAcre,
    vuPoundsHa,
    vuLitresAcre,
    vuGallonsHa,
    vuUSGallonsHa,
    vuCentimetres
};

// One row of the unit table: the unit, its text and its class letter (M weight, V volume, N count, L depth).
struct TVRTUnitInfo {
    TVRTUnit Unit;
    const char *Text;
    char Class;
};

// One product bin of a controller.
class TVRTApplicant {
public:
    TVRTApplicant(TVRTConType ConType, int ConID) : ConType(ConType), ConID(ConID) {}
    TVRTConType ConType;
    int ConID;
};

namespace MapVRTGlobal {

// The 18 units in search order.
const TVRTUnitInfo (&VRTUnits())[18];
// False for the polygon kinds (KEE, XML polygon, Beeline, Raven, Olvenmar).
bool IsVRTBitmapSource(TVRTOutput Output);
// The stored text; voUnknown and voOlvenmar raise "Unknown output".
QString VRTOutputAsText(TVRTOutput Output);
// Exact match of the stored texts; any other raises "Unknown output".
TVRTOutput TextAsVRTOutput(const QString &Text);
// A code outside the table says so and gives "Kg/Ha".
QString VRTUnitAsText(int Unit);
// Any case; no match says so and gives vuKiloGramsHa.
TVRTUnit TextAsVRTUnit(const QString &Text);
// "Weight", "Volume", "Count" or "Depth" of the unit of exactly that text; "Weight" for any other.
QString GetVRTUnitType(const QString &Text);
// The text before / after its first "/"; a text without one whole.
QString GetFirstUnit(const QString &Text);
QString GetSecondUnit(const QString &Text);
// The product for Area square metres at Rate in Unit (a depth is the rate itself); a code above 17 raises.
double CalcTotalUnits(int Unit, double Rate, double Area);

} // namespace MapVRTGlobal
