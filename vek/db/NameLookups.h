#pragma once
// The lists data module, continued: IDs turned into names and back (crops, varieties, farms, paddocks, rain
// gauges, harvest destinations, consumables), the captions of machinery operations, cost rates and consumable
// types, the standard display texts of paddocks and crop records, small questions of the master lists, and the
// conversion of past records when a consumable's purchase or application unit changes.
//
// Lookups on farms and paddocks keep to the current client (and the overhead paddocks while they are in use).
// Lookups without a named error report pass database errors to their caller.

#include "lib/ovutil/ChemTypes.h"
#include "vek/db/Context.h"
#include <QString>

class TDataSet;
class TField;
class TovQuery;

namespace dBLists {

// ---- Lookups by ID and by name
// Empty for -1; "(Crop n missing)" when the crop has no row.
QString GetCropName(int CropID);
// Empty for -1; "(Variety n missing)" when absent; errors go to the error trap (empty then).
QString GetCropVariety(int VarietyID);
// The crop and variety of a paddock's crop season; False and both -1 when it has no crop-statistics row.
bool GetCropAndVarietyForCropCode(int PdkID, const QString &Year, const QString &CropCode, int &CropID, int &VarietyID);
// Exact, or without regard to case; -1 when none.
int GetCropIDByName(const QString &Name, bool Exact);
// "Yards" for -1 (without a query); empty when none.
QString GetPdkName(int PdkID);
int GetPdkIDByName(int FarmID, const QString &PdkName);
int GetFarmIDByName(const QString &FarmName);
QString GetFarmName(int FarmID);
// The outputs stay as they were when the paddock is not found.
void GetPdkFarmDetails(int PdkID, QString &PdkName, QString &FarmName, int &FarmID);
// -999 when none.
int GetFarmIDForPdkID(int PdkID);
QString GetRainGaugeName(int GaugeID);
// Without regard to case; -1 when none.
int GetGaugeIDByName(const QString &GaugeName);
// ClientID 0 or less: the current client. Default when none.
QString GetHarvestDestinationName(int ClientID, int HarvDestID, const QString &Default);
// Errors reset the busy cursor and go to the error trap.
QString GetConsumableNameForConID(int ConID);
// Type -999 when absent; ChemTypes only for chemicals (type 2).
void GetConsumableAndChemicalTypeCodesForConID(int ConID, int &Type, QString &ChemTypes);
// The livestock-unit intake of a month; 0 without a row or after an error (reported).
double GetDSEMonth(int Month);
// The current client for the Quvo company, else the client's CompanyName as a number (0 when none).
int GetCompanyIDForClient();
QString GetEmptyItemText(int ID);

// ---- Captions
// The built-in name of machinery operations 0 to 12, else Text.
QString GetMachOpDescription(int ID, const QString &Text);
// The caption of a work method's cost-rate letter.
QString GetCostTypeCaption(const QString &Letter);
QString GetConsumableTypeName(int Type);
// The chemical type letter's name, as the chemical database names it.
using ChemTypes::GetConsumableTypeDescriptionForChemType;
// The current client has cotton crops (as found when it was loaded) and Text names cotton.
bool IsCottonCropName(const QString &Text);
// Set when a client is loaded from ClientHasCottonCrops.
inline bool &CottonCrops = AppContext::Current.Settings.CottonCrops;
// "a - b" when both fields hold non-zero values; else empty.
QString FormatFieldRange(TField *Field1, TField *Field2);

// ---- Display texts of the current row
QString GetPdkNumber(TDataSet *DataSet);
QString GetFormattedDisplay_FarmAndPaddockName(TDataSet *DataSet);
QString GetFormattedDisplay_SeedingPlantingItem(TDataSet *DataSet);

// ---- Master lists
// The short name and ID (as text) of the row whose long name is LongName; ShortName "na" when none. Runs on
// Query when given (its SQL is replaced), else on a query of its own.
void LookupShortNameAndID(const QString &LongName, const QString &TableName, TovQuery *Query, QString &ID,
                          QString &ShortName);
// The short or long name of the row with that ID; "na" when none. ID must be a whole number.
void LookupItemName(bool WantShort, const QString &ID, const QString &TableName, TovQuery *Query, QString &Name);
// The livestock activity "Feeding", made when missing.
int GetFeedingActivityID();
// The work method's contract (first, with ContractFirst) or labour cost type and rate; False when it has none.
bool GetWorkMethodCostRate(int MethodID, bool ContractFirst, QString &CostType, double &Rate);
bool ClientHasCottonCrops();
// The next site number of a paddock's records of a day in TableName.
int GetNextSiteNo(const QString &TableName, int PdkID, double Date);
// The first stock advice number of a company (its "LSSANStart" setting).
inline int &LSSANStart = AppContext::Current.Settings.LSSANStart;
// The next stock advice notice number from the shared counter "id.san".
int GetNextSANID();

// ---- Unit changes of a consumable
// Converts past records for the purchase and the application unit; the user is asked once. True when nothing
// failed or was declined.
bool ApplyConsumableUnitChanges(int ConsumableType, int ConID, int OldPurchaseUnit, int NewPurchaseUnit,
                                int OldApplicationUnit, int NewApplicationUnit, bool Ask);
// Converts Inventory (purchase unit) and the record table of the type; the whole conversion is one transaction on
// the main database. True when converted.
bool BackCalculateOnConsumableUnitsChange(int ConsumableType, int ConID, int OldUnit, int NewUnit, bool IsApplication,
                                          bool Ask);

} // namespace dBLists
