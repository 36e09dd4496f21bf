#pragma once
// Paddock and area lists: farms with their paddocks, or paddocks of a season, in any list control, each item
// carrying a TAreaInfo that describes the area.

#include "vek/db/widgets/ListFill.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CroppedAreas.h"

#include <QString>

#include <memory>

class TDataSet;

namespace dBLists {

// Options of FillFarmsAndPaddocks.
enum TFarmPaddockOption : int {
    fpCurrentOnly = 1,
    fpNonCurrentOnly = 2,
    fpFarmPdkTexts = 4,
    fpIgnoreFarmFilter = 8,
    fpKeepAgistment = 0x10,
    fpIndicatorOnly = 0x20,
    fpOverheads = 0x40,
    fpShowUnCropped = 0x100,
    fpSkipNoUnCropped = 0x200,
};

// Frees every TAreaInfo attached to the control's items (other objects stay) and empties those slots.
void FreeAreaInfoObjects(QObject *Control);
void FreeAreaInfoObjects(TAreaList *List);
// ACCodeOptions (overhead paddocks only): 0 all, bit 0 blank account code, bit 1 non-blank account code.
void FillFarmsAndPaddocks(QObject *Control, int Options, int ACCodeOptions, const QString &Year);
// Year below 2: every paddock; otherwise the paddocks with season statistics for the year.
void FillPdkYear(QObject *Control, const QString &Year);

// Livestock paddocks of a mapped combo: current ones and PdkID, not on the agistment farm; with a FarmID other
// than -1 only that farm's (and the yards unless it is the agistment farm). Items "Pdk : Farm" + TAB + PdkID.
void FillLSPaddocks(TwwDBComboBox *Combo, int PdkID, int FarmID);

// A target of the cropped-area lists: a list control or a TAreaList.
struct TAreaTarget {
    TAreaTarget(QObject *control) : Control(control) {}
    TAreaTarget(TAreaList *list) : List(list) {}
    QObject *Control = nullptr;
    TAreaList *List = nullptr;
};

// Options of FillAreasEx: dBLists::TFillAreasOption (vek/records/CroppedAreas.h).

// Cropped areas of a season (every season for a year below 1) in a list box, combo, outline, string grid or
// area list. CustomSQL replaces the program's own area query; AcquirerID -777 keeps the areas without a buyer
// contract, a positive one that buyer's; a positive PdkID one paddock's areas.
void FillAreasEx(TAreaTarget Control, int Options, const QString &Year, const QString &CustomSQL, int AcquirerID,
                 int PdkID);
// FillAreasEx with the program's query and option 1.
void FillAreas(TAreaTarget Control, int Options, const QString &Year, int AcquirerID, int PdkID);
// Management groups: names in a list box; in an outline or tree the groups with their paddocks (option 2 with
// the un-cropped area, 4 leaves out paddocks without it and groups left empty, 8 leaves out overheads).
void FillPdkGroups(QObject *Control, int Options, const QString &Year, int CategoryID);
// The zones of the farm's paddocks on a map layer, under their paddocks.
void FillPdkZones(QObject *Outline, int FarmID, const QString &LayerName);
// Perennial plantings of a season in a combo. Options: 1 items carry their areas (else planting IDs), 2
// farm-and-paddock texts, 4 crop and variety, 8 the result is the index of the item of SelPdkID, SelYear and
// SelCropCode, $10 only the areas of the user's area filter. -1 when nothing is chosen or for an empty year.
int FillPerennials(QObject *Control, int PdkID, const QString &Year, int Options, int SelPdkID,
                   const QString &SelYear, const QString &SelCropCode);

// Test and crop record outlines: Mode 0 by farm (farm, then "paddock / year"), 1 by year (newest first, then
// "paddock / farm"); with FarmFilter rows of farms outside the user's farm filter are left out.
void FillMOLLeafRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLSapRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLNutrientRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLSoilRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLSaltRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLVirusRecs(QObject *Outline, int Mode, bool FarmFilter);
void FillMOLBudRecs(QObject *Outline, int Mode, bool FarmFilter);
// Cotton crops with harvest records; the variety follows the year.
void FillMOLCottonRecs(QObject *Outline, int Mode, bool FarmFilter);
// Water tests: Mode 2 by pump then year, 3 by year then pump (the pump as the area's variety).
void FillMOLWaterRecs(QObject *Outline, int Mode);

// The paddocks watered by the valve (both IDs only when positive), as a new list owned by the caller; nullptr
// after an error.
std::unique_ptr<TAreaList> GetValvePdksAsAreaList(int ClientID, int ValveID);

} // namespace dBLists
