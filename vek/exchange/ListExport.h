#pragma once
// The configuration list export: the file's headers (the source version, the client's contact details, the farms
// with their paddocks and the current mobs), then every catalogue table read with the look-up names that the
// list importer resolves back to IDs. Also the catalogue of a list transfer, the SQL that reads a list for export
// and the filling of missing URI and merge job numbers before an export.

#include "vek/backup/TableObjects.h"
#include "vek/backup/XMLBase.h"

#include <QList>
#include <QString>
#include <QStringList>

class TProgress;

class TXMLListExport : public pt_XMLBase::TXMLExportBase {
  public:
    void WriteHeaders() override;
    using TXMLExportBase::WriteLine;
};

namespace ListExport {

// The groups of a transfer, registered in the order of the list dialogs, less the tables the table list
// excludes from configuration list transfers.
QList<TableObjects::TTableObject> BuildCatalogue(bool AllLists, bool Crops, bool Livestock, bool Consumables,
                                                 bool NumericTags, bool LabTests);
// The SQL that reads a list for export.
void GetListSQL(const QString &TableName, QString &SQL);
// Gives every row that lacks one of the named columns (URI, mergejobno) a new value, one pass per column; complete
// rows are untouched. Errors go to the error trap as "UpdateFieldsOnExport()" and end the run; nothing is raised.
void UpdateFieldsOnExport(const QStringList &Tables, const QStringList &Fields, TProgress *Progress);
// Writes the catalogue's tables to the file, the progress following the tables.
void ExportLists(const QString &FileName, const QList<TableObjects::TTableObject> &Catalogue, TProgress *Progress);
// The resource text of a livestock type number ("Cattle" for any number it does not know).
QString LivestockTypeText(int Type);

} // namespace ListExport
