#pragma once
// The remote's update file for the master: the client exchange file's header (the IDs the log-out left in the
// Formulae row, the exchange flags, the contact details), the catalogue's lists whole, and of every other listed
// table only the rows the remote made (an ID column at or above the first ID it handed out) or edited (an "E" row
// of the edit/delete log with the row's key text). Dates are written day first, date-times "DD/MM/YYYY HH:NN:SS",
// and the XML work file is zipped into the transfer's archive.

#include "vek/backup/ClientLogOut.h"
#include "vek/backup/TableObjects.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TProgress;

namespace ClientExchange {

// Read from the header of the last client exchange file read in this run; the update file writes two of them.
struct TExchangeFlags {
    bool LSEdit = false;
    bool RemoteKeepLSEdit = false;
    bool IsVitOnly = false;
    bool IsVitPromoted = false;
};
TExchangeFlags &Flags();

class TXMLExportClient : public ClientLogOut::TXMLLogOut {
public:
    // Reads ExportedPrimaryID and ExportedID of the Formulae row (0 without one).
    TXMLExportClient();
    void WriteHeaders() override;
    // Loads the table's key and ID columns; only changed records are written.
    void BeginTable(const QString &TableName) override;
    bool ExportRecord(const QString &TableName, TRowReader &Dataset) override
    {
        return RecordChanged(TableName, Dataset);
    }
    bool RecordChanged(const QString &TableName, TRowReader &Dataset);
    void LoadTableFieldList(const QString &TableName);
    // The key columns' texts in FieldList order, joined by ";" (none before the first text written).
    QString GetKeyValues(TRowReader &Dataset) const;
    void LoadEditedKeys();

    // Tables written whole (the catalogue's lists), compared without regard to case.
    QStringList WholeTables;
    int ExportedPrimaryID = 0;
    int ExportedID = 0;
    QStringList KeyFields;
    QStringList IDFields;

protected:
    QString ExportValue(TFieldType Type, const QVariant &Value) override;

private:
    static QString EditedKey(const QString &Table, const QString &Keys);
    QSet<QString> FEditedKeys;
};

// What the transfer window lends the export.
struct TUpdateFileHost {
    QString XMLFile; // the work file
    QString ZipFile; // the archive it is zipped into; empty: the XML file is the result
    QList<TableObjects::TTableObject> Catalogue;
    TProgress *Progress = nullptr;
    std::function<void(const QString &Text)> Activity;
    std::function<void(const QString &Text)> Label;
};
// Writes the update file; unless the remote keeps livestock editing, its livestock data entry stops.
void CreateClientUpdateFile(const TUpdateFileHost &Host);

// A header line of the exchange files: two blanks, the element and its value.
QString HeaderLine(const QString &Name, const QString &Value);
// The value between a line's opening and closing tag of that element, entities decoded; empty without the element.
QString LineValue(const QString &Line, const QString &Tag);

// The largest XML member an exchange archive may hold.
constexpr qint64 kMaxExchangeMember = qint64(2) * 1024 * 1024 * 1024;
// The exchange file behind a chosen file: an ".xml" as it is; a ".zip" gives up its one XML member (found without
// regard to case) into PrivateFolder. Zip::EZipError, with the archive's error, when the archive holds none or more
// than one, the member's name has a folder, ".." or a leading "/", or it is larger than the cap.
QString ExchangeFileFromChosen(const QString &Chosen, const QString &PrivateFolder, qint64 Cap = kMaxExchangeMember);

} // namespace ClientExchange
