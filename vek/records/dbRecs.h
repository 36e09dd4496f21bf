#pragma once
// The record data module of the paddock activity records: its datasets join here.

#include <QObject>

class TRecs : public QObject {
public:
    explicit TRecs(QObject *Owner = nullptr);
    ~TRecs() override;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TRecs *Recs;
