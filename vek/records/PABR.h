#pragma once
// Plans, budgets and recommendations. Every record row carries PABRID: 0 actual, -1 plan, -2 verifiable record, a
// positive value the PABR header of its recommendation or budget. This unit owns the condition builders that pick
// one kind of record, the PABR and PlannedJobs rows, their numbering and display names, and the process-wide
// context that tells the entry screens which kind of record they are writing.

#include "platform/rtl/SysUtils.h"
#include "vek/clients/ClientDataServices.h"

#include <QColor>
#include <QString>
#include <QVariant>

class TDataSet;
class QObject;

namespace PABR {

// PABRType of the kinds.
enum TPABRType : int { ptActual = 0, ptRecommendation = 1, ptPlan = 2, ptBudget = 3, ptVerifiable = 4 };
// Kind options used to select records.
enum TPABRKindOption : int { koActuals = 1, koRecommendations = 2, koPlans = 4, koBudgets = 8, koVerifiable = 16 };
// The set of kinds of BuildPABRTypesWhere: bit 1 << PABRType.
using TPABRTypes = unsigned;
constexpr TPABRTypes TypeBit(int PABRType)
{
    return 1u << PABRType;
}

// Passed as a PABRID: the current PABRID to SetRecordPABRID; as a condition value it matches no row.
constexpr int NoPABRID = -999;

// The context. Budget mode is CurrentPABRMode 3 while PABRConversion is 0 or 6.
struct TPABRContext {
    int CurrentPABRMode = 0;
    int CurrentPABRID = 0;
    int PABRConversion = 0;
    bool RetainPlans = false;
    int ReportPABRID = 0; // the PABRID the report screens run for; only saved and restored here
};
TPABRContext &Context();
// Copies the context into the one saved slot and back; pairs, never nested.
void SavePABRContext();
void RestorePABRContext();
// Actuals, no conversion, an empty saved slot (start-up and tests).
void ResetPABRContext();
// The budget tables are used exactly in budget mode.
bool InBudgetMode();

// ---- Condition builders: the values, then " WHERE" in front with AddWhere, then the table that qualifies the
// field names ([T].Field). Years and crop codes are quoted.
QString BuildPABRIDWhere(int PABRID, bool AddWhere = false, const QString &TableName = QString());
QString BuildPABRIDNotWhere(int PABRID, bool AddWhere = false, const QString &TableName = QString());
QString BuildPABRIDPdkIDWhere(int PABRID, int PdkID, bool AddWhere = false, const QString &TableName = QString());
QString BuildPABRIDPdkIDYearWhere(int PABRID, int PdkID, const QString &Year, bool AddWhere = false,
                                  const QString &TableName = QString());
QString BuildPABRIDYearWhere(int PABRID, const QString &Year, bool AddWhere = false,
                             const QString &TableName = QString());
QString BuildPABRIDPdkIDYearCropCodeWhere(int PABRID, int PdkID, const QString &Year, const QString &CropCode,
                                          bool AddWhere = false, const QString &TableName = QString());
QString BuildPABRTypeWhere(int PABRType, bool AddWhere = false, const QString &TableName = QString());
QString BuildBudgetIDWhere(int BudgetID, bool AddWhere = false, const QString &TableName = QString());
QString BuildBudgetIDPdkIDWhere(int BudgetID, int PdkID, bool AddWhere = false, const QString &TableName = QString());
QString BuildBudgetIDPdkIDYearWhere(int BudgetID, int PdkID, const QString &Year, bool AddWhere = false,
                                    const QString &TableName = QString());
QString BuildBudgetIDPdkIDYearCropCodeWhere(int BudgetID, int PdkID, const QString &Year, const QString &CropCode,
                                            bool AddWhere = false, const QString &TableName = QString());
QString BuildBudgetIDYearWhere(int BudgetID, const QString &Year, bool AddWhere = false,
                               const QString &TableName = QString());
// Every kind but budgets, for queries joined to PABR.
QString BuildExcludeBudgetsWhere(bool AddWhere = false);
// The kinds in the fixed order plans, actuals, verifiable, recommendations, budgets, ORed and bracketed; the last
// two always as [PABR].PABRType. An empty set matches no row. Never adds WHERE.
QString BuildPABRTypesWhere(TPABRTypes Types, const QString &TableName = QString());

// ---- Record rows
// Sets the dataset's PABRID field (CurrentPABRID for NoPABRID); a dataset without the field is left alone.
void SetRecordPABRID(TDataSet *DataSet, int PABRID);
// The dataset's PABRID; 0 without the field or for NULL.
int GetRecordPABRID(TDataSet *DataSet);

// ---- PABR rows. ClientID 0 or less is the current client; the start date is the zero date without a re-check
// date. Database errors reach the caller.
void InsertPABRRecord(int ClientID, int PABRID, const QString &PABRName, int PABRType, TDateTime StartOrRecheckedDate,
                      TDateTime EndDate, int RecNum, int BudgetType, int Season, bool HasRecheckDate);
void UpdatePABRRecord(int PABRID, const QString &PABRName, int PABRType, TDateTime StartOrRecheckedDate,
                      TDateTime EndDate, int RecNum, int BudgetType, bool HasRecheckDate);
// The three fixed rows every client database holds (0 actual, -1 plan, -2 verifiable), written where missing.
void EnsureFixedPABRRows();
// The entry's PABRType (0 when missing or NULL): written once, where the client data updates need it.
using ClientDataServices::GetPABRType;
// One column of the first PABR row of the condition; Default without a row, and for NULL when NullGivesDefault.
QVariant GetPABRValue(const QString &FieldName, const QString &Condition, const QVariant &Default,
                      bool NullGivesDefault);

// ---- Plans and numbering (numbers are only proposed; nothing is reserved)
void AddPlanRecord(int JobNo, int PlanNo, const QString &PABRName, const QString &Season);
int GetNextRecommendationNumber();
void GetNextRecommendationNumberDisplay(int &Number, QString &Text);
int GetNextPlanNumber(const QString &Season);
void GetNextPlanNumberDisplay(const QString &Season, int &Number, QString &Text);

// True when the job being entered is, or becomes, an actual; never in the Sedrowick edition.
bool IsActualsEntry();
QColor GetPABRTypeColour(int PABRType);

} // namespace PABR
