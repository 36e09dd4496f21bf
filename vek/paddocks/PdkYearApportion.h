#pragma once
// "Manually Aportion Job Costs...": moves one actual activity record of the paddock/season view, with its area
// and costs, onto another crop area of the same paddock-season, onto the paddock as a whole ("#") or onto the
// paddock alone ("@"). A record bigger than the target crop is split: the crop takes its area's share and the rest
// stays on the paddock as a whole. The view owns the submenu and hands its selection in through TApportionView.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class TDataSet;

namespace PdkYearApportion {

// Tags of the two fixed items; a crop item's tag is the character code of its crop code.
constexpr int TagCropsOfPaddock = -1; // "#"
constexpr int TagPaddockOnly = -2;    // "@"
// The first item the submenu's rebuild removes (the two fixed items stay).
constexpr int FirstCropItem = 2;

// The record kinds that can be moved: chemical, irrigation, fertiliser, manual, machinery, sundries, weed counts
// and disease and pest counts (the last only onto a crop).
bool Apportionable(int RecsID);

// The submenu's state for the current record.
struct TApportionMenuState {
    bool Visible = false, Enabled = false;
    bool CropsOfPaddockVisible = false, CropsOfPaddockEnabled = false; // "Prorata Costs to all Crops ..."
    bool PaddockOnlyVisible = false, PaddockOnlyEnabled = false;       // "Aportion Costs to the Paddock only"
};
TApportionMenuState ApportionMenuState(bool ActualsMode, bool PaddockAndSeasonSelected, bool HasCurrentRecord,
                                       int RecsID, int PABRID, const QString &CropCode, bool CroppingReadOnly);

// The crop areas of the paddock-season that have a known variety, with farm and paddock, by crop code.
QString CropListSQL(int PdkID, const QString &Season);

// A crop item of the submenu: "Crop Variety  (code)  area unit" and its tag.
struct TApportionCrop {
    QString Caption;
    int Tag = 0;
};
// The crop items of the rows of SQL (CropListSQL), in their order; errors reach the caller.
QList<TApportionCrop> ApportionCrops(const QString &SQL);

// What the command reads of the view.
struct TApportionView {
    int FarmID = -1;
    int PdkID = -1;
    QString Season;
    bool BudgetMode = false;
    int BudgetID = -999;
    // A record panel's dataset on the current record, named after its kind ("ChemRecs", "WeedRecs", ...).
    TDataSet *CurrentDataSet = nullptr;
    // Else a recommendations-grid row: its kind and record.
    bool HasRowInfo = false;
    int RowRecsID = 0;
    int RowJobNo = 0;
    int RowAutoRecID = 0;
    // Reads the selection into FarmID, PdkID, Season (optional).
    std::function<void(TApportionView &)> ReadSelection;
    // Positions CurrentDataSet or the row info on the current record (optional).
    std::function<void(TApportionView &)> GetCurrentRecord;
    // Rebuilds the view and reselects the paddock-season.
    std::function<void(int FarmID, int PdkID, const QString &Season)> RefreshAndSelect;
};

// The click handler of every item of the submenu. Errors go to the error trap; nothing is written then.
void AssignFinancialsToACropClick(QAction *Sender, TApportionView &View);

} // namespace PdkYearApportion
