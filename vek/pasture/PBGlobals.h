#pragma once
// The pasture plan store: the record of the loaded plan, the period calendar every part of the planner steps by,
// the monthly intake and nitrogen-response settings, and the helpers that create, copy and delete plans, take
// paddocks and stock classes out of plans and pull tallies from the mob records.
//
// The record describes one plan at a time; every calendar routine reads its mode, every period loop its start and
// end. A plan's model is valid only while its record is loaded.
//
// Names reach SQL as bound parameters. Every helper that deletes from several tables runs in one transaction of
// the client database, joining the caller's when one is open.

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

namespace PB_Globals {

struct TPBBudgetInfo {
    int BudgetID = 0; // 0: no plan loaded
    QString BudgetName;
    TDateTime StartDate = 0; // first day of the first period
    TDateTime EndDate = 0;   // last day of the last period
    int Periods = 0;
    bool LinkedMobs = false;
    TCurrency ExistingCover; // kg DM/ha at the start
    TCurrency ResidualCover; // kg DM/ha left each month
    int BudgetMode = 0;      // 0 months, 1 weeks
    bool BudgetType = false; // actual plan
    int FarmID = -1;
    QString FarmName;
};

// The process-wide plan state.
struct TPBState {
    TPBBudgetInfo BudgetInfo;
    std::array<TCurrency, 13> MonthlyIntake{}; // [1..12], kg DM per DSE per day
    TCurrency NResponse = TCurrency::FromInt(19);
    int NResponsePeriod = 2;
};
TPBState &State();
// Everything back to its start values (tests).
void ResetState();

inline TPBBudgetInfo &BudgetInfo()
{
    return State().BudgetInfo;
}

void ClearBudgetInfo();
void LoadBudgetInfo(int BudgetID);
QString GetFarmName(int FarmID);

void LoadIntakeDefaults();
void LoadNResponseSettings();
TCurrency GetMonthIntake(TDateTime Date);
TCurrency GetResidualPerDay(TDateTime Date);
// Zeroes the 12 values, then stores each row's FieldName under its TheMonth; true when rows came back.
bool LoadMonthlyValues(const QString &SQL, std::array<TCurrency, 13> &Values, const QString &FieldName);

// ---- Calendar (of the loaded plan's mode)
TDateTime WeekStart(TDateTime Date);
TDateTime WeekEnd(TDateTime Date);
TDateTime MonthEnd(TDateTime Date);
TDateTime NextPeriod(TDateTime Date);
TDateTime PrevPeriod(TDateTime Date);
int DaysInPeriod(TDateTime Date);
void GetPeriodBounds(TDateTime Date, TDateTime &PeriodStart, TDateTime &PeriodEnd);
QString GetPeriodCaption(TDateTime Date);
QString GetPeriodShortCaption(TDateTime Date);
// Every period start of the loaded plan.
QList<TDateTime> PlanPeriods();

// ---- Plans
bool BudgetNameExists(const QString &Name, int BudgetID);
void InsertBudget(int BudgetID, const QString &Name, int Periods, TDateTime StartDate, bool LinkedMobs,
                  TCurrency ExistingCover, TCurrency ResidualCover, int BudgetMode, int BudgetType, int FarmID);
bool CopyBudget(int NewBudgetID, const QString &NewName);
void DeleteBudget(int BudgetID);
void DeleteBudgetPaddock(int BudgetID, int PdkID);
void DeleteBudgetStockClass(int BudgetID, int StockClassID);
bool IsUserDefinedStockClass(int StockClassID);
void DeleteStockClass(int StockClassID);

// The series writers: nothing for a zero value. A failing insert is shown ("SavePBStats" / "SavePBPdkStats",
// "Problem") and then raises the silent abort, so the save around it rolls back.
void SavePBStats(int BudgetID, int StockClassID, int TallyType, TCurrency Value, TDateTime Date);
void SavePBPdkStats(int BudgetID, int PdkID, int TallyType, TCurrency Value, int StockClassID, int ColumnNum,
                    TDateTime Date);

QStringList GetTalliedStockClasses(int BudgetID, TDateTime Date);
// Lower-case mob codes with their linked StockClassID.
using TMobLinks = QList<std::pair<QString, int>>;
void RetrieveMobTallies(int BudgetID, const TMobLinks &MobLinks, TDateTime Date);

// The plan tables, in the order a plan deletion empties them.
const QStringList &PlanTables();

// Called before every statement the store, the model and the set-up write (tests make one fail there,
// Registry::Entry<TWriteHook>()); empty in the program.
struct TWriteHook : std::function<void(const QString &SQL)> {
    using std::function<void(const QString &)>::function;
};
// Runs a statement of the plan store (through the write hook).
void Write(const QString &SQL);
void WriteBound(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values);

} // namespace PB_Globals
