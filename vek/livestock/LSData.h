#pragma once
// The livestock data module: the master tables, the job tables screens edit directly and one record query per
// livestock record kind, named after the kind's column of LA_Diary (the diary and the job editor find them by that
// name, without regard to case). Callers change a record query's SQL and leave it open; the design SQL of each query
// stays here by name so it can be put back.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;
class TovQuery;
class TovTable;

class TLSData : public QObject {
public:
    explicit TLSData(QObject *Owner = nullptr);
    ~TLSData() override;

    // The livestock activity records (LS_MobRecs) on the client database.
    TovTable *Mobrecs() const { return Table(QStringLiteral("Mobrecs")); }
    // The master or job table component Name (any case); nullptr when there is none.
    TovTable *Table(const QString &Name) const;
    // The query Name (any case); nullptr when there is none.
    TovQuery *Query(const QString &Name) const;
    // A table or query of the module by name (any case); nullptr when there is none.
    TDataSet *FindDataset(const QString &Name) const;
    QStringList QueryNames() const;
    // The design SQL of a query; empty for an unknown name.
    QString DesignSQL(const QString &Name) const;
    // Puts the design SQL back into the query; false for an unknown name.
    bool RestoreDesignSQL(const QString &Name);
    // The design SQL of a record query limited to one job (Alias.JobNo = JobNo) with its sort order replaced by
    // OrderBy (none when empty); empty for an unknown name.
    QString JobSQL(const QString &Name, int JobNo, const QString &OrderBy = QString()) const;

    // Points the agistment stations browser at the stations and paddocks of the agistment farm.
    void SetAgistmentStationsSQL();

    // Closes every dataset of the module, so each is read again when next opened.
    void CloseLSDataSets();

    // Shows the fields of the sale, purchase, agistment and transfer datasets that only the cattle-station mode uses
    // and hides their alternatives (each dataset also applies this whenever it opens, so a client switch needs no
    // call).
    void SetCattleStationFieldVisibility();
    void SetCattleStationFields() { SetCattleStationFieldVisibility(); }
    // Whether the fields of an open dataset of the module follow the cattle-station mode (the mode read now).
    static void ApplyCattleStationFields(TDataSet *DataSet);

    // Display texts of stock advice notices.
    static QString GetSANTypeName(int SANType);
    static QString GetQMZSANTypes(int SANType);
    static QString GetSANStatusName(const QString &Status);
    // The names other parts of the program use.
    static QString GetSANTypeText(int SANType) { return GetSANTypeName(SANType); }
    static QString GetSANStatusText(const QString &Status) { return GetSANStatusName(Status); }

    // The parts a record query's SQL is made of (LSData.cpp).
    struct TRecordSQL;

private:
    struct TQueryEntry {
        std::unique_ptr<TovQuery> Query;
        QString DesignSQL;
        std::shared_ptr<const TRecordSQL> Parts; // record queries of one select
        // The design SQL goes into the query as it is first asked for: a run opens few of them.
        mutable bool SQLPending = true;
    };
    // The entry's query, its design SQL set if it was still to be.
    static TovQuery *Ready(const TQueryEntry &Entry);
    void AddQuery(const QString &Name, const TRecordSQL &Parts);
    void AddTable(const QString &Name, const QString &TableName, bool LogEdits);
    void AddQuery(const QString &Name, const QString &SQL);
    void AddReportQueries();
    void AddNoticeBrowsers();
    std::vector<std::unique_ptr<TovTable>> FTables;
    std::vector<TQueryEntry> FQueries;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TLSData *LSData;

namespace LSDataModule {
// Puts the module into the database start-up's list (called at start-up).
void Register();
// Closes the module's datasets when the module exists.
void CloseLSDataSets();
// The module, made on first use when the start-up has not made it.
TLSData *GetLSData();
} // namespace LSDataModule
