#pragma once
// Filling the program's list controls from datasets: FillObject turns the rows of a dataset into the items of
// an outline, list box, combo, mapped combo, string list or string grid, each item carrying the row's ID; the
// Fill... routines each build the SQL of one master list and hand it over.
//
// IDs are kept in the items' object slots (Global::IDSlot); objects made here (TIntegerIDValue, TWorkListItem,
// TUnitPackageItem) derive from TListObject and are freed by the screen with Global::ClearList.

#include "vek/db/widgets/ListControls.h"

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

class QObject;
class TDataSet;
class TMultiOutline;
class TStringList;
class TwwDBComboBox;
class QComboBox;
class QListWidget;

// A control to fill: any list control, or a plain string list.
struct TListTarget {
    TListTarget(QObject *control) : Control(control) {}
    TListTarget(TStringList *list) : List(list) {}
    QObject *Control = nullptr;
    TStringList *List = nullptr;
};

// An integer ID where an object is expected (list boxes with fill option 8).
class TIntegerIDValue : public TListObject {
public:
    explicit TIntegerIDValue(int id) : ID(id) {}
    int ID;
};

class TWorkListItem : public TListObject {
public:
    TWorkListItem(int methodID, const QString &method, bool isCurrent)
        : MethodID(methodID), Method(method), IsCurrent(isCurrent)
    {
    }
    int MethodID;
    QString Method;
    bool IsCurrent;
};

class TUnitPackageItem : public TListObject {
public:
    TUnitPackageItem(const QString &packName, int packID, int unitID, double multiples)
        : PackName(packName), PackID(packID), UnitID(unitID), Multiples(multiples)
    {
    }
    QString PackName;
    int PackID;
    int UnitID;
    double Multiples;
};

