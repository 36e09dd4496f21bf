#pragma once
// The map report query templates.

#include <QObject>

class TMapSQLs : public QObject {
public:
    explicit TMapSQLs(QObject *Owner = nullptr);
};

extern TMapSQLs *MapSQLs;
