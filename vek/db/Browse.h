#pragma once
// The table browse modules of the data-table picker.

#include <QObject>

class TBrowse : public QObject {
public:
    explicit TBrowse(QObject *Owner = nullptr);
};

class TLSBrowse : public QObject {
public:
    explicit TLSBrowse(QObject *Owner = nullptr);
};

extern TBrowse *Browse;
extern TLSBrowse *LSBrowse;
