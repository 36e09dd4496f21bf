#pragma once
// The livestock data module: the mob engine's datasets join here.

#include <QObject>

class TLSData : public QObject {
public:
    explicit TLSData(QObject *Owner = nullptr);
    ~TLSData() override;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TLSData *LSData;
