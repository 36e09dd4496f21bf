#pragma once
// Paddock and area lists: farms with their paddocks, or paddocks of a season, in any list control, each item
// carrying a TAreaInfo that describes the area.

#include "vek/db/ListFill.h"
#include "vek/records/AreaInfo.h"

#include <QString>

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

} // namespace dBLists
