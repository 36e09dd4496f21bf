#pragma once
// The client log-out file: every listed data table of the current client database in the table-XML layout, after a
// header naming the database and client, the livestock-editing and viticulture-only flags, and the client's contact
// details from the client register. The client log-in reads the header by name, so its elements and their order
// are fixed. The dataset is stored as logged out only once the file is written.

#include "vek/backup/XMLBase.h"

#include <QStringList>

#include <functional>

namespace ClientLogOut {

class TXMLLogOut : public pt_XMLBase::TXMLExportBase {
  public:
    // Every column but "SystemFlags" (any case).
    bool ExportField(const QString &FieldName) override;
    // The header lines, the contact details and the tables element's opening line.
    void WriteHeaders() override;
    void WriteContactDetails();
};

// What the exchange's progress window lends the log-out: its file name, its bar, activity panel and label, and the
// step that fills the named export fields of the listed tables where they are empty.
struct TLogOutHost {
    QString FileName;
    std::function<void(int Percent)> Progress;
    std::function<void(const QString &Text)> Activity;
    std::function<void(const QString &Text)> Label;
    std::function<void(const QStringList &Tables, const QStringList &Fields)> UpdateFieldsOnExport;
};

// The client database's tables registered in TableList, less those the TableList condition selects, sorted.
QStringList ListedTables(const QString &ExcludedCondition);
// The client database's tables the log-out writes: registered in TableList, not marked IsDMMasterLogOutExcluded,
// sorted.
QStringList LogOutTables();
// The IDs the remote sends back with its update file, set in the Formulae row before the row is written: the last ID
// handed out, this database's identity, the client and the log-out number (0).
void StampExportedIDs();
// Writes the file, keeps a copy of it beside the client database, then appends the client's BackupLog row (naming
// the copy) and stores the logged-out state in one transaction; an error reaches the caller (the state is then not
// stored). The copy is what the log-in compares both sides with: a value changed here and on the remote since the
// log-out is told from one changed on one side only.
void ExportLogOutData(const TLogOutHost &Host);
// The folder beside the client database that holds the kept copies of its log-out files.
QString KeptLogOutFolder();

} // namespace ClientLogOut
