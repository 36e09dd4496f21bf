#pragma once
// The least forms of the neighbouring services the client data updates call: seasons and plan types of the
// paddock records, record-kind and operation captions, the viticulture master-crop copy, contacts made from old
// name lists, map-link clean-up, the mob's default stock-unit rating and the rainfall day rebuild. Each keeps the
// name its owning subsystem gives it, so the calls move over unchanged when that subsystem is built.
//
// The diary rebuild belongs to the paddock records; the updates reach it through the hook below, which does
// nothing while nobody installs it. The costs recalculation runs the paddock records' validation list unless a
// handler is installed in its place (tests).

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QList>
#include <QString>

#include <functional>

namespace ClientDataServices {

// The queries database's file as an IN clause: " IN '<path>'".
QString QueriesInClause();

// The season a date belongs to from the client's settings CropCycleMonth (default 1) and SeasonYear (default 1).
// Raises "Supplied date is invalid" for a date of 0 or less.
int CalculateSeason(TDateTime Date);
// PABRType of a plan entry; 0 when missing or NULL.
int GetPABRType(int PABRID);
// Conditions on PABRID (or BudgetID), PdkID, the quoted [Year] and CropCode; " WHERE" in front with AddWhere.
QString BuildPABRIDPdkIDYearCropCodeWhere(int PABRID, int PdkID, const QString &Year, const QString &CropCode,
                                          const QString &TableAlias, bool AddWhere);
QString BuildBudgetIDPdkIDYearCropCodeWhere(int BudgetID, int PdkID, const QString &Year, const QString &CropCode,
                                            const QString &TableAlias, bool AddWhere);
// The caption of an operation.
QString GetOperationName(int OperationID);

// The viticulture-only dataset rules belong to the vineyard data library, whose Register() fills this entry.
struct TViticultureDatasets {
    std::function<bool(int ClientID)> IsVitOnlyDataset;
    std::function<bool(const QStringList &Tables)> UpdateCropConfigurationItems;
};
// Whether the client's dataset is viticulture-only; False while the entry is empty.
bool IsVitOnlyDataset(int ClientID);
// The master grape crop's rows (crop -999) of each listed table copied to every other viticulture crop; nothing
// while the entry is empty.
void PropagateVitiMasterConfig(const QStringList &Tables);

// Merges the rows of SourceTable into the contacts register (InvSuppliers) by its NameField, with the kind flags of
// Kinds (1 vendor, 2 client, 3 manufacturer, 4 staff, 5 contractor, 6 agent, 7 carrier, 8 wool agent; 0 sets
// none), re-pointing the records that named the old rows. Raises, before anything is opened, without a name field
// and then without a table name. The register's import lives above this floor (TImportContactsFromTable); while
// nobody has filled that entry this raises, so that an update calling it is not marked done.
struct TImportContactsFromTable
    : std::function<void(const QString &SourceTable, const QString &NameField, const QList<int> &Kinds)> {
    using function::function;
    using function::operator=;
};
void ImportContactsFromTable(const QString &SourceTable, const QString &NameField, const QList<int> &Kinds);

// Deletes every group of MapLinks rows equal in ClientID, DataLinkID, PdkID, CropCode, ObjectID and [Year] that
// occurs more than once; ClientID -999 all clients, 0 or below the current client.
void RemoveDuplicateMapLinks(int ClientID);

// DefaultLSUnitRating of the mob's category; 1 when the mob or the value is missing.
double GetMobDefaultLSUnitRating(int MobID);

// ---- Hooks of the paddock records and the weather module
// ValidatePAD(ClientID, Options, Date): rebuilds the diary rows of the date.
struct TValidatePAD : std::function<void(int ClientID, int Options, TDateTime Date)> {
    using function::function;
    using function::operator=;
};
void ValidatePAD(int ClientID, int Options, TDateTime Date);

// One area whose costs and diary row are recalculated after fodder harvests moved off their crop.
struct TCostsAndDiaryValidateItem {
    int ClientID = 0;
    int RecsID = 0;
    double Area = 0;
    QString CropCode;
    QString Year;
    int PdkID = 0;
    TDateTime TheDate = 0;
};
// The recalculation of cost and diary items.
struct TProcessCostsAndDiary : std::function<void(const QList<TCostsAndDiaryValidateItem> &Items)> {
    using function::function;
    using function::operator=;
};
// The records' recalculation of the items (Registry::Entry<TCostsAndDiaryRecalculation>(), filled by the records'
// Register()): a validation list processed with switch options 4098 and validate options 0. Without either the
// items stay as they are.
struct TCostsAndDiaryRecalculation {
    TProcessCostsAndDiary Process;
};
void ProcessCostsAndDiary(const QList<TCostsAndDiaryValidateItem> &Items);

// The one-time rebuild of the client's daily weather rainfall from its daily rainfall rows (client 0 or below: the
// current one), filled by the rainfall data library's Register(). Without it the update step raises, so that the
// step is not marked done and runs once the rebuild is there.
struct TWeatherStationRebuild : std::function<void(int ClientID)> {
    using function::function;
    using function::operator=;
};
void UpdateWeatherStationData(int ClientID);

} // namespace ClientDataServices
