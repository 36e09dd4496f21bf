#pragma once
// The master's log-in of a remote's update file into the client dataset it logged out: the configuration lists with
// the remote's additions (old-to-new ID pairs kept), the deletions of the remote's edit/delete log applied by URI,
// the changed rows updated and the new ones appended (IDs the remote drew moved above the master's, list IDs mapped
// through the pairs, clashing jobs moved and logged), the primary ID counter raised above every ID written, and then
// the touched paddock seasons' totals and the activities diary's days recalculated. Everything from the lists to
// the counter runs in one transaction on the client database: an error that ends the log-in takes all of it back.
// A changed row is compared with the copy of the log-out kept here: a value only this side changed since stays, and
// one changed on both sides takes the file's and is named in the log with both values.

#include "platform/rtl/SysUtils.h"
#include "vek/backup/TableObjects.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ListImport.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TProgress;

namespace ClientLogIn {

// Kept for the program run.
struct TState {
    int FirstRemoteID = 0;   // the header's primaryid: IDs above it were drawn on the remote
    int ExportedID = 0;      // the header's exportedid
    int MasterCurrentID = 0; // the master's last ID handed out, set before the run
    int IDOffset = 0;        // MasterCurrentID - FirstRemoteID, taken after the deletions
    bool NewLog = false;     // the import log starts afresh once
};
TState &State();

// Where the recalculations go; empty members use the paddock totals and the diary rebuild.
struct TServices {
    std::function<void(int PdkID, const QString &Year)> Totals;
    std::function<void(TDateTime Date)> Diary;
};
TServices &Services();

struct TLogInRun {
    QString FileName;
    int ClientID = 0;
    bool MergeWithoutLogOut = false;
    QList<TableObjects::TTableObject> Catalogue;
    TProgress *Progress = nullptr;
    QString CallerCaption; // heads the messages
    std::function<void(const QString &Text)> Caption;
    std::function<void(const QString &Text)> Activity;
    // Out: something was logged as failed; clashing jobs were appended; values changed both here and on the remote
    // since the log-out (each named in the log).
    bool ErrorIndicator = false;
    bool DuplicatesIndicator = false;
    int Conflicts = 0;
};

// Whether the client has a log-out record with that number; shows the refusal when not.
bool CheckClientLoggedOut(const QString &Caption, int ClientID, int ExportedID);
// Runs the log-in; a header refusal ends it with EAbort after its message, an error with the error (nothing kept).
void LogInClientData(TLogInRun &Run);

} // namespace ClientLogIn

class XMLClientDataLogin : public XMLListImport {
public:
    explicit XMLClientDataLogin(ClientLogIn::TLogInRun &Run);

    struct TDeleteRec {
        QString TableName;
        QString OldKeyValues;
        QString Kind;
        QString URI;
    };
    struct TFieldInfo {
        QString FieldName;
        bool IsID = false;
        bool IsKey = false;
        QString ForeignKeyTable;
        QString ForeignKeyField;
    };

    bool FileContainsTableData() override;
    void ImportTable(const TableObjects::TTableObject &TableObject, bool AllowAppend, bool AllowUpdate) override;
    void ImportListTable(bool AllowAppend, bool AllowUpdate) override;
    void UpdateRecordFromXML() override;

    void UpdateDataTables(const QStringList &ExcludedTables);
    void ClearTableRows();
    void ScanEditsAndDeletes();
    void ApplyDeletes();
    void DeleteRecord(const QString &Table, const QString &URI);
    void LoadFieldList();
    void UpdateRecTable(bool Replace);
    void AppendMergedRecord(bool JobNoClash);
    // Posts the merged row in edit or insert, counted, with its paddock season and job date kept.
    void PostMergedRow(bool IsNew);
    bool ProcessLivestockList();
    bool IsCatalogueTable(const QString &Table) const;
    bool IsIDField(const QString &Table, const QString &Column) const;
    int MapID(const QString &Table, const QString &Column, int OldID);
    void UpdatePrimaryID();
    void StorePaddockYear(const QString &PdkID, const QString &Year);
    void StoreJobDate(const QString &Date);
    void UpdateAreasCostsAndDiary();
    // The current row's paddock season and job date, where the table has them.
    void StoreRowKeys(TDataSet &Row);
    // The BackupLog row of the log-out this file answers (0 without one), and the name of the copy of that log-out
    // kept beside the client database.
    int MatchedBackupID = 0;
    QString KeptLogOut;
    // The rows as the log-out wrote them, for the rows of the file's data tables: by lower-case table name and URI,
    // each column's text by its lower-case name. A value is changed here since the log-out when it differs from it.
    void LoadLoggedOutRows();
    QHash<QString, QHash<QString, QHash<QString, QString>>> LoggedOutRows;
    QHash<QString, QSet<QString>> FileURIs;
    bool LoggedOutRowsKnown = false;

    QList<TDeleteRec> DeleteList;
    QHash<QString, QList<TFieldInfo>> FieldInfo; // by lower-case table name, in FieldName order
    int TableCount = 0;
    QStringList PaddockYears;
    QStringList JobDates;
    int HighestID = 0;
    // The client database's own tables: the only table names of the file that reach SQL.
    QStringList ClientTables;
    // The URI a record without one is appended with.
    QString RecordURI;

private:
    void SkipTable();
    // Each record of the current table element, whichever reading mode is on, until Work says to stop (the rest
    // of the element is then passed over).
    void ForEachRecord(const std::function<bool()> &Work);
    void OpenTarget(const QString &SQL, const dbUtil::TBoundValues &Values = {});
    // OpenTarget; a failure sets the error indicator, is logged under Context and gives false.
    bool TryOpenTarget(const QString &SQL, const QString &Context);
    ClientLogIn::TLogInRun &FRun;
    bool FHeaderChecked = false;
};
