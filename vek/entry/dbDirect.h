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
