#pragma once
// The data module of the direct record tables of the activity entry panels: one table dataset per record table,
// named after the table, on the client database.

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TovTable;

class TDirect : public QObject {
public:
    explicit TDirect(QObject *Owner = nullptr);
    ~TDirect() override;

    // The dataset named Name (any case); nullptr when there is none.
    TDataSet *FindDataset(const QString &Name) const;
    // Closes every dataset, so each is read again when next opened.
    void CloseDirectDatasets();

private:
    std::vector<std::unique_ptr<TovTable>> FTables;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TDirect *Direct;

namespace dbDirect {

// Copies the seed lines of a sowing job to another job on another paddock, each with a new URI: SeedRecs on the
// client database (DatabaseName the data alias or empty), SeedRecsWork on the work database (the work alias).
// Raises "Unsupported Database Name "<name>"" for any other database.
void CopySeedRecs(const QString &DatabaseName, int SourceJobNo, int TargetPdkID, int TargetJobNo);

} // namespace dbDirect
