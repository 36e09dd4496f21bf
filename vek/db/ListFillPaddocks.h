#pragma once
// Paddock and area lists: farms with their paddocks, or paddocks of a season, in any list control, each item
// carrying a TAreaInfo that describes the area.

#include "vek/db/ListFill.h"

#include <QString>

#include <vector>

class TDataSet;

// Least forms of the area objects of the paddock records (their owner's full forms replace them): one area
// and an owning list of areas.
namespace ListFillAreas {

class TAreaInfo : public TListObject {
public:
    QString FarmName;
    QString PdkName;
    int FarmID = -1;
    int PdkID = -1;
    QString Year;
    QString CropCode = QStringLiteral("#");
    int CropID = -1;
    int VarietyID = -1;
    double Area = 0;
    double ArableArea = 0;
    double CroppedArea = 0;
    double UnCroppedArea = 0;
    QString PdkCode;
    bool IsOverhead = false;
    int PerennialID = -1;

    // Fills the area from the dataset's current row (the columns it has).
    void LoadFromBoundFields(TDataSet *DataSet);
    // Paddock (with " [code]" when paddock numbers are shown) and farm: "%s : %s".
    QString GetPdkFarmText() const;
};

TAreaInfo *CloneAreaInfo(const TAreaInfo *Area);
// Farm and paddock: "%s : %s", then " [code]" when paddock numbers are shown.
QString GetAreaInfoFarmPdkText(const TAreaInfo *Area);

class TAreaList {
public:
    TAreaList() = default;
    ~TAreaList() { ClearAndFree(); }
    TAreaList(const TAreaList &) = delete;
    TAreaList &operator=(const TAreaList &) = delete;
    int Add(TAreaInfo *Area);
    int Count() const { return int(FItems.size()); }
    TAreaInfo *Items(int i) const { return FItems.at(size_t(i)); }
    // Empties the list without freeing the areas.
    void Clear() { FItems.clear(); }
    void ClearAndFree();

private:
    std::vector<TAreaInfo *> FItems;
};

// The short name of the program's area unit ("ha" metric, "ac" imperial) and the user's words for paddock and
// farm.
QString AreaUnitShortName();
QString PaddockTerm();
QString FarmTerm();

} // namespace ListFillAreas

namespace dBLists {

using ListFillAreas::TAreaInfo;
using ListFillAreas::TAreaList;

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

} // namespace dBLists
