#pragma once
// The stock advice export to the outside livestock information system: the XML writer with its station header,
// and the tables of one notice written through it.

#include "lib/ovxml/ovXMLDB.h"

#include <QString>

class TXMLExportToKVS : public TXMLExportBase {
public:
    // The declaration, root, StationID, SourceVersion, BudgetName and the opening tables tag, each ended by CR LF.
    void WriteStationHeaders(int StationID, bool BudgetFlag);
    // One element per table, a record per row and an element per column (every column, empty ones too): text
    // escaped, floating values with "." as decimal separator, dates "DD/MM/YYYY", times "HH:NN:SS", dates and times
    // not above 0 empty. Reads the data set to its end.
    int ExportTableContents(const QString &TableName, TDataSet &DataSet) override;
    // The closing tables and root tags.
    void WriteKVSFooters();
    // Text with the five markup characters as entities.
    static QString KVSString(const QString &Text);
};

namespace KVSExport {

// The current data set is a budget data set (its type "BUDGET", without case).
bool IsBudgetDataset();
// Writes notice SANID with its details, transport and other charges into FileName; Step (may be empty) is called
// after each table.
void WriteSANFile(int SANID, const QString &FileName, const std::function<void()> &Step);

} // namespace KVSExport
