#pragma once
// The remote's refresh from the master's log-out file: every listed table of the client database that the file
// carries is emptied and filled with the file's rows, the local SundID and SystemFlags of the Formulae row are kept,
// the log-out number is taken from the file, and the edit/delete log and the client's log-out records are emptied.
// The file is checked whole first (a file cut short is refused before anything is replaced); then it runs in one
// transaction: a table that cannot be opened, a stop request, or any row or value that cannot be written takes
// everything back, the row's error raised to be shown.

#include "vek/backup/XMLBase.h"
#include "vek/exchange/ListImport.h"

#include <QString>
#include <QVariant>

#include <vector>

class TProgress;

class TXMLImportClient : public XMLListImport {
public:
    TXMLImportClient();
    // Reads the header: the log-out number, the exchange flags and the contact details.
    bool FileContainsTableData() override;
    // False when the user declined to overwrite another client's data, a table could not be opened or the run was
    // asked to stop (nothing is then changed).
    bool ImportAllTables(TProgress *Progress);
    // The current table element's rows in place of the table's; false when the table could not be opened or the
    // run was asked to stop; raises at a row that cannot be written.
    bool ReplaceTable(TProgress *Progress);
    void SaveLocalCounters();
    void RestoreLocalCounters();

    int ExportedID = 0;
    std::vector<pt_XMLBase::TFieldDefinition> ContactDetails;

private:
    bool FHasCounters = false;
    QVariant FSundID;
    QVariant FSystemFlags;
};

namespace ClientRefresh {

// Why the file is no whole client file (a log-out or update file): another kind of file, or one cut short; empty
// when it is whole. Read before anything is changed.
QString ClientFileProblem(const QString &FileName);

// Refreshes the client from the file; false when nothing was changed (declined, failed table, stopped). A file cut
// short or a row that cannot be written raises, nothing changed.
bool RefreshClientData(const QString &FileName, TProgress *Progress);

} // namespace ClientRefresh
