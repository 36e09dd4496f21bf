#pragma once
// Farms and paddocks brought back from an onboard device: after the device filter has imported the completed
// jobs, its "Farms" and "Paddocks" tables are read row by row (fields separated by ";") and every farm or paddock
// the client database does not know by GUID is added with a new ID. GUIDs are kept without braces and compared
// with the braces stripped on both sides, so a second import of the same data adds nothing. Device text reaches
// SQL only as bound values.

#include <QString>
#include <QStringList>

namespace DeviceImport {

// "Farms" or "Paddocks"; any other name does nothing. Returns 0.
int ImportDeviceTable(const QString &TableName);

// What one table's import did: rows added, and the rows skipped for a bad area with the reason (also written to
// the trace log).
struct TImportResult {
    int Added = 0;
    int Known = 0;
    QStringList Skipped;
};
TImportResult ImportTable(const QString &TableName);

// The fields of Text split at every ";": empty fields kept, none for an empty text, no field after a trailing ";".
QStringList SplitSemicolonList(const QString &Text);
// The GUID without surrounding blanks and braces.
QString PlainGUID(const QString &GUID);

// Table is "Farms" or "PdkStats" (any other raises).
bool GUIDExists(const QString &Table, const QString &GUID);
// The integer Field (FarmID or PdkID) of the row with that GUID; -1 when there is none.
int GetFieldValueByGUID(const QString &Table, const QString &GUID, const QString &Field);
int InsertImportedFarm(const QString &Name, const QString &GUID);
// A paddock of a farm not known by its GUID is stored under farm -1.
int InsertImportedPaddock(const QString &Name, double Area, const QString &PdkGUID, const QString &FarmGUID);

// The diary command's sequence: the filter made, "ImportJobs", farms, paddocks, "OVGClear".
void ImportFromOnboardDevice();

} // namespace DeviceImport
