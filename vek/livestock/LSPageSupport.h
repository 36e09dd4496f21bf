#pragma once
// What the livestock wizard's shell and pages share: which operations the first page offers and under which
// caption, the pages each operation plans, the per-user remembered choices of the pages, the check a trading page
// runs on its rows, the small lists of the pages as items for their controls, the estimated-deaths grid, and small
// one-value lookups of jobs, fates, suppliers and transfers.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPickLists.h"

#include "vek/livestock/LSMobObjects.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;

namespace LSPageSupport {

// The stock-number kinds: record kinds whose jobs change how many head stand where.
bool IsStockKind(int RecsID);
// The trading record kinds (sales, purchases, transfers, agistment returns and away, group transfer).
bool IsTradingKind(int RecsID);

// Whether the first page lists the operation; Caption (terminology applied) may be changed.
bool IsLSOperationAvailable(QString &Caption, int OperationID, bool AlternativeCaptions, bool RestrictedList,
                            bool IsEdit);

// The switches a page plan depends on.
struct TPlanModes {
    bool AnimalMode = false; // individual animals in full use (UseLivestockAndSA on, pastoral mode off)
    bool IsEdit = false, FromMap = false, QuvoClient = false, AutomateTransfers = false, MultiSelectAlterNum = true;
};
TPlanModes CurrentPlanModes();
// The page ids of the operation in order; empty for an operation without pages.
QList<int> GetLSPagePlan(int OperationID, const TPlanModes &Modes);
// Help context of the operation in mob or animal mode; -1 when not listed.
int GetLSOperationHelp(int OperationID, bool AnimalMode);
// List icon of the operation; -1 none.
int GetLSOperationIcon(int OperationID);

// Full individual-animal mode: UseLivestockAndSA on and the pastoral mode off.
bool IsAnimalMode();

bool JobNeedsSAN(int RecsID);
// False at the first row missing its value (with the message when asked); True for an empty table.
bool TestFieldValuesEntered(int RecsID, TDataSet *Rows, const QString &FieldName, bool ShowMessage);

int GetLastLSPage();
void SaveLastLSPage(int Page);
// The remembered ID of a combo choice (location 2, per user); -1 none. Keys ignore case.
int LoadComboConfigID(const QString &Key);
void SaveComboConfigID(const QString &Key, int ID);
inline const QString WizFromFarmKey = QStringLiteral("WizFromFarm");
inline const QString WizStockTypeReadKey = QStringLiteral("WizStockType");
inline const QString WizStockTypeWriteKey = QStringLiteral("WizStocktype");
inline const QString WizMateSeasonKey = QStringLiteral("WizMateSeason");

// A combo (anything with count, findData, setCurrentIndex, currentIndex and currentData) selects the item whose ID
// (item data) is the remembered one, else its first item; an empty combo is left alone.
template <class TCombo> void SelectComboFromConfig(TCombo *Combo, const QString &Key)
{
    if (!Combo || Combo->count() == 0)
        return;
    const int index = Combo->findData(LoadComboConfigID(Key));
    Combo->setCurrentIndex(index >= 0 ? index : 0);
}
// Remembers the selected item's ID (-1 for an item without a numeric one); nothing without a selection.
template <class TCombo> void SaveComboToConfig(TCombo *Combo, const QString &Key)
{
    if (!Combo || Combo->currentIndex() < 0)
        return;
    bool numeric = false;
    const int id = Combo->currentData().toInt(&numeric);
    SaveComboConfigID(Key, numeric ? id : -1);
}
template <class TCombo> void LoadWizFromFarm(TCombo *Combo)
{
    SelectComboFromConfig(Combo, WizFromFarmKey);
}
template <class TCombo> void SaveWizFromFarm(TCombo *Combo)
{
    SaveComboToConfig(Combo, WizFromFarmKey);
}
template <class TCombo> void LoadWizStockType(TCombo *Combo)
{
    SelectComboFromConfig(Combo, WizStockTypeReadKey);
}
template <class TCombo> void SaveWizStockType(TCombo *Combo)
{
    SaveComboToConfig(Combo, WizStockTypeWriteKey);
}
template <class TCombo> void SaveWizMateSeason(TCombo *Combo)
{
    SaveComboToConfig(Combo, WizMateSeasonKey);
}

// ---- The small lists, as items (text shown, ID kept) a screen puts into its control
// The livestock types by TypeID.
LSLookups::TLookupItems FillLivestockTypeList();
// The shearings, the newest start first.
LSLookups::TLookupItems FillShearingList();

using LSPickLists::TMobGridRow;
using LSPickLists::TMobGridRows;
// The estimated-deaths grid of the category: a row per mob stocked at the moment (the current stocking, or the
// history when the moment lies before the latest stocking), by sex, sub-category and year born, with cells MobCode,
// Group, Pdk, Tally, "0.000" and empty, and its mob (DaysIn 0). Nothing for an invalid category. A failure goes to the
// error trap and leaves the rows made so far.
TMobGridRows FillEstDeathsGrid(int Sequence, int CatID, TDateTime AtDate);

int GetFateIDByName(const QString &Name);
// The supplier's national livestock number; empty when none.
QString GetSupplierNationalLivestockNumber(int SupplierID);
TDateTime GetLastAcceptTransferDate(int AnimalID);
// The same: the latest date of the animal's transfers into the current business unit, 0 when none.
inline TDateTime GetLastTransferInDate(int AnimalID)
{
    return GetLastAcceptTransferDate(AnimalID);
}
bool IsEstDeathsEntry(TDataSet *DataSet);
bool IsActivity1185Entry(TDataSet *DataSet);

} // namespace LSPageSupport
