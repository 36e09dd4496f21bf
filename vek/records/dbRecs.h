#pragma once
// The record queries module of the paddock activity records: one live query per record kind and pseudo table (tag
// 2), each joined to what a diary line shows (farm and paddock, crop and variety, plan, budget or recommendation
// header, plan numbers, project, a job-notes mark), and the summary datasets (tag 1: CropStats, FPYStats,
// YearAlloc, PADiary). Callers change the SQL of the record queries and leave them open; the design SQL of each
// stays in the module's catalogue so it can be put back.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;
class TovQuery;

class TRecs : public QObject {
public:
    explicit TRecs(QObject *Owner = nullptr);
    ~TRecs() override;

    // The dataset named Name (any case); nullptr when there is none.
    TDataSet *FindDataset(const QString &Name) const;
    TovQuery *Query(const QString &Name) const;
    // The tag of a dataset: 1 summary, 2 record query, 0 other.
    int Tag(const QString &Name) const;
    QStringList DatasetNames() const;
    // The SQL catalogue: the design SQL of a record query (tag 2); empty for another name.
    QString DesignSQL(const QString &Name) const;
    // Closes every dataset, or only the summary ones.
    void CloseDatasets(bool OnlySummary);

private:
    struct TEntry {
        std::unique_ptr<TovQuery> Query;
        int Tag = 0;
        QString DesignSQL;
    };
    TovQuery *AddQuery(const QString &Name, const QString &SQL, int Tag);
    std::vector<TEntry> FEntries;
};

// The one instance; null until first use, and again once it is freed.
extern TRecs *Recs;

namespace dbRecs {
// The module, made on first use and owned by the application.
TRecs *GetRecs();
// Closes the module's datasets (only the summary ones with OnlySummary); nothing without the module.
void CloseRecsDatasets(bool OnlySummary);
// The text of the calculated Item of the pasture records: "Pasture Cover" for country 1, else "Food On Offer".
QString PastureItemText();
// Puts the module into the database start-up (program start).
void Register();
} // namespace dbRecs
