#pragma once
// What the plan set-up window edits and writes: the plan's details, the stock classes (ticked when the plan uses
// them), the mobs of the livestock records with the class each is linked to, and the paddocks of the plan's farm;
// the checks before a save, the save of a new or edited plan and the retrieval of tallies up to a period.
//
// Each save and each retrieval is one transaction: on a failure nothing of it stays, the plan record is as it
// was and a new plan keeps no ID.

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"
#include "vek/pasture/PBGlobals.h"

#include <QList>
#include <QString>

namespace PB_Config {

enum TSetupMode { smNew = 0, smEdit = 1, smRetrieve = 2 };

struct TStockClassRow {
    int LivestockType = 0;
    int StockClassID = 0;
    QString StockClass;
    bool Checked = false;
};

struct TMobRow {
    int LivestockType = 0;
    QString Category, SubCategory, MobCode;
    int StockClassID = 0; // 0: not linked
    int MobID = 0;
};

struct TPaddockRow {
    int PdkID = 0;
    QString Pdk;
    double Area = 0;
    bool Checked = false;
    // "Pdk (12.5)"
    QString Caption() const;
};

struct TPlanSetup {
    int Mode = smEdit;
    int BudgetID = 0;
    QString Name;
    int Year = 0, Month = 1, Periods = 12;
    int BudgetMode = 0; // 0 months, 1 weeks
    int BudgetType = 0; // 0 budget, 1 actual
    int FarmID = 0;     // 0: none chosen
    bool LinkMobs = false;
    TCurrency ExistingCover, ResidualCover;
    QList<TStockClassRow> StockClasses;
    QList<TMobRow> Mobs;
    QList<TPaddockRow> Paddocks;
};

// ---- Sources
QList<TMobRow> NewPlanMobs();
QList<TMobRow> PlanMobs(int BudgetID);
QList<TStockClassRow> NewPlanStockClasses();
QList<TStockClassRow> PlanStockClasses(int BudgetID);
// The farm's paddocks, ticked when the plan covers them.
QList<TPaddockRow> FarmPaddocks(int FarmID, int BudgetID);
// The class rows in livestock type and name order (names without case).
void SortStockClasses(QList<TStockClassRow> &Rows);
// The stock-class source read again after the classes were edited: new classes appended ticked, classes gone
// removed, the rows sorted.
void MergeStockClasses(QList<TStockClassRow> &Rows, const QList<TStockClassRow> &Source);

// The set-up of the loaded plan (PBBudgetInfo).
void FillFromBudgetInfo(TPlanSetup &Setup);

// ---- Checks: the first failure's text and the control that gets the focus; empty when the plan may be saved.
enum TFocus { fcNone, fcName, fcPaddocks, fcFarm };
QString ValidatePlan(const TPlanSetup &Setup, TFocus &Focus);

// ---- Writing
// The lower-case codes of the linked mobs with their classes.
PB_Globals::TMobLinks GetMobLinkList(const QList<TMobRow> &Mobs);
// Mode 0 creates the plan (BudgetID set once committed), mode 1 writes its covers; both then write the used
// classes and the paddocks. Raises on a failure after rolling everything back.
void SavePlan(TPlanSetup &Setup);
// The plan's tallies up to and including the period starting on UpTo, rebuilt from the mob records.
void RetrieveTallies(const TPlanSetup &Setup, TDateTime UpTo);

} // namespace PB_Config
