#pragma once
// The mob pick lists of the livestock pages as items (text, level, owned object) that the screens put into their
// outlines and list boxes: regroupings of a mob outline by mob,
// paddock or group, the locators and row-ID helpers, and the small lookups of mobs, paddocks and jobs.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace LSPickLists {

// The destination name of a paddock item of the stocking-rate outline: its text before the rate, with " (" + the
// first three letters of the farm + ")" unless it is the yards or has no farm.
QString DestinationName(const QString &ItemText, const QString &FarmText, bool HasParent);

using LSStockingQueries::TMobPdkItem;
using TMobItems = std::vector<TMobPdkItem>;
// Mode 0 by mob, 1 by paddock, 2 by group within paddock (tallies of one group and paddock summed).
TMobItems CreateOutlineFromOutline(const TMobItems &Source, int Mode);
// The item texts of a mob outline copied into a list box ("Pdk : MobCode - Group [Tally]").
QStringList CopyOutlineMobsTexts(const TMobItems &Source);

// One item of the mobs-by-category outline: a category node (Level 0, Entry.MobID -1) or a mob under it (Level 1).
struct TMobListItem {
    QString Text;
    int Level = 0;
    TMobListObj Entry;
    bool Current = true, OnAgistment = false;
};
using TMobListItems = std::vector<TMobListItem>;
// Every mob not transferred in (and not on agistment with ExcludeAgisted) under its category, by category and code:
// "MobCode : NickName", " <Non-Current>" after a mob no longer current.
TMobListItems FillMobsByCategoryOutline(bool ExcludeAgisted = false);

// The categories of the report selectors by name with their CatID: all, in the client-company mode only those
// whose attributes are tracked.
LSLookups::TLookupItems FillCategoryList();

struct TMobsListBoxOptions {
    QString Category; // empty or "All": every category
    bool IncludeNonCurrent = false, AgistedOnly = false;
    TSexType Sex = sexAll;
    int AccountsLink = 0; // 1 linked only, 2 not linked only
    bool ExcludeAgisted = false, StockReturn = false;
};
// The mobs of the list box of mob codes with their current head: "MobCode : NickName  [Tally]" (no tally in the
// client-company mode), by category and code; agisted mobs alone with AgistedOnly.
TMobItems FillMobsListBox(const TMobsListBoxOptions &Options);

// Item index (from 0) in the items, -1 when absent.
int LocateMobInOutline(const TMobItems &Items, int MobID);
int LocateGroupPdkInOutline(const TMobItems &Items, const QString &Group, int PdkID);
int LocateTextInOutline(const TMobItems &Items, const QString &Text, bool Partial);
int FindMobIDPdkIDInList(const TKeyedList<TMobObj> *List, int MobID, int PdkID);

// One row of a mob grid below its fixed rows: its cells and the mob of cell 0.
struct TMobGridRow {
    QStringList Cells;
    std::unique_ptr<TMobObj> Mob;
};
using TMobGridRows = std::vector<TMobGridRow>;

// The place of the mob of both MobID and PdkID in a container of mobs; -1 for no container or no such mob. A list:
// its index (from 0). An outline (items with a Level and a Mob): its item (from 1). A grid: its row, counted with
// the FixedRows above the rows, whose object in Column matches (only cell 0 holds one).
inline int FindMobIDPdkIDInObject(const TKeyedList<TMobObj> *List, int MobID, int PdkID)
{
    return FindMobIDPdkIDInList(List, MobID, PdkID);
}
template <class TItems> int FindMobIDPdkIDInObject(const TItems *Outline, int MobID, int PdkID)
{
    if (!Outline)
        return -1;
    for (std::size_t i = 0; i < Outline->size(); ++i)
        if (const auto &m = (*Outline)[i].Mob; m && m->MobID == MobID && m->PdkID == PdkID)
            return int(i) + 1;
    return -1;
}
int FindMobIDPdkIDInObject(const TMobGridRows *Grid, int MobID, int PdkID, int Column, int FixedRows);

// 1 + the largest whole row ID (BodyWgt) of the list's mobs, at least 1; raises without a list.
int GetNextAutoIdFromStringList(const TKeyedList<TMobObj> *List);
int FindMobObjByRowID(const TKeyedList<TMobObj> *List, int RowID);
// Empties the wizard's mob and destination lists with their objects.
bool ClearWizardMobLists();

QString GetMobField(int MobID, const QString &FieldName);
QString GetMobNickName(int MobID);
// Pdk "Yards" for the yards without reading; otherwise from the paddock list (Pdk empty, Farm unchanged when none).
void GetPaddockAndFarm(int PdkID, QString &Farm, QString &Pdk);
void GetJobFarm(int JobNo, const QString &TableName, const QString &FieldName, QString &Farm);
QString GetJobMatingSeason(int JobNo, const QString &TableName);
int GetLSActivityID(const QString &Activity);
// The built-in activities of the matings and pregnancy tests pages. Their mob records carry these IDs, by which the
// diary, its record lists, the job editor and the reports tell them from treatments (which have IDs above 1).
constexpr int MatingActivityID = -1;
constexpr int PregnancyActivityID = -2;
// The ID of the built-in activity "Mating" or "Pregnancy", its LS_Activity row (not user-defined) written first
// when the database lacks it; -999 for any other name.
int GetBuiltInActivityID(const QString &Activity);

bool IsMobStockedInPdkBy(int MobID, int PdkID, TDateTime StartDate, TDateTime EndDate);
// Whether every mob and paddock of the job stands there by EndDate; false without rows.
bool AreJobMobsAvailable(int JobNo, bool ShowMessage, TDateTime StartDate, TDateTime EndDate);

// The first grid row of the band holding Row when every band has N rows.
int GetBandFirstRow(int Row, int N);

} // namespace LSPickLists