namespace dBLists {

// Fill options.
enum TFillOption : int {
    foMapped = 1,        // mapped combo: "text\tID" items, the list applied at the end
    foMachOpNames = 2,   // the built-in machinery operation name of the ID replaces the text
    foTrailingSpace = 4, // one non-breaking space (character 160) after every text
    foIDObjects = 8,     // list boxes: each ID wrapped in a new TIntegerIDValue
};

// Re-runs the dataset and fills the control from it; IDField may be empty. An unknown control raises EBadParam
// "Lists.FillObject() - Unknown Control!?".
void FillObject(TListTarget Control, TDataSet *DataSet, const QString &DisplayField, const QString &IDField,
                int Options);
void FillObjectFromDataset(TListTarget Control, TDataSet *DataSet, const QString &DisplayField,
                           const QString &IDField, bool Mapped, int Options);
void FillObjectFromSQL(TListTarget Control, const QString &SQL, const QString &DisplayField, const QString &IDField,
                       bool Mapped, int Options);
// Runs SQL on the shared fetch query and fills the control from it; the fetch query is cleared in every case.
void FillObjectFromSQLEx(TListTarget Control, const QString &SQL, const QString &DisplayField,
                         const QString &IDField, int Options);
// Refills the outline's top-level items from the table's field, keeping the selected text when it is still there.
void RefreshOutlineFromTable(TMultiOutline *Outline, TDataSet *Table, const QString &FieldName);
void ClearComboItems(TwwDBComboBox *Combo, bool FreeObjects);

// ---- Simple lists (the control first; option bits as each routine describes)
void FillRainGauges(TListTarget Control);
void FillSoilList(TListTarget Control);
// Bit 0: leave out the placeholder crop -999.
void FillCropNames(TListTarget Control, int Options);
// CropID 0: every crop; bit 0: current varieties only.
void FillCropVarieties(TListTarget Control, int CropID, int Options);
void FillHarvestClasses(TListTarget Control, int CropID, int Options);
void FillGrowthStages(TListTarget Control, int CropID);
void FillPestStages(TListTarget Control, int Options);
void FillFertilisers(TListTarget Control, int Options);
void FillSundries(TListTarget Control, int Options);
// ChemTypes and ExcludeChemTypes: one letter per chemical type.
void FillChemicalsByChemType(TListTarget Control, const QString &ChemTypes, int Options,
                             const QString &ExcludeChemTypes = QString());
void FillCropPests(QListWidget *Control, int CropID);
// Raises for a letter outside F, I, H, T, G ("Targets are only applicable to ...").
void FillTargetsList(TListTarget Control, const QString &ChemType, int CropID);
void FillPastList(QObject *Control);
void FillLivestockTypes(QComboBox *Combo);
void FillFarms(TListTarget Control, int Options);
void FillPastureBudgets(QComboBox *Combo);
void FillTypeValues(TListTarget Control, const QString &TypeName);
void FillOtherCostItems(TwwDBComboBox *Combo, int Options);
void FillSprayNozzles(TwwDBComboBox *Combo, int Options);
void FillPumps(TListTarget Control, int Options);
void FillIrrigationValves(TListTarget Control, int ClientID);
// Kinds: bit 0 all, 1 off-farm stores, 2 on-farm stores, 3 off-farm destinations that are not stores.
void FillHarvestDestinationsEx(TListTarget Control, int ClientID, const QString &DisplayField,
                               const QString &IDField, int Kinds);
// Kind 64: on-farm stores; 32: off-farm and on-farm stores; otherwise off-farm stores.
void FillHarvestDestinations(TListTarget Control, int ClientID, int Kind);
// MachOpID -1: every operation. Operation 0 is moved to the top.
void FillMachOps(TListTarget Control, int Options, int MachOpID);
void FillManualMachOps(TwwDBComboBox *Combo, int Options);
void FillManualMachOpsList(QListWidget *List, bool CurrentOnly);
// The manual task categories: the manual operations and operation 0, by description.
void FillManualTaskCategories(QListWidget *List);
void FillMachineryTypes(TwwDBComboBox *Combo);
// CostTypes: quoted cost-type letters separated by commas ("'C','L'"), or empty.
void FillWorkListMethods(TListTarget Control, int Options, int MachOpID, const QString &CostTypes);
void FillManualTasks(TListTarget Control, int Options, int MachOpID, const QString &CostTypes);
void FillLabour(TListTarget Control, int Options);
void FillLSActivities(TListTarget Control, bool UserDefinedOnly);
void FillPackages(QComboBox *Combo, int UnitID, int Options);
void FillHarvestPackages(TListTarget Control, int UnitID);
// Nutrients in a list box, combo or the first column of a string grid (a header row when it has fixed rows).
void FillNutr(QObject *Control);
// Units whose type letter is in TypeLetters (all when empty) of the current measurement system. Flags: 1
// system units, 2 user-defined (neither, or 0 for all flags: both), 4 mapped, 8 short names, $10 singular,
// $20 do not reload the units list first.
void FillUnitsList(QComboBox *Combo, const QString &TypeLetters, int Flags);

// ---- Lists with more rules
// Chemical actives; bit 0 reads them from the client register instead of the client database.
void FillActives(TwwDBComboBox *Combo, int Options);
// The years of the management groups, newest first (texts only).
void FillPdkGroupYears(QComboBox *Combo);
// Kind: 0 crop-monitoring items (positive IDs), 1 weeds, 2 pests, 3 crop-monitoring items with negative IDs,
// 4 contaminants. Bit 0: only items in use (of the crop unless CropID is -1); bit 1: mapped.
void FillMonitoringItems(TListTarget Control, int Kind, int CropID, int Options);
// Test kinds: bit 0 leaf, 1 soil, 2 sap, 4 water, 5 bud, 6 virus, 7 salt, each a UNION part; bit 3 instead
// lists the user's picked nutrients. The tests shown: bit 8 those used by the clients of the user's report
// filter, bit 9 those used by the current client, bit 10 the user's picked tests (the only choice without the
// multi-client features, where one of the three must be set).
void FillTestItems(TListTarget Control, int Kinds);
// Kinds: bit 0 vendors, 1 clients, 2 agents, 3 carriers (none raises); option bit 0: current only.
void FillLivestockSuppliers(TwwDBComboBox *Combo, int Kinds, int Options);
// Bit 1 current only, bit 2 "All Projects" (ID -999) first, bit 3 with the multi-business view: the
// projects of the report filter's clients as "Code - Name", bit 4 mapped.
void FillProjects(TListTarget Control, int Options);
// The current client's projects running on Date, as "Name [Code]"; bit 0 "N/A" (ID -999) first, bit 4 mapped.
void FillProjectsForDate(TListTarget Control, int Options, TDateTime Date);
// Projects of the report filter's clients that start, and end (or run on), within the years.
void FillProjectsForUserYears(QListWidget *List, int FromYear, int ToYear, int Options);
// The projects of the report filter's clients that start between the years and end between them or never, as
// "Name [Code]" by name and code.
void FillProjectsByYears(QListWidget *List, int StartYear, int EndYear);
// Veterinary treatments and supplementary feeds in a list box or mapped combo.
void FillVet(QObject *Control, bool InUseOnly);
void FillFeeds(QObject *Control, bool InUseOnly);

} // namespace dBLists

// Least forms of neighbouring services the list fillers read; each is replaced by its owner's routine when
// that lands (the company flags, the wool-system setting).
namespace ListFillServices {
// The wool system is on (setting "WoolSystem", location 3); on by default.
bool WoolSystem();
void SetWoolSystem(bool On);
// Client firm flags by name ("marrick", "orbanvale").
bool CompanyFlag(const char *Name);

// The machinery operation of the activity being entered (machinery mixes menu).
extern int CurrentMachOpID;
// The multi-business reporting view of the shell (reports over the business units of the user's filter).
extern bool MultiBusinessView;
} // namespace ListFillServices
